#pragma once
// The tag lines of today's dash-tagged downloads, RIS ("TY  - JOUR",
// "ER  -") and Ovid's display ("AU  - ", " AU - "), and the names of the
// databases that wrote them, told from the lines they leave in a download.
#include <cstddef>

struct LineTag {
  size_t tagStart;
  size_t tagLength;
  size_t textStart;  // past the dash and the blanks after it
};

// A tag of two to maxTagLength capital letters or digits, a letter first,
// in the first column (or the second, after one blank, when leadingBlank),
// then one or two blanks, a dash, and a blank or the line's end.
bool findDashTag(const char* line, size_t length, size_t maxTagLength, bool leadingBlank, LineTag& tag);
// Once a line: compared in place, without measuring name. A tag's
// characters are never zero, so a shorter name differs at its end.
inline bool isTag(const char* line, const LineTag& tag, const char* name) {
  for (size_t i = 0; i < tag.tagLength; ++i)
    if (line[tag.tagStart + i] != name[i]) return false;
  return name[tag.tagLength] == '\0';
}
// Two tag characters as one number, for a switch over a format's tags.
constexpr unsigned tagPair(char first, char second) {
  return static_cast<unsigned char>(first) | static_cast<unsigned>(static_cast<unsigned char>(second)) << 8;
}
constexpr unsigned tagPair(const char* tag) { return tagPair(tag[0], tag[1]); }

// Ovid's display with labels: "Authors" on a line of its own, its values
// indented on the lines after it. The tag of the label ("AU"), or null for
// a line that is no label Ovid writes.
const char* ovidLabelTag(const char* line, size_t length);

// What lines tell of the database: RIS's DB and DP, the links and notes
// that only one database writes, Ovid's marks.
enum class DatabaseMark : unsigned char { None, Scopus, WebOfScience, Lens, Ovid };
constexpr size_t databaseTextSize = 40;
struct DatabaseClues {
  char db[databaseTextSize];
  char dp[databaseTextSize];
  DatabaseMark mark;
};
void clearDatabaseClues(DatabaseClues& clues);
// One RIS line: its two-character tag and its text.
void noteRisClue(DatabaseClues& clues, const char* tag, const char* text, size_t length);
// A line outside the records: Ovid's "Link to the Ovid Full Text" and counters "1.".
void noteRisGapLine(DatabaseClues& clues, const char* line, size_t length);
// "psyh via EBSCOhost", "Scopus", "NLM"; "" when the clues name none.
void nameDatabase(const DatabaseClues& clues, char* name, size_t size);
