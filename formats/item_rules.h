#pragma once
// How a format's entries make the item: a table of tags, each with the
// item field it fills and the rule that takes its text apart. Each format
// unit holds its own table; the rules they share are here.
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#include <cstddef>
#include <cstdint>

#include "record/full_item.h"
#include "record/full_record.h"

using Take = void (*)(FullItem& item, ItemField field, const char* text, size_t length);

struct TagMapping {
  char tag[fullTagSize];
  ItemField field;
  Take take;
};

// Tags are compared as one 8-byte word: they are zero-padded to their size.
constexpr uint64_t tagWord(const char* tag) {
  uint64_t word = 0;
  // At run time one load of the eight bytes (the machine is little-endian,
  // as the build's shifts assume).
  if (!std::is_constant_evaluated()) return (std::memcpy(&word, tag, sizeof word), word);
  for (size_t i = 0; i < fullTagSize; ++i) word |= uint64_t{static_cast<unsigned char>(tag[i])} << (8 * i);
  return word;
}
static_assert(std::endian::native == std::endian::little);

// A format's tags in a small open-addressing table made when the program is
// built, so that a line costs one or two word compares rather than a pass
// over the mappings.
constexpr size_t tagSlotCount = 128;
constexpr size_t tagSlot(uint64_t word) { return static_cast<size_t>((word * 0x9E3779B97F4A7C15ull) >> 57); }

struct ItemRules {
  const TagMapping* mappings;
  std::array<uint8_t, tagSlotCount> slots;  // mapping index + 1; 0: empty
};

template <size_t N>
constexpr ItemRules makeItemRules(const TagMapping (&mappings)[N]) {
  static_assert(N < tagSlotCount / 2 && N < 255);
  ItemRules rules{mappings, {}};
  for (size_t m = 0; m < N; ++m) {
    size_t slot = tagSlot(tagWord(mappings[m].tag));
    while (rules.slots[slot]) slot = (slot + 1) % tagSlotCount;
    rules.slots[slot] = static_cast<uint8_t>(m + 1);
  }
  return rules;
}

// The values of record's entries by rules, added to a started item.
void addRecordValues(FullItem& item, const FullRecord& record, const ItemRules& rules);
// Makes item of record by rules, then finishes it.
void buildItem(FullItem& item, const FullRecord& record, const ItemRules& rules);

// The shared rules.
void takeAsIs(FullItem& item, ItemField field, const char* text, size_t length);
// CN: one corporate author, in the full and in the short list.
void takeCorporate(FullItem& item, ItemField field, const char* text, size_t length);
// "Smith JA" becomes "Smith, JA": the initials follow the last blank; a
// name with a comma is one already.
void takeInitials(FullItem& item, ItemField field, const char* text, size_t length);
// LID and AID: only a value marked "[doi]" is a DOI, and the mark goes.
void takeDoi(FullItem& item, ItemField field, const char* text, size_t length);
// The same, and a link ("http://eric.ed.gov/?id=EJ1227990") goes to
// UrlField; a DOI resolver's link gives the DOI too.
void takeDoiOrLink(FullItem& item, ItemField field, const char* text, size_t length);
// "1234-5678 (Electronic)": the number alone, once.
void takeFirstWord(FullItem& item, ItemField field, const char* text, size_t length);
// 1 to 12 for a text that begins with a month's English name or its
// abbreviation ("Oct", "October"), else 0.
int monthOf(const char* text, size_t length);
// "2019 Mar 12", "Spring 1987": the first four digits in a row.
void takeYear(FullItem& item, ItemField field, const char* text, size_t length);
// "20190312", "201903", "2019": 2019-03-12, 2019-03, 2019.
void takeCompactDate(FullItem& item, ItemField field, const char* text, size_t length);
// ISSNs and ISBNs as the number alone, once: "EISSN-2375-5636" is 2375-5636,
// "ISBN-978-1-59857-192-9" 9781598571929.
void takeIssn(FullItem& item, ItemField field, const char* text, size_t length);
void takeIsbn(FullItem& item, ItemField field, const char* text, size_t length);
void takePages(FullItem& item, ItemField field, const char* text, size_t length);
// Older MEDLINE downloads hold several headings in one line: "Adult ; Aged".
void takeHeadings(FullItem& item, ItemField field, const char* text, size_t length);
// ERIC, PsycLit and BRS/Colleague join words with hyphens: "Reading-Instruction".
void takeKeywordList(FullItem& item, ItemField field, const char* text, size_t length);
// "Smith,-John; Jones,-Mary-Ann; And-Others": "Smith, John", "Jones, Mary Ann".
void takeEricAuthors(FullItem& item, ItemField field, const char* text, size_t length);

// Calls each for every piece of text between separators (none: the whole).
void forEachPiece(const char* text, size_t length, const char* separator, FullItem& item, ItemField field,
                  void (*each)(FullItem& item, ItemField field, const char* piece, size_t length));
// A value with each hyphen as a blank, a hyphen beside a blank making none.
void addWithBlanks(FullItem& item, ItemField field, const char* text, size_t length);
