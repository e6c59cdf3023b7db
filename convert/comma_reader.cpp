#include <algorithm>
#include <cstring>

#include "convert/app_settings.h"
#include "convert/progress.h"
#include "convert/readers.h"
#include "convert/record.h"
#include "convert/writers.h"
#include "platform/text_stream.h"

namespace {
constexpr int fieldCapacity = scratchLineSize;  // 999 characters and the terminator
constexpr int authorsLimit = authorsSize - 1;
constexpr int yearLimit = yearSize - 1;
constexpr int volumeLimit = volumeSize - 1;
constexpr int pagesLimit = pagesSize - 1;
constexpr int keywordsLimit = keywordsSize - 1;
// A volume longer than this gets no issue: "(" and ")" must still fit.
constexpr int issueVolumeLimit = volumeLimit - 2;

void storeText(char* field, int limit, const char* text) {
  field[0] = '\0';
  copyBounded(field, limit, text, nullptr);
}

// Each occurrence of separator in text, left to right, becomes replacement;
// the result is cut at limit characters. The text between separators goes
// across whole, found by the separator's first character.
void replaceSeparator(char* result, int limit, const char* text, const char* separator, const char* replacement) {
  size_t separatorLength = std::strlen(separator);
  size_t replacementLength = std::strlen(replacement);
  size_t room = static_cast<size_t>(limit);
  const char* end = text + std::strlen(text);
  size_t length = 0;
  while (text < end && length < room) {
    size_t rest = static_cast<size_t>(end - text);
    const void* found = separatorLength ? std::memchr(text, separator[0], rest) : nullptr;
    const char* next = found ? static_cast<const char*>(found) : end;
    size_t take = std::min(static_cast<size_t>(next - text), room - length);
    std::memcpy(result + length, text, take);
    length += take;
    text += take;
    if (text == end || length == room) break;
    // The rest of the separator is compared in place; the text's terminator
    // ends a partial match.
    size_t matched = 1;
    while (matched < separatorLength && text[matched] == separator[matched]) ++matched;
    if (matched == separatorLength) {
      take = std::min(replacementLength, room - length);
      std::memcpy(result + length, replacement, take);
      length += take;
      text += separatorLength;
    } else {
      result[length++] = *text++;
    }
  }
  result[length] = '\0';
}

void storeAuthors(const char* text) {
  char cut[authorsSize];
  storeText(cut, authorsLimit, text);
  replaceSeparator(reference.authors, authorsLimit, cut, appSettings.inAuthorSep, ", ");
}

// The issue goes in parentheses after the volume while both still fit.
void storeIssue(const char* text) {
  int length = static_cast<int>(std::strlen(reference.volume));
  if (text[0] == '\0' || length > issueVolumeLimit) return;
  std::strcat(reference.volume, "(");
  copyBounded(reference.volume, issueVolumeLimit, text, nullptr);
  std::strcat(reference.volume, ")");
}

void storeKeywords(const char* text) {
  char joined[scratchLineSize];
  replaceSeparator(joined, scratchLineSize - 1, text, appSettings.inKeywordSep, ";");
  storeText(reference.keywords, keywordsLimit, joined);
}

void storeField(int field, const char* text) {
  switch (field) {
    case 0: storeAuthors(text); break;
    case 1: storeText(reference.title, titleSize - 1, text); break;
    case 2: storeText(reference.source, sourceSize - 1, text); break;
    case 3: storeText(reference.year, yearLimit, text); break;
    case 4: storeText(reference.volume, volumeLimit, text); break;
    case 5: storeIssue(text); break;
    case 6: storeText(reference.pages, pagesLimit, text); break;
    case 9: storeKeywords(text); break;
    default: break;  // fields 8, 9 and those after the tenth are dropped
  }
}

// Reads one field's text into scratchLine, cut at 999 characters; the rest
// of a longer field up to its closing quote is skipped, so that the later
// fields keep their places.
void readFieldText() {
  int length = inputStream.readUntil(scratchLine, fieldCapacity, '"');
  if (length < 0) return;
  char rest[fieldCapacity];
  while (length == fieldCapacity - 1 && inputStream.peek() >= 0 && inputStream.peek() != '"')
    inputStream.readUntil(rest, fieldCapacity, '"');
  for (char* c = scratchLine; (c = std::strchr(c, '\n')); ++c) *c = ' ';
}

void writeReference(int& count) {
  if (appSettings.outputFormat == OutputFormat::Medline)
    writeMedline();
  else
    writeCommaDelimited();
  ++count;
  showProgress(19, 2, count);
  clearReference();
}
}  // namespace

int readCommaDelimited() {
  int count = 0;
  int field = 0;
  int current = -1;
  bool stored = false;  // an opening quote of the reference under way was found
  clearReference();
  while (streamGood(inputStream) && streamGood(outputStream)) {
    // Everything before the opening quote, line ends included, is skipped.
    if (current != '"') {
      do current = inputStream.get();
      while (current != '"' && current >= 0);
    }
    readFieldText();
    if (current == '"') {
      stored = true;
      storeField(field, scratchLine);
    }
    current = -1;
    if (field < 10) ++field;
    do {
      current = inputStream.get();
    } while (current != ',' && current != '\n' && streamGood(inputStream));
    if (current == '\n' && appSettings.blankLineSeparated) current = inputStream.get();
    if (current == '\n') {
      field = 0;
      stored = false;
      writeReference(count);
    }
  }
  // A reference cut short by the end of the input is written all the same.
  if (stored && streamGood(outputStream)) writeReference(count);
  return count;
}
