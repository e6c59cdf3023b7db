#include <cstdio>
#include <cstring>

#include "convert/record.h"
#include "convert/writers.h"
#include "platform/text_stream.h"

namespace {
constexpr size_t wrapWidth = 74;

void writeLine(const char* prefix, const char* text, size_t length) {
  outputStream.writeText(prefix);
  outputStream.write(text, length);
  outputStream.put('\n');
}

void writeLine(const char* prefix, const char* text) { writeLine(prefix, text, std::strlen(text)); }

void writeAuthors(const char* authors) {
  if (authors[0] == '\0') {
    writeLine("AU  - ", "");
    return;
  }
  while (*authors) {
    size_t length = std::strcspn(authors, ",");
    writeLine("AU  - ", authors, length);
    authors += length;
    authors += std::strspn(authors, ", ");
  }
}

// One MH line a keyword; empty keywords between semicolons give none.
void writeKeywords(const char* keywords) {
  for (;;) {
    keywords += std::strspn(keywords, ";");
    if (*keywords == '\0') return;
    size_t length = std::strcspn(keywords, ";");
    size_t spaces = std::strspn(keywords, " ");
    if (spaces > length) spaces = length;
    writeLine("MH  - ", keywords + spaces, length - spaces);
    keywords += length;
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

void upperCase(char* text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

void putInScratchLine(const char* first, const char* second) {
  std::snprintf(scratchLine, sizeof scratchLine, "%s%s", first, second);
}
}  // namespace

void wrapTaggedText() {
  char* text = scratchLine;
  size_t length = std::strlen(text);
  while (length > wrapWidth) {
    size_t space = wrapWidth;
    while (space > 0 && text[space] != ' ') --space;
    size_t piece = space > 0 ? space + 1 : wrapWidth;
    if (text[0] == ' ') outputStream.write("     ", 5);
    outputStream.write(text, piece);
    outputStream.put('\n');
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
  if (text[0] == ' ') outputStream.write("     ", 5);
  outputStream.write(text, length);
  outputStream.put('\n');
  scratchLine[0] = '\0';
}

void writeMedline() {
  writeAuthors(reference.authors);
  outputStream.writeText("TI  - ");
  putInScratchLine(reference.title, ".");
  wrapTaggedText();
  writeKeywords(reference.keywords);
  if (reference.source[0] == '\0') std::strcpy(reference.source, " ");
  std::snprintf(scratchLine, sizeof scratchLine, "SO  - %s %s; %s:%s", reference.source, reference.year,
                reference.volume, reference.pages);
  wrapTaggedText();
  writeLine("DP  - ", reference.year);
  outputStream.writeText("TA  - ");
  upperCase(reference.source);
  putInScratchLine(reference.source, "");
  wrapTaggedText();
  writeLine("PG  - ", reference.pages);
  writeIssueAndVolume(reference.volume);
  outputStream.put('\n');
}
