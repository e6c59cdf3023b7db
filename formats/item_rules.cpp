/*
 * Turns the tagged entries of a full record into the values of an item. buildItem starts the item,
 * passes the entries in record order to the rules their tags select, and finishes it; an entry
 * whose tag has no mapping adds nothing. A rule hands on a slice of the entry's text or builds a
 * new text in the item. Building has a fixed order: derivedStart marks the beginning, addPiece
 * appends, and addDerived makes a value of what was added since the mark.
 */
#include "formats/item_rules.h"

#include <cstring>

#include "platform/byte_scan.h"
#include "record/char_class.h"

namespace {
// Probes from the tag's hash slot, wrapping at the end, until the tag or an empty slot turns up.
// makeItemRules fills fewer than half the slots, so an empty one is always reached. If a tag is
// mapped twice, the earlier mapping is found.
const TagMapping* findMapping(const ItemRules& rules, const char* tag) {
  uint64_t word = tagWord(tag);
  for (size_t slot = tagSlot(word); rules.slots[slot]; slot = (slot + 1) % tagSlotCount) {
    // Slots hold the index plus one, as 0 marks an empty slot.
    const TagMapping& mapping = rules.mappings[rules.slots[slot] - 1];
    if (tagWord(mapping.tag) == word) return &mapping;
  }
  return nullptr;
}
}  // namespace

void addRecordValues(FullItem& item, const FullRecord& record, const ItemRules& rules) {
  for (size_t i = 0; i < record.entries.count; ++i) {
    const FullEntry& entry = record.entries.data[i];
    if (const TagMapping* mapping = findMapping(rules, entry.tag))
      mapping->take(item, mapping->field, record.text.data + entry.offset, entry.length);
  }
}

void buildItem(FullItem& item, const FullRecord& record, const ItemRules& rules) {
  itemStart(item, record);
  addRecordValues(item, record, rules);
  itemFinish(item);
}

void takeAsIs(FullItem& item, ItemField field, const char* text, size_t length) {
  addValue(item, field, text, length);
}

// Relies on the enum order: the short list's field must directly follow the full list's in
// ItemField.
void takeCorporate(FullItem& item, ItemField field, const char* text, size_t length) {
  addValue(item, field, text, length, true);
  addValue(item, static_cast<ItemField>(field + 1), text, length, true);
}

void takeInitials(FullItem& item, ItemField field, const char* text, size_t length) {
  // An ERIC record's author line holds the full name: "van Groen, Maaike M.".
  if (std::memchr(text, ',', length)) return addValue(item, field, text, length);
  size_t blank = length;
  while (blank > 0 && text[blank - 1] != ' ') --blank;
  // Here blank is the index just after the last blank: 6 for "Smith JA". At 0 there is no blank,
  // and at 1 only a leading one, so no surname precedes the initials and the text stays as it is.
  if (blank <= 1) return addValue(item, field, text, length);
  addInitials(item, field, text, length);
}

void takeDoi(FullItem& item, ItemField field, const char* text, size_t length) {
  constexpr char mark[] = "[doi]";
  constexpr size_t markLength = sizeof mark - 1;
  // A text without the mark is dropped, and so is a bare "[doi]", which leaves no number.
  if (length > markLength && std::memcmp(text + length - markLength, mark, markLength) == 0)
    addIdentifier(item, field, text, length - markLength);
}

void takeDoiOrLink(FullItem& item, ItemField field, const char* text, size_t length) {
  // The length test comes first so that text[4] and text[5] can be read.
  if (length > 8 && std::memcmp(text, "http", 4) == 0 && (text[4] == ':' || (text[4] == 's' && text[5] == ':'))) {
    constexpr char resolver[] = "doi.org/";
    const char* end = text + length;
    // A resolver's link makes two values: what follows "doi.org/" goes to field, and the whole
    // link still goes to UrlField.
    if (const char* at = findBytes(text, end, resolver, sizeof resolver - 1))
      addIdentifier(item, field, at + sizeof resolver - 1, static_cast<size_t>(end - at) - (sizeof resolver - 1));
    return addIdentifier(item, UrlField, text, length);
  }
  takeDoi(item, field, text, length);
}

// The word ends at the first blank, so a leading blank would leave it empty; takeIssn strips such
// blanks beforehand.
void takeFirstWord(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t end = 0;
  while (end < length && !isBlank(static_cast<unsigned char>(text[end]))) ++end;
  addIdentifier(item, field, text, end);
}

namespace {
// "ISSN - EISSN-2375-5636": a four-letter tag with a blank before its
// hyphen leaves the hyphen before the text, and ERIC names the number's
// kind before it ("ISBN 978-3-86680-192-9" in PubMed's).
void skipNumberMarks(const char*& text, size_t& length, const char* const* kinds) {
  while (length > 0 && (isBlank(static_cast<unsigned char>(*text)) || *text == '-')) ++text, --length;
  // At most one kind is removed, and the caller's text and length move with it: "-
  // EISSN-2375-5636" loses "- ", then "EISSN-", and 2375-5636 remains.
  for (; *kinds; ++kinds) {
    if (length == 0 || *text != **kinds) continue;
    size_t kindLength = std::strlen(*kinds);
    if (length >= kindLength && std::memcmp(text, *kinds, kindLength) == 0) {
      text += kindLength;
      length -= kindLength;
      return;
    }
  }
}
}  // namespace

void takeIssn(FullItem& item, ItemField field, const char* text, size_t length) {
  static const char* const kinds[] = {"EISSN-", "ISSN-", "ISSN ", nullptr};
  skipNumberMarks(text, length, kinds);
  takeFirstWord(item, field, text, length);
}

void takeIsbn(FullItem& item, ItemField field, const char* text, size_t length) {
  static const char* const kinds[] = {"ISBN-", "ISBN ", nullptr};
  skipNumberMarks(text, length, kinds);
  // Holds the number without hyphens, up to the first blank and at most 32 characters:
  // "978-3-86680-192-9" becomes 9783866801929. It has no terminator, so count goes with it.
  char number[32];
  size_t count = 0;
  for (size_t i = 0; i < length && count < sizeof number && !isBlank(static_cast<unsigned char>(text[i])); ++i)
    if (text[i] != '-') number[count++] = text[i];
  addIdentifier(item, field, number, count);
}

namespace {
// Where the first four digits in a row begin; length when there are none.
size_t yearAt(const char* text, size_t length) {
  for (size_t i = 0; i + 4 <= length; ++i) {
    size_t digits = 0;
    while (digits < 4 && isDigit(static_cast<unsigned char>(text[i + digits]))) ++digits;
    if (digits == 4) return i;
    // Skips a run that was too short; the loop's own step then passes the character that ended it.
    // In "12 Mar 2019" the search goes from 0 to 3.
    i += digits;
  }
  return length;
}

}  // namespace

// Compares three letters, lower-cased, at every third offset, so a match across two names does not
// count. "October" matches at offset 27, which gives 10.
int monthOf(const char* text, size_t length) {
  static const char names[] = "janfebmaraprmayjunjulaugsepoctnovdec";
  if (length < 3) return 0;
  char lower[3];
  for (size_t i = 0; i < 3; ++i) lower[i] = static_cast<char>(text[i] | 0x20);
  for (int month = 0; month < 12; ++month)
    if (std::memcmp(names + 3 * month, lower, 3) == 0) return month + 1;
  return 0;
}

void takeYear(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t at = yearAt(text, length);
  // Without four digits in a row yearAt returns length, and no value is added.
  if (at < length) addValue(item, field, text + at, 4);
}

void takeCompactDate(FullItem& item, ItemField field, const char* text, size_t length) {
  while (length > 0 && isBlank(static_cast<unsigned char>(*text))) ++text, --length;
  size_t digits = 0;
  while (digits < length && isDigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // Other digit counts are refused before derivedStart, so no partial text is begun.
  if (digits != 4 && digits != 6 && digits != 8) return;
  size_t start = derivedStart(item);
  // Takes four digits, then two at a time: "20190312" gives 2019 at 0, "-03" at 4 and "-12" at 6.
  for (size_t i = 0; i < digits; i += i == 0 ? 4 : 2) {
    if (i > 0) addPiece(item, "-", 1);
    addPiece(item, text + i, i == 0 ? 4 : 2);
  }
  addDerived(item, field, start);
}

void takePages(FullItem& item, ItemField field, const char* text, size_t length) {
  addPages(item, field, text, length);
}

// Pieces go out untrimmed and may be empty: "Adult ; Aged" split at ";" gives "Adult " and "
// Aged", and a separator at the end is followed by an empty piece. An empty separator passes the
// whole text once.
void forEachPiece(const char* text, size_t length, const char* separator, FullItem& item, ItemField field,
                  void (*each)(FullItem& item, ItemField field, const char* piece, size_t length)) {
  size_t separatorLength = std::strlen(separator);
  size_t pieceStart = 0;
  while (separatorLength > 0) {
    const char* found = findBytes(text + pieceStart, text + length, separator, separatorLength);
    if (!found) break;
    size_t at = static_cast<size_t>(found - text);
    each(item, field, text + pieceStart, at - pieceStart);
    pieceStart = at + separatorLength;
  }
  each(item, field, text + pieceStart, length - pieceStart);
}

void addWithBlanks(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t start = derivedStart(item);
  for (size_t i = 0; i < length; ++i) {
    char c = text[i] == '-' ? ' ' : text[i];
    // Looks at the last character built so far, so "Jones, -Mary" gets a single blank. The test
    // against start keeps text from before this value out of the comparison.
    if (c == ' ' && item.text.count > start && item.text.data[item.text.count - 1] == ' ') continue;
    addPiece(item, &c, 1);
  }
  addDerived(item, field, start);
}

void takeEricAuthors(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";", item, field, [](FullItem& into, ItemField to, const char* piece, size_t pieceLength) {
    while (pieceLength > 0 && *piece == ' ') ++piece, --pieceLength;
    // The character after "And" is not compared, so "And-Others" and "And Others" are both left
    // out; the return skips this piece alone.
    if (pieceLength >= 10 && std::memcmp(piece, "And", 3) == 0 && std::memcmp(piece + 4, "Others", 6) == 0)
      return;
    addWithBlanks(into, to, piece, pieceLength);
  });
}

void takeHeadings(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";", item, field, takeAsIs);
}

// Splits before replacing hyphens, so each keyword is built as a value of its own.
void takeKeywordList(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";", item, field, addWithBlanks);
}
