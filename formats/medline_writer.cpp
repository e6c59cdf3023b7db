#include <cstring>

#include "record/record.h"
#include "formats/writers.h"
#include "platform/byte_scan.h"
#include "platform/text_stream.h"

namespace {
constexpr size_t wrapWidth = 74;
constexpr size_t tagLength = 6;  // "AU  - "
constexpr char indent[] = "      ";
// What a line adds to its text at most: the tag, the indent of a
// continuation line, CR LF; and the bytes a copy stores past its end.
constexpr size_t lineExtra = tagLength + sizeof indent - 1 + 2 + copyOverrun;

// A reference's lines are put together and written at once: a write a
// piece costs more than the copying. The readers end every field at a line
// end, so the lines' own are the only ones, built as CR LF and written as
// they stand. A reference too long for the block goes out in parts.
char block[8192];
size_t used = 0;

void flushBlock() {
  outputStream.writeAsIs(block, used);
  used = 0;
}

// Where a line of length characters of text goes, with room for its tag,
// indent and line end.
char* startLine(size_t length) {
  if (used + length + lineExtra > sizeof block) flushBlock();
  return block + used;
}

char* put(char* at, const char* text, size_t length) {
  std::memcpy(at, text, length);
  return at + length;
}

void endLine(char* at) {
  at[0] = '\r';
  at[1] = '\n';
  used = static_cast<size_t>(at + 2 - block);
}

void writeLine(const char* tag, const char* text, size_t length) {
  char* at = startLine(length);
  at = put(at, tag, tagLength);
  endLine(put(at, text, length));
}

void writeLine(const char* tag, const char* text) { writeLine(tag, text, std::strlen(text)); }

// Writes a line of the tag and text up to the end of its field or the
// first c, the field ending at fieldEnd at the latest; returns where the
// text stopped.
const char* writeLineUntil(const char* tag, const char* text, const char* fieldEnd, char c) {
  char* at = put(startLine(static_cast<size_t>(fieldEnd - text)), tag, tagLength);
  const char* stop = copyUntilEitherByte(at, text, fieldEnd, c, '\0');
  endLine(at + (stop - text));
  return stop;
}

void writeAuthors() {
  const char* authors = reference.authors;
  const char* end = authors + authorsSize;
  if (*authors == '\0') writeLine("AU  - ", "", 0);
  while (*authors != '\0') {
    authors = writeLineUntil("AU  - ", authors, end, ',');
    while (*authors == ',' || *authors == ' ') ++authors;
  }
}

// One MH line a keyword, without its leading blanks; empty keywords between
// semicolons give none.
void writeKeywords() {
  const char* keywords = reference.keywords;
  const char* end = keywords + keywordsSize;
  while (*keywords != '\0') {
    if (*keywords == ';') {
      ++keywords;
      continue;
    }
    while (*keywords == ' ') ++keywords;
    keywords = writeLineUntil("MH  - ", keywords, end, ';');
  }
}

// IP is the text after the first "(" up to the next ")", which is cut off
// the volume; VI is what stands before the issue.
void writeIssueAndVolume(char* volume, size_t length) {
  char* open = static_cast<char*>(std::memchr(volume, '(', length));
  if (!open) {
    writeLine("VI  - ", volume, length);
    return;
  }
  char* issue = open + 1;
  issue += std::strspn(issue, ")");
  if (char* close = std::strchr(issue, ')')) *close = '\0';
  writeLine("IP  - ", issue);
  const char* start = volume + std::strspn(volume, "(");
  writeLine("VI  - ", start, std::strcspn(start, "("));
}

void upperCase(char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

// Writes the tag (tagSize characters, none for a text that holds its own)
// and the length characters of text as lines of at most 75 characters of
// text, the continuation lines indented by five more. A line breaks at the
// last blank among its second to 75th characters, which ends the line and
// starts the next; a word too long for a line is cut after 74 characters
// and goes on after a blank.
void wrapTaggedText(const char* tag, size_t tagSize, const char* text, size_t length) {
  bool cut = false;  // the line's first character stands for a blank: the word before it was cut
  for (;;) {
    const void* blank = nullptr;
    size_t piece = length;
    size_t step = 0;
    if (length > wrapWidth) {
      blank = memrchr(text + 1, ' ', wrapWidth);
      step = blank ? static_cast<size_t>(static_cast<const char*>(blank) - text) : wrapWidth - 1;
      piece = blank ? step + 1 : wrapWidth;
    }
    char* at = put(startLine(piece), tag, tagSize);
    tagSize = 0;
    if (cut || text[0] == ' ')
      at = put(put(at, indent, sizeof indent - 1), text + 1, piece - 1);
    else
      at = put(at, text, piece);
    endLine(at);
    if (step == 0) return;
    cut = !blank;
    text += step;
    length -= step;
  }
}

// Appends a field to the text put together in scratchLine at length, which
// it advances; returns the field's length.
size_t putInScratchLine(size_t& length, const char* field, size_t fieldSize) {
  const char* end = copyUntilEitherByte(scratchLine + length, field, field + fieldSize, '\0', '\0');
  const auto fieldLength = static_cast<size_t>(end - field);
  length += fieldLength;
  return fieldLength;
}
static_assert(tagLength + sourceSize + yearSize + volumeSize + pagesSize + 4 + copyOverrun < scratchLineSize,
              "the SO line fits in the scratch line");
static_assert(titleSize + 1 + copyOverrun < scratchLineSize,
              "the title and its full stop fit in the scratch line");
}  // namespace

void writeMedline() {
  writeAuthors();
  size_t length = 0;
  putInScratchLine(length, reference.title, titleSize);
  scratchLine[length++] = '.';
  wrapTaggedText("TI  - ", tagLength, scratchLine, length);
  writeKeywords();
  if (reference.source[0] == '\0') std::strcpy(reference.source, " ");
  std::memcpy(scratchLine, "SO  - ", tagLength);
  length = tagLength;
  const size_t sourceLength = putInScratchLine(length, reference.source, sourceSize);
  scratchLine[length++] = ' ';
  const size_t yearLength = putInScratchLine(length, reference.year, yearSize);
  scratchLine[length++] = ';';
  scratchLine[length++] = ' ';
  const size_t volumeLength = putInScratchLine(length, reference.volume, volumeSize);
  scratchLine[length++] = ':';
  const size_t pagesLength = putInScratchLine(length, reference.pages, pagesSize);
  wrapTaggedText("", 0, scratchLine, length);
  scratchLine[0] = '\0';
  writeLine("DP  - ", reference.year, yearLength);
  upperCase(reference.source, sourceLength);
  wrapTaggedText("TA  - ", tagLength, reference.source, sourceLength);
  writeLine("PG  - ", reference.pages, pagesLength);
  writeIssueAndVolume(reference.volume, volumeLength);
  endLine(startLine(0));
  flushBlock();
}
