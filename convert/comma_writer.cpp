#include <cstring>

#include "convert/app_settings.h"
#include "convert/record.h"
#include "convert/writers.h"
#include "platform/text_stream.h"

namespace {
// Each ", " between authors becomes outAuthorSep, left to right; a pair
// that a replacement creates is not replaced again. Separators that a
// ", " already contains leave the authors as they are.
void substituteAuthorSeparator(char* authors) {
  const char* separator = appSettings.outAuthorSep;
  if (separator[0] == '\0' || std::strstr(", ", separator)) return;
  char* out = authors;
  for (const char* in = authors; *in;) {
    if (in[0] == ',' && in[1] == ' ') {
      *out++ = separator[0];
      if (separator[1]) *out++ = separator[1];
      in += 2;
    } else {
      *out++ = *in++;
    }
  }
  *out = '\0';
}

// One line is put together and then written at once: a write a field
// costs more than the copying. Room for every field at its longest, the
// keywords with each ";" grown to a two-character separator.
struct Line {
  char text[authorsSize + titleSize + sourceSize + yearSize + volumeSize + pagesSize + 2 * keywordsSize + 32];
  size_t length = 0;
  void add(const char* piece, size_t pieceLength) {
    std::memcpy(text + length, piece, pieceLength);
    length += pieceLength;
  }
  void add(const char* piece) { add(piece, std::strlen(piece)); }
};

// Each ";" with one space directly after it is written as outKeywordSep.
void addKeywords(Line& line, const char* keywords) {
  const char* separator = appSettings.outKeywordSep;
  const char* end = keywords + std::strlen(keywords);
  if (separator[0] == '\0') {
    line.add(keywords, static_cast<size_t>(end - keywords));
    return;
  }
  while (const void* found = std::memchr(keywords, ';', static_cast<size_t>(end - keywords))) {
    const char* semicolon = static_cast<const char*>(found);
    line.add(keywords, static_cast<size_t>(semicolon - keywords));
    // The separator has one or two characters.
    line.text[line.length++] = separator[0];
    if (separator[1]) line.text[line.length++] = separator[1];
    keywords = semicolon[1] == ' ' ? semicolon + 2 : semicolon + 1;
  }
  line.add(keywords, static_cast<size_t>(end - keywords));
}

void addField(Line& line, const char* text) {
  line.add("\"", 1);
  line.add(text);
  line.add("\",", 2);
}
}  // namespace

void writeCommaDelimited() {
  substituteAuthorSeparator(reference.authors);
  Line line;
  addField(line, reference.authors);
  addField(line, reference.title);
  addField(line, reference.source);
  addField(line, reference.year);
  addField(line, reference.volume);
  addField(line, "");
  addField(line, reference.pages);
  addField(line, "");
  addField(line, "");
  line.add("\"", 1);
  addKeywords(line, reference.keywords);
  line.add("\"\n", 2);
  outputStream.write(line.text, line.length);
}
