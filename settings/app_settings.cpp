#include "settings/app_settings.h"

// Values at program load; start-up sets the separators, beepOn and monochrome.
AppSettings appSettings = {
    "", "", InputFormat::CommaDelimited, OutputFormat::Medline, "; ", "; ", "; ", "; ", 0, 1, 0,
};
