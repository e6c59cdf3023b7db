#pragma once
// Feeds a tagged download from inputStream to the full record the way the
// tagged reader does: blank lines end a reference, three leading blanks
// continue the last line, the source lines go to the specified parser for
// the record's fallback fields. Writes each reference in output and returns
// the number written.
#include "convert/app_settings.h"

int feedTaggedDownload(InputFormat format, OutputFormat output);
