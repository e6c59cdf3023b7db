#pragma once
// The one working ReferenceRecord and the shared scratch line.
#include <cstdint>
#include <cstring>

constexpr int titleSize = 501;
constexpr int authorsSize = 501;
constexpr int sourceSize = 501;
constexpr int volumeSize = 26;
constexpr int pagesSize = 26;
constexpr int yearSize = 5;
constexpr int keywordsSize = 1001;
constexpr int scratchLineSize = 1000;

struct ReferenceRecord {
  char title[titleSize];
  char authors[authorsSize];    // names separated by commas
  char source[sourceSize];
  char volume[volumeSize];      // the issue, when known, in parentheses: 30(2)
  char pages[pagesSize];
  char year[yearSize];
  char keywords[keywordsSize];  // separated by semicolons
};

extern ReferenceRecord reference;
// The lengths of the fields that tagged input grows a line at a time, kept
// by the handlers that grow them, so that no line measures a field again;
// zero once the record is emptied.
struct GrownLengths {
  int authors;
  int title;
  int keywords;
  // The last keyword line ended with the "; " that a wrapped MEDLINE
  // heading takes back.
  bool keywordSeparator;
};
extern GrownLengths grownLengths;
// A MEDLINE author was left out for want of room: no later one is added,
// so that the authors kept are the first ones, in order.
extern bool authorsClosed;

// Shared by the comma-delimited reader and the MEDLINE writer.
extern char scratchLine[scratchLineSize];

// Empties the record and opens its authors again.
void clearReference();
// Removes from the end of text every character found in endings.
inline void trimEnd(char* text, const char* endings) {
  auto isEnding = [endings](char c) {
    for (const char* e = endings; *e; ++e)
      if (*e == c) return true;
    return false;
  };
  size_t length = std::strlen(text);
  while (length > 0 && isEnding(text[length - 1])) --length;
  text[length] = '\0';
}

// The one bounded copy every reader uses: appends to field, which holds
// length characters, the characters of text before the first one that
// stopsAt accepts (none when null) or the end of text, while field holds
// fewer than maxLength characters; length grows by what was taken. Returns
// the number of characters taken, so the caller's position lands on the
// first character not copied.
inline int copyBoundedAt(char* field, int& length, int maxLength, const char* text,
                         bool (*stopsAt)(unsigned char c)) {
  int room = maxLength > length ? maxLength - length : 0;
  int taken = 0;
  if (!stopsAt) {
    taken = static_cast<int>(strnlen(text, static_cast<size_t>(room)));
    std::memcpy(field + length, text, static_cast<size_t>(taken));
  } else {
    while (taken < room && text[taken] != '\0' && !stopsAt(static_cast<unsigned char>(text[taken]))) {
      field[length + taken] = text[taken];
      ++taken;
    }
  }
  length += taken;
  field[length] = '\0';
  return taken;
}

// The same for a text of textLength bytes that holds no zero byte (a line
// whose length its reader knows): nothing is measured.
inline int copyBoundedSpan(char* field, int& length, int maxLength, const char* text, size_t textLength) {
  size_t room = maxLength > length ? static_cast<size_t>(maxLength - length) : 0;
  size_t taken = textLength < room ? textLength : room;
  std::memcpy(field + length, text, taken);
  length += static_cast<int>(taken);
  field[length] = '\0';
  return static_cast<int>(taken);
}

// The same for a text of textLength bytes that need not be zero-terminated
// (a value of the full item); a zero byte in it ends it, as it ends every
// text of the record.
inline int copyBoundedAt(char* field, int& length, int maxLength, const char* text, size_t textLength) {
  size_t room = maxLength > length ? static_cast<size_t>(maxLength - length) : 0;
  return copyBoundedSpan(field, length, maxLength, text, strnlen(text, textLength < room ? textLength : room));
}

// The same for a field whose length is not known: it is measured first.
inline int copyBounded(char* field, int maxLength, const char* text, bool (*stopsAt)(unsigned char c)) {
  int length = static_cast<int>(std::strlen(field));
  return copyBoundedAt(field, length, maxLength, text, stopsAt);
}
