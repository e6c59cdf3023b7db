#pragma once
// The one working ReferenceRecord, the tag table, the format names and the
// shared scratch line.
#include <cstdint>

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
// A MEDLINE author was left out for want of room: no later one is added,
// so that the authors kept are the first ones, in order.
extern bool authorsClosed;

// The line tags of one tagged input format; only the first three
// characters of a tag are compared with a line.
struct TagSet {
  char authorTag[4];
  char titleTag[4];
  char sourceTag[4];
  char keywordTag[4];
  char altKeywordTag[5];
};

extern const TagSet tagTable[5];         // indexed by InputFormat
extern const char* const inputFormatNames[6];   // ended by ""
extern const char* const outputFormatNames[3];  // ended by ""

// Shared by the comma-delimited reader and the MEDLINE writer.
extern char scratchLine[scratchLineSize];

// Empties the record and opens its authors again.
void clearReference();
void trimTrailingSpaces(char* text);
// Tidies the record, writes it in the output format, counts it, empties it.
void finishReference(int& count);

// The one bounded copy every reader uses: appends to field the characters
// of text before the first one that stopsAt accepts (none when null) or
// the end of text, while field holds fewer than maxLength characters.
// Returns the number of characters taken, so the caller's position lands
// on the first character not copied.
int copyBounded(char* field, int maxLength, const char* text, bool (*stopsAt)(unsigned char c));
