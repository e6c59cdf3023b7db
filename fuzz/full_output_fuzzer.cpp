// One fuzz target per full output (FUZZ_OUTPUT_FORMAT 2 RIS, 3 BibTeX, 4
// the table): the bytes after a short header are a download in the input
// format the header picks (or detected), written to the output, which is
// then read back for what every file of that output must hold.
// Header: byte 0 the input format (its low four bits modulo the formats
// and Detect, which detects it), bit 4 blank-line separation; bytes 1 to 4
// the two input separators, two bytes each (a zero byte ends one early).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/run.h"
#include "fuzz/fuzz_settings.h"
#include "platform/text_stream.h"
#include "settings/app_settings.h"

#ifndef FUZZ_OUTPUT_FORMAT
#error "FUZZ_OUTPUT_FORMAT must name the output format"
#endif

namespace {
constexpr size_t headerSize = 5;

std::string scratchPath(const char* what) {
  return "/tmp/nuvoro_fuzz_" + std::string(what) + "_" + std::to_string(FUZZ_OUTPUT_FORMAT) + "_" +
         std::to_string(reinterpret_cast<uintptr_t>(&headerSize) & 0xffff);
}

std::string readBack(const std::string& path) {
  std::string text;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) std::abort();
  char chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
  std::fclose(file);
  return text;
}

size_t countOf(const std::string& text, char c) {
  size_t count = 0;
  for (char byte : text) count += byte == c;
  return count;
}

// What every file of the output holds, whatever the download: BibTeX's
// braces balance, so that no entry runs into the next; the table's quotes
// pair up, so that no cell swallows the rows after it; RIS ends each of
// its references with an ER line.
void checkOutput(const std::string& out, int count) {
  switch (static_cast<OutputFormat>(FUZZ_OUTPUT_FORMAT)) {
    case OutputFormat::Bibtex:
      if (countOf(out, '{') != countOf(out, '}')) std::abort();
      break;
    case OutputFormat::Table:
      if (countOf(out, '"') % 2 != 0) std::abort();
      break;
    default: {
      size_t ends = 0;
      for (size_t at = 0; (at = out.find("\r\nER  - \r\n", at)) != std::string::npos; ++at) ++ends;
      if (ends != static_cast<size_t>(count)) std::abort();
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < headerSize) return 0;
  constexpr int choices = static_cast<int>(InputFormat::Detect) + 1;
  InputFormat chosen = static_cast<InputFormat>((data[0] & 0x0F) % choices);
  appSettings.inputFormat = chosen;
  appSettings.outputFormat = static_cast<OutputFormat>(FUZZ_OUTPUT_FORMAT);
  appSettings.blankLineSeparated = (data[0] & 0x10) ? 1 : 0;
  takeSeparator(appSettings.inAuthorSep, data + 1);
  takeSeparator(appSettings.inKeywordSep, data + 3);

  static const std::string inputPath = scratchPath("in");
  static const std::string outputPath = scratchPath("out");
  FILE* file = std::fopen(inputPath.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data + headerSize, 1, size - headerSize, file);
  std::fclose(file);

  openStream(inputStream, inputPath.c_str(), OpenMode::ReadExisting);
  openStream(outputStream, outputPath.c_str(), OpenMode::WriteCreateOrEmpty);
  bool readable = chosen != InputFormat::Detect || inputStream.peek() < 0 ||
                  detectInput().result == Detection::Readable;
  int count = readable ? convertInput({}).count : 0;
  appSettings.inputFormat = chosen;
  inputStream.close();
  outputStream.close();
  if (count < 0 || streamFailed(outputStream)) std::abort();
  checkOutput(readBack(outputPath), count);
  return 0;
}
