#include <algorithm>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The input as this reader takes it: the stream's text a buffer load at a
// time, every CR already gone, so that a field lying whole in the block is
// taken where it stands. The reads below keep the stream's own rules.
constexpr size_t blockSize = streamBufferSize;
struct CommaInput {
  char* block;  // blockSize characters
  size_t pos = 0;
  size_t end = 0;
  bool failed = false;  // a read found the end with nothing read
};

bool loadBlock(CommaInput& in) {
  in.pos = 0;
  in.end = inputStream.readChunk(in.block, blockSize);
  return in.end > 0;
}

// The next character, or -1 at the end.
int get(CommaInput& in) {
  if (in.pos == in.end && !loadBlock(in)) {
    in.failed = true;
    return -1;
  }
  return static_cast<unsigned char>(in.block[in.pos++]);
}

// The next character without taking it, or -1 at the end.
int peek(CommaInput& in) {
  if (in.pos == in.end && !loadBlock(in)) return -1;
  return static_cast<unsigned char>(in.block[in.pos]);
}

// At most capacity - 1 characters before the delimiter (left unread) into
// text, zero-terminated. Returns the number read, or -1 when the end came
// with nothing read.
int readUntil(CommaInput& in, char* text, int capacity, char delimiter) {
  size_t room = static_cast<size_t>(capacity - 1);
  size_t kept = 0;
  bool ended = false;
  while (kept < room) {
    if (in.pos == in.end && !loadBlock(in)) {
      ended = true;
      break;
    }
    const char* start = in.block + in.pos;
    size_t limit = std::min(in.end - in.pos, room - kept);
    const void* found = std::memchr(start, delimiter, limit);
    size_t span = found ? static_cast<size_t>(static_cast<const char*>(found) - start) : limit;
    std::memcpy(text + kept, start, span);
    kept += span;
    in.pos += span;
    if (found) break;
  }
  text[kept] = '\0';
  if (kept == 0 && ended) {
    in.failed = true;
    return -1;
  }
  return static_cast<int>(kept);
}

long countLineEnds(const char* from, const char* end) {
  long count = 0;
  for (const char* p = from; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
    ++count;
  return count;
}

// Moves past everything before the delimiter (left unread), or to the end.
// Returns the line ends passed.
long skipUntil(CommaInput& in, char delimiter) {
  long lineEnds = 0;
  while (in.pos < in.end || loadBlock(in)) {
    const char* start = in.block + in.pos;
    const char* end = in.block + in.end;
    auto* found = static_cast<const char*>(std::memchr(start, delimiter, static_cast<size_t>(end - start)));
    const char* stop = found ? found : end;
    lineEnds += countLineEnds(start, stop);
    in.pos = static_cast<size_t>(stop - in.block);
    if (found) return lineEnds;
  }
  return lineEnds;
}

// Moves past the closing quote and whatever follows it up to the comma or
// the line end after the field. Returns that character, or -1 at the end.
int passFieldEnd(CommaInput& in) {
  // Nearly always the closing quote and a comma.
  if (in.end - in.pos >= 2 && in.block[in.pos] == '"' && in.block[in.pos + 1] == ',') {
    in.pos += 2;
    return ',';
  }
  int c = 0;
  do {
    c = get(in);
  } while (c != ',' && c != '\n' && !in.failed);
  return c;
}

// Returns false when the text had to be cut.
bool storeText(char* field, int limit, const char* text, size_t length) {
  int stored = 0;
  copyBoundedAt(field, stored, limit, text, length);
  return length <= static_cast<size_t>(limit);
}

void storeCutting(char* field, int limit, const char* text, size_t length, CutKind kind) {
  if (!storeText(field, limit, text, length)) noteCut(kind, limit);
}

// Each occurrence of separator in the length characters of text, left to
// right, becomes replacement; the result is cut at limit characters.
// Returns false when it was cut.
bool replaceSeparator(char* result, int limit, const char* text, size_t length, const char* separator,
                      const char* replacement) {
  const size_t separatorLength = std::strlen(separator);
  const size_t replacementLength = std::strlen(replacement);
  const char* end = text + length;
  char* out = result;
  char* full = result + limit;
  // The text up to each separator goes in one run.
  while (separatorLength > 0 && out < full) {
    const char* next = findBytes(text, end, separator, separatorLength);
    if (!next || next - text >= full - out) break;  // the rest goes whole, or is cut
    std::memcpy(out, text, static_cast<size_t>(next - text));
    out += next - text;
    // One or two characters: no call for them.
    size_t taken = std::min(replacementLength, static_cast<size_t>(full - out));
    for (size_t i = 0; i < taken; ++i) *out++ = replacement[i];
    text = next + separatorLength;
  }
  size_t run = std::min(static_cast<size_t>(end - text), static_cast<size_t>(full - out));
  std::memcpy(out, text, run);
  out[run] = '\0';
  return text + run == end;
}

// The authors are cut at the limit first, then their separators replaced.
void storeAuthors(const char* text, size_t length) {
  size_t kept = std::min(length, static_cast<size_t>(authorsLimit));
  if (!replaceSeparator(reference.authors, authorsLimit, text, kept, appSettings.inAuthorSep, ", ") ||
      kept < length)
    noteCut(CutKind::Authors, authorsLimit);
}

// The issue goes in parentheses after the volume while both still fit.
void storeIssue(const char* text, size_t length) {
  int volume = static_cast<int>(std::strlen(reference.volume));
  if (length == 0) return;
  if (volume > issueVolumeLimit) {
    noteCut(CutKind::Volume, volumeLimit);
    return;
  }
  reference.volume[volume++] = '(';
  if (static_cast<size_t>(copyBoundedAt(reference.volume, volume, issueVolumeLimit, text, length)) < length)
    noteCut(CutKind::Volume, volumeLimit);
  std::strcat(reference.volume, ")");
}

// Joined at most 999 characters long, as the field was read, the keywords
// always fit the record's 1000.
static_assert(keywordsLimit >= fieldCapacity - 1);
void storeKeywords(const char* text, size_t length) {
  replaceSeparator(reference.keywords, fieldCapacity - 1, text, length, appSettings.inKeywordSep, ";");
}

// The field's text holds no zero byte: those were dropped as controls.
void storeField(int field, const char* text, size_t length) {
  switch (field) {
    case 0: storeAuthors(text, length); break;
    case 1: storeCutting(reference.title, titleSize - 1, text, length, CutKind::Title); break;
    case 2: storeCutting(reference.source, sourceSize - 1, text, length, CutKind::Source); break;
    case 3: storeText(reference.year, yearLimit, text, length); break;
    case 4: storeCutting(reference.volume, volumeLimit, text, length, CutKind::Volume); break;
    case 5: storeIssue(text, length); break;
    case 6: storeCutting(reference.pages, pagesLimit, text, length, CutKind::Pages); break;
    case 9: storeKeywords(text, length); break;
    default: break;  // fields 8, 9 and those after the tenth are dropped
  }
}

// The fields that the record keeps.
bool isStored(int field) { return field <= 6 || field == 9; }

// For the full outputs the record only gives the item what its own values
// lack: the source, year, volume and pages. The authors, title and keywords
// are not stored there.
bool storedForFull(int field) { return field >= 2 && field <= 6; }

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
  auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!holdsControl(bytes, bytes + length)) return length;
  size_t kept = dropControls(text, static_cast<size_t>(length));
  noteControlsDropped(static_cast<size_t>(length) - kept);
  text[kept] = '\0';
  return static_cast<int>(kept);
}

// A field's text as read, where it stands, and the whole of it for the
// full record: the same text, but for a cut field kept whole.
struct FieldText {
  const char* text = "";
  size_t length = 0;
  const char* whole = "";
  size_t wholeLength = 0;
  bool cut = false;  // at 999 characters: more of it follows, up to its closing quote
};

// The rest of a cut field, up to its closing quote, is passed over so that
// the later fields keep their places; for the full record it is kept, the
// whole field of any length in wholeField. Returns the line ends read.
long takeRest(CommaInput& in, ByteBuffer& wholeField, FieldText& field, bool keepWhole) {
  if (!keepWhole) return skipUntil(in, '"');
  char rest[fieldCapacity];
  long lineEnds = 0;
  wholeField.count = 0;
  append(wholeField, field.text, field.length);
  while (peek(in) >= 0 && peek(in) != '"') {
    int length = withoutControls(rest, readUntil(in, rest, fieldCapacity, '"'));
    lineEnds += blankLineEnds(rest, length);
    append(wholeField, rest, static_cast<size_t>(length));
  }
  field.whole = wholeField.data ? wholeField.data : "";
  field.wholeLength = wholeField.count;
  return lineEnds;
}

// The first byte in [from, end) that is a quote or below a blank (a line
// end, a tab, a control character), or end: sixteen bytes a step with SSE2.
const unsigned char* findQuoteOrBelowBlank(const unsigned char* from, const unsigned char* end) {
  const unsigned char* p = from;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i belowBlank = _mm_set1_epi8(0x1F);
  for (; end - p >= 16; p += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, belowBlank), block);
    if (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, quote), low))))
      return p + __builtin_ctz(mask);
  }
#endif
  while (p < end && *p != '"' && *p >= 0x20) ++p;
  return p;
}

// Nearly every field's first 999 characters lie in the block, all of them
// text (no line end, tab or control character), before its closing quote:
// the field is taken where it stands. Those of a field cut there, its rest
// still to be read, are copied to scratchLine: the rest may load the next
// block over them. Returns false for any other field.
bool takeInPlace(CommaInput& in, FieldText& field) {
  auto* start = reinterpret_cast<const unsigned char*>(in.block + in.pos);
  const unsigned char* limit = start + std::min(in.end - in.pos, size_t{fieldCapacity});
  const unsigned char* stop = findQuoteOrBelowBlank(start, limit);
  const char* text = in.block + in.pos;
  if (stop == limit) {
    if (limit - start < fieldCapacity) return false;  // the block ends first
    // The thousandth character is no quote: the field goes on.
    field.cut = true;
    --stop;
    std::memcpy(scratchLine, text, fieldCapacity - 1);
    scratchLine[fieldCapacity - 1] = '\0';
    text = scratchLine;
  } else if (*stop != '"') {
    return false;
  }
  field.text = field.whole = text;
  field.length = field.wholeLength = static_cast<size_t>(stop - start);
  in.pos += field.length;
  return true;
}

// Reads a field's text into scratchLine, cut at 999 characters, without
// its control characters; line ends become blanks. Returns the line ends
// read.
long readFieldText(CommaInput& in, FieldText& field) {
  int length = readUntil(in, scratchLine, fieldCapacity, '"');
  if (length < 0) return 0;
  length = withoutControls(scratchLine, length);
  long lineEnds = blankLineEnds(scratchLine, length);
  field.text = field.whole = scratchLine;
  field.length = field.wholeLength = static_cast<size_t>(length);
  field.cut = length == fieldCapacity - 1 && peek(in) >= 0 && peek(in) != '"';
  return lineEnds;
}

// The full record holds the fields by number: 0 authors, 1 title, 2 source,
// 3 year, 4 volume, 5 issue, 6 pages, 9 keywords. Fields 7 and 8 carry
// nothing, nor does an empty field: no entry is made for them.
void keepField(FullRecord& record, int field, const FieldText& text) {
  if (!isStored(field) || text.wholeLength == 0) return;
  char tag = static_cast<char>('0' + field);
  fullRecordCleanEntry(record, &tag, 1, text.whole, text.wholeLength);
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
  CommaInput in{new (std::nothrow) char[blockSize]};
  if (!in.block) {
    conversion.outOfMemory = true;
    return;
  }
  while (!in.failed && streamGood(inputStream) && streamGood(outputStream)) {
    // Everything before the opening quote, line ends included, is skipped.
    // Nearly always the next character; else it is searched for.
    if (current != '"') current = get(in);
    if (current != '"' && current >= 0) {
      if (current == '\n') ++lineEnds;
      lineEnds += skipUntil(in, '"');
      current = get(in);
    }
    cutReportLine = lineEnds + 1;
    FieldText text;
    if (current != '"' || !takeInPlace(in, text)) lineEnds += readFieldText(in, text);
    if (text.cut) lineEnds += takeRest(in, wholeField, text, feedFull);
    if (current == '"') {
      stored = true;
      if (text.cut && isStored(field)) noteCutField(field + 1);
      if (!feedFull || storedForFull(field)) storeField(field, text.text, text.length);
      if (feedFull) keepField(conversion.record, field, text);
      conversion.outOfMemory |= wholeField.failed;
    }
    current = -1;
    if (field < 10) ++field;
    current = passFieldEnd(in);
    if (current == '\n') ++lineEnds;
    if (current == '\n' && appSettings.blankLineSeparated) {
      current = get(in);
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
  delete[] in.block;
}
