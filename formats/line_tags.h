#pragma once
// The tag lines of today's dash-tagged downloads, RIS ("TY  - JOUR",
// "ER  -") and Ovid's display ("AU  - ", " AU - "), and the names of the
// databases that wrote them, told from the lines they leave in a download.
#include <cstddef>
#include <cstring>

#include "record/char_class.h"

struct LineTag {
  size_t tagStart;
  size_t tagLength;
  size_t textStart;  // past the dash and the blanks after it
};

// A tag of two to maxTagLength capital letters or digits, a letter first,
// in the first column (or the second, after one blank, when leadingBlank),
// then one or two blanks, a dash, and a blank or the line's end.
bool findAnyDashTag(const char* line, size_t length, size_t maxTagLength, bool leadingBlank, LineTag& tag);
// The same, the shape of nearly every line ("AU  - text") told from its
// first six bytes.
inline bool findDashTag(const char* line, size_t length, size_t maxTagLength, bool leadingBlank, LineTag& tag) {
  if (length >= 6 && std::memcmp(line + 2, "  - ", 4) == 0 && isCapital(static_cast<unsigned char>(line[0])) &&
      (isCapital(static_cast<unsigned char>(line[1])) || isDigit(static_cast<unsigned char>(line[1])))) {
    size_t text = 6;
    while (text < length && line[text] == ' ') ++text;
    tag = {0, 2, text};
    return true;
  }
  return findAnyDashTag(line, length, maxTagLength, leadingBlank, tag);
}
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
// The texts of DB and DP, cut to fit.
void keepDatabaseText(char* into, const char* text, size_t length);
// UR: a link into Scopus or Lens.
void noteRisLink(DatabaseClues& clues, const char* text, size_t length);
// N1: Web of Science notes its citation counts.
void noteRisNote(DatabaseClues& clues, const char* text, size_t length);
// One RIS line: its two-character tag and its text. Few tags tell
// anything: the others cost a switch in the reader's loop.
inline void noteRisClue(DatabaseClues& clues, const char* tag, const char* text, size_t length) {
  switch (tagPair(tag)) {
    case tagPair("DB"):
      return keepDatabaseText(clues.db, text, length);
    case tagPair("DP"):
      return keepDatabaseText(clues.dp, text, length);
    case tagPair("UR"):
      return noteRisLink(clues, text, length);
    case tagPair("N1"):
      return noteRisNote(clues, text, length);
    case tagPair("WE"):  // Web of Science names its edition
      clues.mark = DatabaseMark::WebOfScience;
      return;
    default:
      return;
  }
}
// A line outside the records: Ovid's "Link to the Ovid Full Text" and counters "1.".
void noteRisGapLine(DatabaseClues& clues, const char* line, size_t length);
// "psyh via EBSCOhost", "Scopus", "NLM"; "" when the clues name none.
void nameDatabase(const DatabaseClues& clues, char* name, size_t size);
