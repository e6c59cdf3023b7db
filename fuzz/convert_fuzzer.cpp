// One fuzz target per input format (FUZZ_INPUT_FORMAT 0 to 4): the bytes
// after a short header are a download, read by the format's reader and
// written by the writer the header picks, with the separators it gives.
// Header: byte 0 bit 0 MEDLINE output, bit 1 blank-line separation; bytes
// 1 to 8 the four separators, two bytes each (a zero byte ends one early).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/app_settings.h"
#include "engine/run.h"
#include "fuzz/fuzz_settings.h"
#include "record/record.h"
#include "platform/text_stream.h"

#ifndef FUZZ_INPUT_FORMAT
#error "FUZZ_INPUT_FORMAT must name the input format"
#endif

namespace {
constexpr size_t headerSize = 9;

// Every field still ends inside its buffer.
void checkTerminated(const char* field, size_t size) {
  if (strnlen(field, size) >= size) std::abort();
}

const std::string& inputPath() {
  static const std::string path = "/tmp/nuvoro_fuzz_input_" + std::to_string(FUZZ_INPUT_FORMAT) + "_" +
                                  std::to_string(reinterpret_cast<uintptr_t>(&path) & 0xffff);
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < headerSize) return 0;
  appSettings.inputFormat = static_cast<InputFormat>(FUZZ_INPUT_FORMAT);
  appSettings.outputFormat = (data[0] & 1) ? OutputFormat::Medline : OutputFormat::CommaDelimited;
  appSettings.blankLineSeparated = (data[0] & 2) ? 1 : 0;
  takeSeparator(appSettings.inAuthorSep, data + 1);
  takeSeparator(appSettings.inKeywordSep, data + 3);
  takeSeparator(appSettings.outAuthorSep, data + 5);
  takeSeparator(appSettings.outKeywordSep, data + 7);

  FILE* file = std::fopen(inputPath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data + headerSize, 1, size - headerSize, file);
  std::fclose(file);

  clearReference();
  openStream(inputStream, inputPath().c_str(), OpenMode::ReadExisting);
  openStream(outputStream, "/dev/null", OpenMode::WriteAppend);
  int count = convertInput({}).count;
  inputStream.close();
  outputStream.close();
  if (count < 0 || streamFailed(outputStream)) std::abort();
  checkTerminated(reference.title, titleSize);
  checkTerminated(reference.authors, authorsSize);
  checkTerminated(reference.source, sourceSize);
  checkTerminated(reference.volume, volumeSize);
  checkTerminated(reference.pages, pagesSize);
  checkTerminated(reference.year, yearSize);
  checkTerminated(reference.keywords, keywordsSize);
  return 0;
}
