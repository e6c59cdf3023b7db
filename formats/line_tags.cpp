/*
 * Finds the tag at the head of a line and gathers clues to the database a download came from.
 * Lines are handled by pointer and length and need no terminating zero. The note functions update
 * one DatabaseClues that the caller clears first and keeps from line to line, and nameDatabase
 * turns it into a name. A later mark replaces an earlier one, while the kept DB and DP texts take
 * precedence over the mark.
 */
#include "formats/line_tags.h"

#include <cstring>

#include "platform/byte_scan.h"
#include "record/char_class.h"
#include "record/record.h"

namespace {
bool holds(const char* text, size_t length, const char* word) {
  return findBytes(text, text + length, word, std::strlen(word)) != nullptr;
}

// Indexed by the value of DatabaseMark, so the order must follow that enum; None gives the empty
// name.
const char* const markNames[] = {"", "Scopus", "Web of Science", "Lens", "Ovid"};

struct OvidLabel {
  const char* label;
  const char* tag;
};
// Several labels share a tag, so that values under labels go through the same mappings as tagged
// lines. A label must match in full and in case, hence separate entries for "Author" and
// "Authors"; their order does not matter.
constexpr OvidLabel ovidLabels[] = {
    {"Accession Number", "AN"}, {"Unique Identifier", "UI"}, {"Authors", "AU"}, {"Author", "AU"},
    {"Authors Full Name", "FA"}, {"Editors", "ED"}, {"Title", "TI"}, {"Book Title", "BT"},
    {"Source", "SO"}, {"Journal Name", "JN"}, {"Volume", "VO"}, {"Issue", "IP"},
    {"Issue/Part", "IP"}, {"Pages", "PG"}, {"Page", "PG"}, {"Pagination", "PG"},
    {"Year of Publication", "YR"}, {"Publication Year", "YR"}, {"Date of Publication", "DP"},
    {"Digital Object Identifier", "DO"}, {"DOI", "DO"}, {"PubMed ID", "PM"}, {"ISSN", "IS"},
    {"ISSN Print", "IS"}, {"ISSN Electronic", "IT"}, {"ISBN", "IB"}, {"Language", "LG"},
    {"Publication Type", "PT"}, {"Abstract", "AB"}, {"Subject Headings", "MH"},
    {"MeSH Subject Headings", "MH"}, {"Emtree Heading", "MH"}, {"Keyword Heading", "KW"},
    {"Keywords", "KW"}, {"Author Keywords", "KW"}, {"Institution", "IN"}, {"Publisher", "PU"},
    {"Database", "DB"}, {"Version", "VN"}, {"URL", "UR"},
};
}  // namespace

const char* ovidLabelTag(const char* line, size_t length) {
  for (const OvidLabel& label : ovidLabels)
    if (std::strlen(label.label) == length && std::memcmp(line, label.label, length) == 0) return label.tag;
  // The Ovid reader then takes the line as a value or a continuation.
  return nullptr;
}

bool findAnyDashTag(const char* line, size_t length, size_t maxTagLength, bool leadingBlank, LineTag& tag) {
  size_t start = leadingBlank && length > 0 && line[0] == ' ' ? 1 : 0;
  size_t end = start;
  while (end < length && end - start < maxTagLength &&
         (isCapital(static_cast<unsigned char>(line[end])) || isDigit(static_cast<unsigned char>(line[end]))))
    ++end;
  // On every refusal tag is left untouched, so it may be read only after true.
  if (end - start < 2 || !isCapital(static_cast<unsigned char>(line[start]))) return false;
  size_t dash = end;
  while (dash < length && dash - end < 2 && line[dash] == ' ') ++dash;
  // No blank or a third one fails here, and so does a tag longer than maxTagLength, because its
  // next character stands where a blank is due.
  if (dash == end || dash >= length || line[dash] != '-') return false;
  if (dash + 1 < length && line[dash + 1] != ' ') return false;
  size_t text = dash + 1;
  while (text < length && line[text] == ' ') ++text;
  // " AU - Smith" with leadingBlank gives start 1, length 2 and text 6. For "ER  -" the text
  // starts at 5, the line's length, so the remaining text is empty, not negative.
  tag = {start, end - start, text};
  return true;
}

void clearDatabaseClues(DatabaseClues& clues) {
  clues.db[0] = clues.dp[0] = '\0';
  clues.mark = DatabaseMark::None;
}

void keepDatabaseText(char* into, const char* text, size_t length) {
  // A text of 40 characters or more keeps its first 39, leaving the last byte for the zero.
  if (length >= databaseTextSize) length = databaseTextSize - 1;
  std::memcpy(into, text, length);
  into[length] = '\0';
}

void noteRisLink(DatabaseClues& clues, const char* text, size_t length) {
  if (holds(text, length, "scopus.com")) clues.mark = DatabaseMark::Scopus;
  // A text that holds both addresses ends as Lens; one with neither keeps the earlier mark.
  if (holds(text, length, "lens.org/")) clues.mark = DatabaseMark::Lens;
}

void noteRisNote(DatabaseClues& clues, const char* text, size_t length) {
  if (holds(text, length, "Web of Science")) clues.mark = DatabaseMark::WebOfScience;
}

void noteRisGapLine(DatabaseClues& clues, const char* line, size_t length) {
  // Ovid's header: "Database: Embase <1974 to 2020 March 06>".
  constexpr char database[] = "Database: ";
  if (length > sizeof database - 1 && std::memcmp(line, database, sizeof database - 1) == 0) {
    const char* name = line + sizeof database - 1;
    const void* range = std::memchr(name, '<', static_cast<size_t>(line + length - name));
    // The name ends at "<", or at the line's end without one. In the example above that is "Embase
    // " with 7 characters, trimmed to 6.
    size_t nameLength = range ? static_cast<size_t>(static_cast<const char*>(range) - name) : line + length - name;
    while (nameLength > 0 && name[nameLength - 1] == ' ') --nameLength;
    keepDatabaseText(clues.db, name, nameLength);
    clues.mark = DatabaseMark::Ovid;
    return;
  }
  size_t digits = 0;
  while (digits < length && isDigit(static_cast<unsigned char>(line[digits]))) ++digits;
  // The digits and one full stop must be the whole line: "12." counts, "12" and "1. Title" do not.
  bool counter = digits > 0 && digits + 1 == length && line[digits] == '.';
  if (counter || holds(line, length, "Link to the Ovid Full Text")) clues.mark = DatabaseMark::Ovid;
}

void nameDatabase(const DatabaseClues& clues, char* name, size_t size) {
  // The provider: DP, or Ovid where its marks are the only ones.
  const char* provider = clues.dp[0] ? clues.dp : clues.mark == DatabaseMark::Ovid ? "Ovid" : "";
  int length = 0;
  // One byte is kept for the zero, so size must be at least 1.
  int limit = static_cast<int>(size) - 1;
  name[0] = '\0';
  // DB "Embase" with an Ovid mark and no DP gives "Embase via Ovid"; equal texts are named just
  // once.
  if (clues.db[0] && provider[0] && std::strcmp(clues.db, provider) != 0) {
    copyBoundedAt(name, length, limit, clues.db, nullptr);
    copyBoundedAt(name, length, limit, " via ", nullptr);
    copyBoundedAt(name, length, limit, provider, nullptr);
    return;
  }
  // An Ovid mark has already become the provider, so the table serves only the other marks.
  const char* only = clues.db[0] ? clues.db : provider[0] ? provider : markNames[static_cast<int>(clues.mark)];
  copyBoundedAt(name, length, limit, only, nullptr);
}
