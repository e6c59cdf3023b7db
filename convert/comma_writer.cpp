#include <cstring>

#include "convert/app_settings.h"
#include "convert/record.h"
#include "convert/writers.h"
#include "platform/text_stream.h"

namespace {
// A separator as it is written: a line end in it stored as CR LF.
struct Separator {
  char text[2 * (separatorSize - 1)];
  size_t length = 0;
};

Separator asWritten(const char* separator) {
  Separator written;
  for (; *separator; ++separator) {
    if (*separator == '\n') written.text[written.length++] = '\r';
    written.text[written.length++] = *separator;
  }
  return written;
}

// One line is put together and then written at once: a write a field
// costs more than the copying. The readers end every field at a line end,
// so the line's own and the separators' are the only ones, built as CR LF
// and written as they stand. Room for every field at its longest, each
// ", " between authors and each ";" between keywords grown to a separator
// of two line ends.
struct Line {
  char text[2 * authorsSize + titleSize + sourceSize + yearSize + volumeSize + pagesSize + 4 * keywordsSize +
            32];
  size_t length = 0;
  void add(const char* piece, size_t pieceLength) {
    std::memcpy(text + length, piece, pieceLength);
    length += pieceLength;
  }
  void add(const Separator& separator) {
    for (size_t i = 0; i < separator.length; ++i) text[length++] = separator.text[i];
  }
};

// Each ", " between authors is written as outAuthorSep, left to right; a
// pair that a replacement creates is not replaced again. Separators that a
// ", " already contains leave the authors as they are.
void addAuthors(Line& line, const char* authors) {
  const char* end = authors + std::strlen(authors);
  const char* separator = appSettings.outAuthorSep;
  if (separator[0] == '\0' || std::strstr(", ", separator)) {
    line.add(authors, static_cast<size_t>(end - authors));
    return;
  }
  const Separator written = asWritten(separator);
  while (const void* found = std::memchr(authors, ',', static_cast<size_t>(end - authors))) {
    const char* comma = static_cast<const char*>(found);
    if (comma[1] != ' ') {
      line.add(authors, static_cast<size_t>(comma + 1 - authors));
      authors = comma + 1;
      continue;
    }
    line.add(authors, static_cast<size_t>(comma - authors));
    line.add(written);
    authors = comma + 2;
  }
  line.add(authors, static_cast<size_t>(end - authors));
}

// Each ";" with one space directly after it is written as outKeywordSep.
void addKeywords(Line& line, const char* keywords) {
  const char* end = keywords + std::strlen(keywords);
  if (appSettings.outKeywordSep[0] == '\0') {
    line.add(keywords, static_cast<size_t>(end - keywords));
    return;
  }
  const Separator written = asWritten(appSettings.outKeywordSep);
  while (const void* found = std::memchr(keywords, ';', static_cast<size_t>(end - keywords))) {
    const char* semicolon = static_cast<const char*>(found);
    line.add(keywords, static_cast<size_t>(semicolon - keywords));
    line.add(written);
    keywords = semicolon[1] == ' ' ? semicolon + 2 : semicolon + 1;
  }
  line.add(keywords, static_cast<size_t>(end - keywords));
}

void addField(Line& line, const char* text) {
  line.add(text, std::strlen(text));
  line.add("\",\"", 3);
}
}  // namespace

void writeCommaDelimited() {
  Line line;
  line.add("\"", 1);
  addAuthors(line, reference.authors);
  line.add("\",\"", 3);
  addField(line, reference.title);
  addField(line, reference.source);
  addField(line, reference.year);
  addField(line, reference.volume);
  line.add("\",\"", 3);
  addField(line, reference.pages);
  line.add("\",\"\",\"", 6);
  addKeywords(line, reference.keywords);
  line.add("\"\r\n", 3);
  outputStream.writeAsIs(line.text, line.length);
}
