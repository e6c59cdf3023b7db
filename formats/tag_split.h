#pragma once
// Where a tagged line's tag ends and its text begins, by the rules of the
// run's tagged format: one module for the field handlers, the source
// parser and the full record alike.
#include <cstddef>

#include "formats/tagged_format.h"
#include "record/char_class.h"

// For the field handlers and the source parser: past two characters (three
// for an ERIC "DEM" line), then past every blank, hyphen and colon.
int textStartAny(const char* line);
inline bool skippedBeforeText(char c) { return isBlank(static_cast<unsigned char>(c)) || c == '-' || c == ':'; }
inline int textStart(const char* line) {
  // Most lines are MEDLINE's "AU  - text": settled in one look, without a call.
  if (line[0] != '\0' && line[1] != '\0' && line[2] == ' ' && line[3] == ' ' && line[4] == '-' && line[5] == ' ' &&
      !skippedBeforeText(line[6]))
    return 6;
  return textStartAny(line);
}

// For the full record, on a whole line of any length in the tagged format
// of that style: the tag is, for
// MEDLINE, the text before the "- " at column 5 ("PMID- ", "AU  - "), for
// ERIC and PsycLit the text before the colon ("DEM:"), for BRS/Colleague
// the first two letters; the text is what follows, its leading blanks (and
// for BRS/Colleague hyphens and colons) dropped.
struct TagSplit {
  size_t tagLength;
  size_t textStart;
};
TagSplit splitAnyTag(TaggedStyle style, const char* line, size_t length);
inline TagSplit splitTag(TaggedStyle style, const char* line, size_t length) {
  // Nearly every line is MEDLINE's "AU  - text": settled in one look.
  if (style == TaggedStyle::Medline && length > 6 && line[4] == '-' && line[5] == ' ' &&
      !isBlank(static_cast<unsigned char>(line[6])))
    return {4, 6};
  return splitAnyTag(style, line, length);
}
