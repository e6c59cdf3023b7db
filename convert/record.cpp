/*
 * Holds the single working reference that the readers fill and the writers read, with the tables
 * of tags and format names. A finished reference is trimmed, written, counted and emptied in one
 * call, which leaves the record ready for the next.
 */
#include "convert/record.h"

#include <cstring>

#include "convert/app_settings.h"
#include "convert/cut_report.h"
#include "convert/writers.h"

ReferenceRecord reference;
GrownLengths grownLengths;
bool authorsClosed = false;

const TagSet tagTable[5] = {
    {"", "", "", "", ""},
    {"AU ", "TI ", "SO ", "MJ ", "MN "},
    {"AU:", "TI:", "JN:", "DE:", "DEM:"},
    {"AU ", "TI ", "SO ", "MH ", ""},
    {"AU:", "TI:", "JN:", "DE:", ""},
};

const char* const inputFormatNames[7] = {"Comma-delimited", "BRS/Colleague",        "ERIC", "MEDLINE",
                                         "PsycLit",         "Detect automatically", ""};
const char* const outputFormatNames[6] = {"Comma-delimited", "MEDLINE", "RIS", "BibTeX", "Spreadsheet table", ""};

char scratchLine[scratchLineSize];

// Ends each field at its first byte and leaves the old bytes behind it. The kept lengths must go
// to zero with them, or the next line would be added past the new end.
void clearReference() {
  reference.title[0] = '\0';
  reference.authors[0] = '\0';
  reference.source[0] = '\0';
  reference.volume[0] = '\0';
  reference.pages[0] = '\0';
  reference.year[0] = '\0';
  reference.keywords[0] = '\0';
  grownLengths = {};
  authorsClosed = false;
  clearReferenceCuts();
}

namespace {
// Removes from the end of text every character found in endings.
void trimEnd(char* text, const char* endings) {
  size_t length = std::strlen(text);
  auto isEnding = [endings](char c) {
    for (const char* e = endings; *e; ++e)
      if (*e == c) return true;
    return false;
  };
  while (length > 0 && isEnding(text[length - 1])) --length;
  text[length] = '\0';
}
}  // namespace

void trimTrailingSpaces(char* text) { trimEnd(text, " "); }

// The title loses its full stops, "Heart failure. ." becoming "Heart failure", as the MEDLINE
// writer adds one itself. The cuts are closed under the new count before clearReference clears
// them.
void finishReference(int& count) {
  trimEnd(reference.title, " .");
  trimEnd(reference.authors, " ,");
  trimEnd(reference.keywords, " ;");
  trimTrailingSpaces(reference.source);
  trimTrailingSpaces(reference.volume);
  trimTrailingSpaces(reference.year);
  trimTrailingSpaces(reference.pages);
  writeReference();
  ++count;
  endReferenceCuts(count);
  clearReference();
}
