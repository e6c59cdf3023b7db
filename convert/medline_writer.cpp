#include <cstring>

#include "convert/record.h"
#include "convert/writers.h"
#include "platform/text_stream.h"

namespace {
constexpr size_t wrapWidth = 74;
constexpr size_t tagLength = 6;  // "AU  - "

// A reference's lines are put together and written at once: a write a
// piece costs more than the copying. A block too long for the buffer goes
// out in parts.
struct Block {
  char text[4096];
  size_t length = 0;
  void add(const char* piece, size_t pieceLength) {
    if (length + pieceLength > sizeof text) flush();
    std::memcpy(text + length, piece, pieceLength);
    length += pieceLength;
  }
  void flush() {
    outputStream.write(text, length);
    length = 0;
  }
};
Block block;

void writeLine(const char* tag, const char* text, size_t length) {
  block.add(tag, tagLength);
  block.add(text, length);
  block.add("\n", 1);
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
void writeIssueAndVolume(char* volume) {
  char* open = std::strchr(volume, '(');
  if (!open) {
    writeLine("VI  - ", volume);
    return;
  }
  char* issue = open + 1;
  issue += std::strspn(issue, ")");
  if (char* close = std::strchr(issue, ')')) *close = '\0';
  writeLine("IP  - ", issue);
  const char* start = volume + std::strspn(volume, "(");
  writeLine("VI  - ", start, std::strcspn(start, "("));
}

// Appends text to scratchLine at length; returns the new length. The
// record's fields together fit in it, see the assertion below.
size_t putInScratchLine(size_t length, const char* text) {
  size_t textLength = std::strlen(text);
  std::memcpy(scratchLine + length, text, textLength);
  return length + textLength;
}
static_assert(tagLength + sourceSize + yearSize + volumeSize + pagesSize + 4 < scratchLineSize,
              "the SO line fits in the scratch line");

size_t upperCase(char* text) {
  char* c = text;
  for (; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  return static_cast<size_t>(c - text);
}

// Writes the length characters of scratchLine as one or more lines of at
// most 75 characters, the continuation lines indented; leaves scratchLine
// empty.
void wrapTaggedText(size_t length) {
  char* text = scratchLine;
  while (length > wrapWidth) {
    size_t space = wrapWidth;
    while (space > 0 && text[space] != ' ') --space;
    size_t piece = space > 0 ? space + 1 : wrapWidth;
    if (text[0] == ' ') block.add("     ", 5);
    block.add(text, piece);
    block.add("\n", 1);
    if (space > 0) {
      text += space;
      length -= space;
    } else {
      // A word too long for a line is cut; the rest goes on after the indent.
      text += wrapWidth - 1;
      text[0] = ' ';
      length -= wrapWidth - 1;
    }
  }
  if (text[0] == ' ') block.add("     ", 5);
  block.add(text, length);
  block.add("\n", 1);
  scratchLine[0] = '\0';
}
}  // namespace

void writeMedline() {
  writeAuthors(reference.authors);
  block.add("TI  - ", tagLength);
  size_t length = putInScratchLine(0, reference.title);
  scratchLine[length++] = '.';
  wrapTaggedText(length);
  writeKeywords(reference.keywords);
  if (reference.source[0] == '\0') std::strcpy(reference.source, " ");
  length = putInScratchLine(0, "SO  - ");
  length = putInScratchLine(length, reference.source);
  scratchLine[length++] = ' ';
  length = putInScratchLine(length, reference.year);
  length = putInScratchLine(length, "; ");
  length = putInScratchLine(length, reference.volume);
  scratchLine[length++] = ':';
  length = putInScratchLine(length, reference.pages);
  wrapTaggedText(length);
  writeLine("DP  - ", reference.year);
  block.add("TA  - ", tagLength);
  length = upperCase(reference.source);
  std::memcpy(scratchLine, reference.source, length);
  wrapTaggedText(length);
  writeLine("PG  - ", reference.pages);
  writeIssueAndVolume(reference.volume);
  block.add("\n", 1);
  block.flush();
}
