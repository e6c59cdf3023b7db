/*
 * Reads a tagged download line by line, hands the lines of each reference to the full record and
 * those under the format's source tag to the source parser as well. The shared reference and full
 * record collect one reference until a blank line or the end of the stream writes it and clears
 * both. Both callers open inputStream and begin the full output first.
 */
#include "tests/convert/full/full_feed.h"

#include <cstring>
#include <vector>

#include "convert/app_settings.h"
#include "convert/full/full_record.h"
#include "convert/record.h"
#include "convert/source_parser.h"
#include "platform/text_stream.h"

namespace {
bool isContinuation(const char* line) { return line[0] == ' ' && line[1] == ' ' && line[2] == ' '; }

void finish(OutputFormat output, int& count) {
  trimTrailingSpaces(reference.source);
  trimTrailingSpaces(reference.year);
  trimTrailingSpaces(reference.volume);
  trimTrailingSpaces(reference.pages);
  writeFullReference(output);
  clearReference();
  fullRecordClear();
  ++count;
}
}  // namespace

int feedTaggedDownload(InputFormat format, OutputFormat output) {
  std::vector<char> line(1 << 20);
  char parsed[1000];
  const char* sourceTag = tagTable[static_cast<int>(format)].sourceTag;
  bool inReference = false;
  bool inSource = false;
  int count = 0;
  appSettings.inputFormat = format;  // the source parser reads it
  clearReference();
  fullRecordClear();
  for (int length; (length = inputStream.readLine(line.data(), static_cast<int>(line.size()))) >= 0;) {
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t')) line[--length] = '\0';
    if (length == 0) {
      if (inReference) finish(output, count);
      inReference = false;
      continue;
    }
    if (isContinuation(line.data())) {
      if (!inReference) continue;
      fullRecordContinuation(line.data(), static_cast<size_t>(length));
    } else {
      fullRecordTagLine(format, line.data(), static_cast<size_t>(length));
      inReference = true;
      // Only tag lines change this, so continuations of a source line reach the parser too.
      inSource = std::strncmp(line.data(), sourceTag, 3) == 0;
    }
    if (inSource) {
      parsed[0] = '\0';
      copyBounded(parsed, sizeof parsed - 1, line.data(), nullptr);
      parseSource(parsed);
    }
  }
  if (inReference) finish(output, count);
  return count;
}
