/*
 * Computes the offset of a line's text under the current input format.
 */
#include "convert/text_start.h"

#include <cstring>

#include "convert/app_settings.h"
#include "convert/char_class.h"

int textStart(const char* line) {
  int skip = (appSettings.inputFormat == InputFormat::Eric && std::strncmp(line, "DEM", 3) == 0) ? 3 : 2;
  // A line shorter than skip stops at its terminating zero.
  int position = 0;
  while (position < skip && line[position]) ++position;
  // For "TI  - Heart" position goes from 2 to 6.
  while (isBlank(static_cast<unsigned char>(line[position])) || line[position] == '-' ||
         line[position] == ':')
    ++position;
  return position;
}
