#include <algorithm>
#include <cstring>

#include "formats/item_rules.h"
#include "formats/readers.h"
#include "platform/byte_scan.h"
#include "platform/text_stream.h"
#include "record/cut_report.h"
#include "record/flat_buffer.h"
#include "record/full_record.h"
#include "record/record.h"
#include "settings/app_settings.h"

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
  const size_t separatorLength = std::strlen(separator);
  const size_t replacementLength = std::strlen(replacement);
  const char* end = text + std::strlen(text);
  char* out = result;
  char* full = result + limit;
  // The text up to each separator goes in one run.
  while (separatorLength > 0 && out < full) {
    const char* next = findBytes(text, end, separator, separatorLength);
    if (!next || next - text >= full - out) break;  // the rest goes whole, or is cut
    std::memcpy(out, text, static_cast<size_t>(next - text));
    out += next - text;
    size_t taken = std::min(replacementLength, static_cast<size_t>(full - out));
    std::memcpy(out, replacement, taken);
    out += taken;
    text = next + separatorLength;
  }
  size_t run = std::min(static_cast<size_t>(end - text), static_cast<size_t>(full - out));
  std::memcpy(out, text, run);
  out[run] = '\0';
  return text + run == end;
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

// Joined at most 999 characters long, as the field was read, the keywords
// always fit the record's 1000.
static_assert(keywordsLimit >= fieldCapacity - 1);
void storeKeywords(const char* text) {
  replaceSeparator(reference.keywords, fieldCapacity - 1, text, appSettings.inKeywordSep, ";");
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

// Line ends in the kept text become blanks. Returns how many there were.
long blankLineEnds(char* text, int length) {
  long count = 0;
  char* end = text + length;
  for (char* c = text; (c = static_cast<char*>(std::memchr(c, '\n', static_cast<size_t>(end - c)))); ++c) {
    *c = ' ';
    ++count;
  }
  return count;
}

// The text read into text (length characters, zero-terminated) without its
// control characters, which are noted for the line the field starts on.
// Returns the new length.
int withoutControls(char* text, int length) {
  if (length <= 0) return length;
  size_t kept = dropControls(text, static_cast<size_t>(length));
  noteControlsDropped(static_cast<size_t>(length) - kept);
  text[kept] = '\0';
  return static_cast<int>(kept);
}

// The rest of a field cut at 999 characters, up to its closing quote, for
// the full record. Returns the line ends read.
long keepRest(ByteBuffer& wholeField) {
  char rest[fieldCapacity];
  long lineEnds = 0;
  while (inputStream.peek() >= 0 && inputStream.peek() != '"') {
    int length = withoutControls(rest, inputStream.readUntil(rest, fieldCapacity, '"'));
    lineEnds += blankLineEnds(rest, length);
    append(wholeField, rest, static_cast<size_t>(length));
  }
  return lineEnds;
}

// Reads one field's text into scratchLine, cut at 999 characters; the rest
// of a longer field up to its closing quote is skipped, so that the later
// fields keep their places (and kept whole, of any length, in wholeField for
// the full record when keepWhole). Line ends become blanks. Returns the line
// ends read; whole is false when the field was cut.
long readFieldText(ByteBuffer& wholeField, bool& whole, bool keepWhole) {
  whole = true;
  wholeField.count = 0;
  int length = inputStream.readUntil(scratchLine, fieldCapacity, '"');
  if (length < 0) return 0;
  length = withoutControls(scratchLine, length);
  long lineEnds = blankLineEnds(scratchLine, length);
  if (keepWhole) append(wholeField, scratchLine, static_cast<size_t>(length));
  if (length == fieldCapacity - 1 && inputStream.peek() >= 0 && inputStream.peek() != '"') {
    whole = false;
    lineEnds += keepWhole ? keepRest(wholeField) : inputStream.skipUntil('"');
  }
  return lineEnds;
}

// The full record holds the fields by number: 0 authors, 1 title, 2 source,
// 3 year, 4 volume, 5 issue, 6 pages, 9 keywords (7 and 8 carry nothing;
// those after the tenth are dropped).
void keepField(FullRecord& record, int field, const ByteBuffer& text) {
  if (field > 9) return;
  char tag = static_cast<char>('0' + field);
  fullRecordEntry(record, &tag, 1, text.data ? text.data : "", text.count);
}

// Authors and keywords are split on the user's input separators.
void takeCommaAuthors(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, appSettings.inAuthorSep, item, field, takeAsIs);
}

void takeCommaKeywords(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, appSettings.inKeywordSep, item, field, takeAsIs);
}

constexpr TagMapping mappings[] = {
    {"0", ShortAuthorField, takeCommaAuthors},
    {"1", TitleField, takeAsIs},
    {"2", JournalField, takeAsIs},
    {"3", YearField, takeAsIs},
    {"4", VolumeField, takeAsIs},
    {"5", IssueField, takeAsIs},
    {"6", StartPageField, takePages},
    {"9", KeywordField, takeCommaKeywords},
};
}  // namespace

extern constinit const ItemRules commaRules = makeItemRules(mappings);

void readCommaDelimited(Conversion& conversion) {
  int field = 0;
  int current = -1;
  bool stored = false;  // an opening quote of the reference under way was found
  long lineEnds = 0;    // read so far, for the report of what was cut
  const bool feedFull = conversion.fullOutput;
  ByteBuffer wholeField;
  while (streamGood(inputStream) && streamGood(outputStream)) {
    // Everything before the opening quote, line ends included, is skipped.
    // Nearly always the next character; else it is searched for.
    if (current != '"') current = inputStream.get();
    if (current != '"' && current >= 0) {
      if (current == '\n') ++lineEnds;
      lineEnds += inputStream.skipUntil('"');
      current = inputStream.get();
    }
    cutReportLine = lineEnds + 1;
    bool whole = true;
    lineEnds += readFieldText(wholeField, whole, feedFull);
    if (current == '"') {
      stored = true;
      if (!whole && isStored(field)) noteCutField(field + 1);
      storeField(field, scratchLine);
      if (feedFull) keepField(conversion.record, field, wholeField);
      conversion.outOfMemory |= wholeField.failed;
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
      if (!conversion.deliver(conversion, false)) break;
    }
  }
  // A reference cut short by the end of the input is written all the same,
  // but not one cut short by a stop.
  if (stored && streamGood(outputStream)) conversion.deliver(conversion, true);
  release(wholeField);
}
