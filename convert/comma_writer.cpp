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

// Each ";" with one space directly after it is written as outKeywordSep.
void writeKeywords(const char* keywords) {
  const char* separator = appSettings.outKeywordSep;
  if (separator[0] == '\0') {
    outputStream.writeText(keywords);
    return;
  }
  size_t separatorLength = std::strlen(separator);
  while (const char* semicolon = std::strchr(keywords, ';')) {
    outputStream.write(keywords, static_cast<size_t>(semicolon - keywords));
    outputStream.write(separator, separatorLength);
    keywords = semicolon[1] == ' ' ? semicolon + 2 : semicolon + 1;
  }
  outputStream.writeText(keywords);
}

void writeField(const char* text) {
  outputStream.put('"');
  outputStream.writeText(text);
  outputStream.write("\",", 2);
}
}  // namespace

void writeCommaDelimited() {
  substituteAuthorSeparator(reference.authors);
  writeField(reference.authors);
  writeField(reference.title);
  writeField(reference.source);
  writeField(reference.year);
  writeField(reference.volume);
  writeField("");
  writeField(reference.pages);
  writeField("");
  writeField("");
  outputStream.put('"');
  writeKeywords(reference.keywords);
  outputStream.write("\"\n", 2);
}
