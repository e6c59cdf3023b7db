/*
 * Looks up the run's tagged rules afresh from the settings each call.
 */
#include "formats/tagged_format.h"

#include "formats/format_table.h"
#include "settings/app_settings.h"

// The input format's entry must have a non-null tagged pointer.
const TaggedFormat& taggedFormat() { return *inputFormatInfo(appSettings.inputFormat).tagged; }
