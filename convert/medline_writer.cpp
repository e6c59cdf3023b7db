#include <cstring>

#include "convert/record.h"
#include "convert/writers.h"
#include "platform/text_stream.h"

namespace {
constexpr size_t wrapWidth = 74;
constexpr size_t tagLength = 6;  // "AU  - "
constexpr char indent[] = "      ";
// What a line adds to its text at most: the tag, the indent of a
// continuation line, CR LF.
constexpr size_t lineExtra = tagLength + sizeof indent - 1 + 2;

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

// Where the next c stands in text, or its end.
const char* find(const char* text, const char* end, char c) {
  const void* found = std::memchr(text, c, static_cast<size_t>(end - text));
  return found ? static_cast<const char*>(found) : end;
}

void writeAuthors(const char* authors) {
  const char* end = authors + std::strlen(authors);
  if (authors == end) writeLine("AU  - ", "", 0);
  while (authors < end) {
    const char* comma = find(authors, end, ',');
    writeLine("AU  - ", authors, static_cast<size_t>(comma - authors));
    authors = comma;
    while (authors < end && (*authors == ',' || *authors == ' ')) ++authors;
  }
}

// One MH line a keyword, without its leading blanks; empty keywords between
// semicolons give none.
void writeKeywords(const char* keywords) {
  const char* end = keywords + std::strlen(keywords);
  while (keywords < end) {
    if (*keywords == ';') {
      ++keywords;
      continue;
    }
    const char* semicolon = find(keywords, end, ';');
    const char* text = keywords;
    while (text < semicolon && *text == ' ') ++text;
    writeLine("MH  - ", text, static_cast<size_t>(semicolon - text));
    keywords = semicolon;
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

// The SO line's text, its tag included, put together in scratchLine.
size_t putInScratchLine(size_t length, const char* text, size_t textLength) {
  std::memcpy(scratchLine + length, text, textLength);
  return length + textLength;
}
static_assert(tagLength + sourceSize + yearSize + volumeSize + pagesSize + 4 < scratchLineSize,
              "the SO line fits in the scratch line");
static_assert(titleSize + 1 < scratchLineSize, "the title and its full stop fit in the scratch line");
}  // namespace

void writeMedline() {
  writeAuthors(reference.authors);
  size_t length = putInScratchLine(0, reference.title, std::strlen(reference.title));
  scratchLine[length++] = '.';
  wrapTaggedText("TI  - ", tagLength, scratchLine, length);
  writeKeywords(reference.keywords);
  if (reference.source[0] == '\0') std::strcpy(reference.source, " ");
  const size_t sourceLength = std::strlen(reference.source);
  const size_t yearLength = std::strlen(reference.year);
  const size_t volumeLength = std::strlen(reference.volume);
  const size_t pagesLength = std::strlen(reference.pages);
  length = putInScratchLine(0, "SO  - ", tagLength);
  length = putInScratchLine(length, reference.source, sourceLength);
  scratchLine[length++] = ' ';
  length = putInScratchLine(length, reference.year, yearLength);
  length = putInScratchLine(length, "; ", 2);
  length = putInScratchLine(length, reference.volume, volumeLength);
  scratchLine[length++] = ':';
  length = putInScratchLine(length, reference.pages, pagesLength);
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
