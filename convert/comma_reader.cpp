#include <algorithm>
#include <cstring>

#include "convert/app_settings.h"
#include "convert/cut_report.h"
#include "convert/full/flat_buffer.h"
#include "convert/full/full_record.h"
#include "convert/progress.h"
#include "convert/readers.h"
#include "convert/record.h"
#include "convert/writers.h"
#include "platform/text_stream.h"

namespace {
constexpr int fieldCapacity = scratchLineSize;  // 999 characters and the terminator
constexpr int authorsLimit = authorsSize - 1;
constexpr int yearLimit = yearSize - 1;
constexpr int volumeLimit = volumeSize - 1;
constexpr int pagesLimit = pagesSize - 1;
constexpr int keywordsLimit = keywordsSize - 1;
// A volume longer than this gets no issue: "(" and ")" must still fit.
constexpr int issueVolumeLimit = volumeLimit - 2;

// Returns false when the text had to be cut.
bool storeText(char* field, int limit, const char* text) {
  field[0] = '\0';
  return text[copyBounded(field, limit, text, nullptr)] == '\0';
}

void storeCutting(char* field, int limit, const char* text, CutKind kind) {
  if (!storeText(field, limit, text)) noteCut(kind, limit);
}

// Each occurrence of separator in text, left to right, becomes replacement;
// the result is cut at limit characters. Returns false when it was cut.
bool replaceSeparator(char* result, int limit, const char* text, const char* separator, const char* replacement) {
  size_t separatorLength = std::strlen(separator);
  int length = 0;
  while (*text && length < limit) {
    // The text up to the separator's first character goes in one run.
    const char* next = separatorLength > 0 ? std::strchr(text, separator[0]) : nullptr;
    size_t run = next ? static_cast<size_t>(next - text) : std::strlen(text);
    run = std::min(run, static_cast<size_t>(limit - length));
    std::memcpy(result + length, text, run);
    length += static_cast<int>(run);
    text += run;
    if (text != next || length >= limit) continue;
    if (std::strncmp(text, separator, separatorLength) == 0) {
      for (const char* r = replacement; *r && length < limit; ++r) result[length++] = *r;
      text += separatorLength;
    } else {
      result[length++] = *text++;
    }
  }
  result[length] = '\0';
  return *text == '\0';
}

void storeAuthors(const char* text) {
  char cut[authorsSize];
  bool whole = storeText(cut, authorsLimit, text);
  if (!replaceSeparator(reference.authors, authorsLimit, cut, appSettings.inAuthorSep, ", ") || !whole)
    noteCut(CutKind::Authors, authorsLimit);
}

// The issue goes in parentheses after the volume while both still fit.
void storeIssue(const char* text) {
  int length = static_cast<int>(std::strlen(reference.volume));
  if (text[0] == '\0') return;
  if (length > issueVolumeLimit) {
    noteCut(CutKind::Volume, volumeLimit);
    return;
  }
  std::strcat(reference.volume, "(");
  if (text[copyBounded(reference.volume, issueVolumeLimit, text, nullptr)] != '\0')
    noteCut(CutKind::Volume, volumeLimit);
  std::strcat(reference.volume, ")");
}

void storeKeywords(const char* text) {
  char joined[scratchLineSize];
  replaceSeparator(joined, scratchLineSize - 1, text, appSettings.inKeywordSep, ";");
  storeText(reference.keywords, keywordsLimit, joined);
}

void storeField(int field, const char* text) {
  switch (field) {
    case 0: storeAuthors(text); break;
    case 1: storeCutting(reference.title, titleSize - 1, text, CutKind::Title); break;
    case 2: storeCutting(reference.source, sourceSize - 1, text, CutKind::Source); break;
    case 3: storeText(reference.year, yearLimit, text); break;
    case 4: storeCutting(reference.volume, volumeLimit, text, CutKind::Volume); break;
    case 5: storeIssue(text); break;
    case 6: storeCutting(reference.pages, pagesLimit, text, CutKind::Pages); break;
    case 9: storeKeywords(text); break;
    default: break;  // fields 8, 9 and those after the tenth are dropped
  }
}

// The fields that the record keeps.
bool isStored(int field) { return field <= 6 || field == 9; }

// The field whole, of any length, for the full record.
ByteBuffer wholeField;

void appendFieldText(const char* text, size_t length) {
  size_t from = wholeField.count;
  if (!append(wholeField, text, length)) return;
  for (size_t i = from; i < wholeField.count; ++i)
    if (wholeField.data[i] == '\n') wholeField.data[i] = ' ';
}

// Reads one field's text into scratchLine, cut at 999 characters; the rest
// of a longer field up to its closing quote is skipped, so that the later
// fields keep their places (and kept in wholeField when keepWhole). Line
// ends become blanks. Returns the line ends read; whole is false when the
// field was cut.
long readFieldText(bool& whole, bool keepWhole) {
  whole = true;
  long lineEnds = 0;
  int length = inputStream.readUntil(scratchLine, fieldCapacity, '"');
  if (length < 0) return 0;
  char rest[fieldCapacity];
  wholeField.count = 0;
  while (length == fieldCapacity - 1 && inputStream.peek() >= 0 && inputStream.peek() != '"') {
    if (whole && keepWhole) appendFieldText(scratchLine, static_cast<size_t>(length));
    whole = false;
    int restLength = inputStream.readUntil(rest, fieldCapacity, '"');
    for (const char* c = rest; (c = std::strchr(c, '\n')); ++c) ++lineEnds;
    if (keepWhole && restLength > 0) appendFieldText(rest, static_cast<size_t>(restLength));
  }
  for (char* c = scratchLine; (c = std::strchr(c, '\n')); ++c) {
    *c = ' ';
    ++lineEnds;
  }
  if (keepWhole && whole) appendFieldText(scratchLine, static_cast<size_t>(length));
  return lineEnds;
}

void emitReference(int& count, bool feedFull) {
  writeReference();
  ++count;
  endReferenceCuts(count);
  showProgress(19, 2, count);
  clearReference();
  if (feedFull) fullRecordClear();
}
}  // namespace

int readCommaDelimited() {
  int count = 0;
  int field = 0;
  int current = -1;
  bool stored = false;  // an opening quote of the reference under way was found
  long lineEnds = 0;    // read so far, for the report of what was cut
  const bool feedFull = fullRecordOutput();
  startCutReport(!feedFull);
  clearReference();
  if (feedFull) fullRecordClear();
  while (streamGood(inputStream) && streamGood(outputStream)) {
    // Everything before the opening quote, line ends included, is skipped.
    if (current != '"') {
      do {
        current = inputStream.get();
        if (current == '\n') ++lineEnds;
      } while (current != '"' && current >= 0);
    }
    cutReportLine = lineEnds + 1;
    bool whole = true;
    lineEnds += readFieldText(whole, feedFull);
    if (current == '"') {
      stored = true;
      if (!whole && isStored(field)) noteCutField(field + 1);
      storeField(field, scratchLine);
      if (feedFull) fullRecordField(field, wholeField.data ? wholeField.data : "", wholeField.count);
    }
    current = -1;
    if (field < 10) ++field;
    do {
      current = inputStream.get();
    } while (current != ',' && current != '\n' && streamGood(inputStream));
    if (current == '\n') ++lineEnds;
    if (current == '\n' && appSettings.blankLineSeparated) {
      current = inputStream.get();
      if (current == '\n') ++lineEnds;
    }
    if (current == '\n') {
      field = 0;
      stored = false;
      emitReference(count, feedFull);
    }
  }
  // A reference cut short by the end of the input is written all the same.
  if (stored && streamGood(outputStream)) emitReference(count, feedFull);
  release(wholeField);
  return count;
}
