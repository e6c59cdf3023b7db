#include <cstring>

#include "settings/app_settings.h"
#include "record/record.h"
#include "formats/writers.h"
#include "platform/byte_scan.h"
#include "platform/text_stream.h"

namespace {
// A separator as it is written: a line end in it stored as CR LF.
struct Separator {
  char text[2 * (separatorSize - 1)] = {};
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
// of two line ends, the quotes and commas, and the bytes a copy stores
// past its end.
struct Line {
  char text[2 * authorsSize + titleSize + sourceSize + yearSize + volumeSize + pagesSize + 4 * keywordsSize +
            32 + copyOverrun];
  size_t length = 0;
  void add(const char* piece, size_t pieceLength) {
    std::memcpy(text + length, piece, pieceLength);
    length += pieceLength;
  }
  // All of the separator's room is stored, in one move; only its length counts.
  void add(const Separator& separator) {
    std::memcpy(text + length, separator.text, sizeof separator.text);
    length += separator.length;
  }
  // Adds the text of a field up to its end or the first c; returns where
  // it stopped. The field ends at fieldEnd at the latest.
  const char* addUntil(const char* field, const char* fieldEnd, char c) {
    const char* stop = copyUntilEitherByte(text + length, field, fieldEnd, c, '\0');
    length += static_cast<size_t>(stop - field);
    return stop;
  }
};

// Adds the field with each sign in it written as separator: a sign and the
// blank directly after it, and a sign without one unless keepLoneSign.
void addSeparated(Line& line, const char* field, size_t fieldSize, char sign, bool keepLoneSign,
                  const char* separator) {
  const char* end = field + fieldSize;
  const Separator written = asWritten(separator);
  for (;;) {
    const char* stop = line.addUntil(field, end, sign);
    if (stop == end || *stop == '\0') return;
    if (stop[1] == ' ') {
      line.add(written);
      field = stop + 2;
    } else {
      if (keepLoneSign)
        line.add(stop, 1);
      else
        line.add(written);
      field = stop + 1;
    }
  }
}

// Each ", " between authors is written as outAuthorSep, left to right; a
// pair that a replacement creates is not replaced again. Separators that a
// ", " already contains leave the authors as they are.
void addAuthors(Line& line) {
  const char* separator = appSettings.outAuthorSep;
  if (separator[0] == '\0' || std::strstr(", ", separator))
    line.addUntil(reference.authors, reference.authors + authorsSize, '\0');
  else
    addSeparated(line, reference.authors, authorsSize, ',', true, separator);
}

// Each ";" is written as outKeywordSep, one space directly after it
// dropped.
void addKeywords(Line& line) {
  const char* separator = appSettings.outKeywordSep;
  if (separator[0] == '\0')
    line.addUntil(reference.keywords, reference.keywords + keywordsSize, '\0');
  else
    addSeparated(line, reference.keywords, keywordsSize, ';', false, separator);
}

void addField(Line& line, const char* text, size_t size) {
  line.addUntil(text, text + size, '\0');
  line.add("\",\"", 3);
}
}  // namespace

void writeCommaDelimited() {
  Line line;
  line.add("\"", 1);
  addAuthors(line);
  line.add("\",\"", 3);
  addField(line, reference.title, titleSize);
  addField(line, reference.source, sourceSize);
  addField(line, reference.year, yearSize);
  addField(line, reference.volume, volumeSize);
  line.add("\",\"", 3);
  addField(line, reference.pages, pagesSize);
  line.add("\",\"\",\"", 6);
  addKeywords(line);
  line.add("\"\r\n", 3);
  outputStream.writeAsIs(line.text, line.length);
}
