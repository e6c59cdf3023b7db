// Format detection over any first bytes: a readable format is one of the
// five readers with a name, and the reason given for any result is a
// terminated line that fits its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/format_detect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > detectionWindow) size = detectionWindow;
  DetectedFormat detected = detectFormat(data, size);
  if (!detected.name) std::abort();
  if (detected.result == Detection::Readable &&
      (static_cast<int>(detected.format) >= static_cast<int>(InputFormat::Detect) || !*detected.name))
    std::abort();
  char reason[80];
  std::memset(reason, 'x', sizeof reason);
  describeDetection(detected, reason, sizeof reason);
  if (!std::memchr(reason, '\0', sizeof reason)) std::abort();
  return 0;
}
