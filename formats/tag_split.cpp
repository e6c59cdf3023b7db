#include "formats/tag_split.h"

#include <cstring>

#include "formats/tagged_format.h"
#include "record/char_class.h"

int textStartAny(const char* line) {
  int position = line[0] == '\0' ? 0 : line[1] == '\0' ? 1 : 2;
  // Only ERIC's "DEM" tag is three characters long; the style is asked only then.
  if (position == 2 && line[0] == 'D' && line[1] == 'E' && line[2] == 'M' && taggedStyle() == TaggedStyle::Eric)
    position = 3;
  while (skippedBeforeText(line[position])) ++position;
  return position;
}

namespace {
size_t findByte(const char* line, size_t length, char c) {
  const void* found = std::memchr(line, c, length);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - line) : length;
}

TagSplit splitAtTag(TaggedStyle style, const char* line, size_t length) {
  switch (style) {
    case TaggedStyle::Medline:
      // "PMID- text", "AU  - text": the hyphen stands in column 5.
      if (length >= 5 && line[4] == '-') return {4, 5};
      return {findByte(line, length, ' '), findByte(line, length, ' ')};
    case TaggedStyle::Eric:
    case TaggedStyle::PsycLit: {
      size_t colon = findByte(line, length, ':');
      return {colon, colon < length ? colon + 1 : length};
    }
    case TaggedStyle::Brs:
      return {length < 2 ? length : 2, length < 2 ? length : 2};
  }
  return {0, 0};
}
}  // namespace

TagSplit splitAnyTag(TaggedStyle style, const char* line, size_t length) {
  TagSplit split = splitAtTag(style, line, length);
  // BRS/Colleague text follows blanks, hyphens or colons, mixed.
  bool brs = style == TaggedStyle::Brs;
  while (split.textStart < length &&
         (isBlank(static_cast<unsigned char>(line[split.textStart])) ||
          (brs && (line[split.textStart] == '-' || line[split.textStart] == ':'))))
    ++split.textStart;
  return split;
}
