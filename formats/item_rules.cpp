#include "formats/item_rules.h"

#include <cstring>

#include "platform/byte_scan.h"
#include "record/char_class.h"

namespace {
const TagMapping* findMapping(const ItemRules& rules, const char* tag) {
  uint64_t word = tagWord(tag);
  for (size_t slot = tagSlot(word); rules.slots[slot]; slot = (slot + 1) % tagSlotCount) {
    const TagMapping& mapping = rules.mappings[rules.slots[slot] - 1];
    if (tagWord(mapping.tag) == word) return &mapping;
  }
  return nullptr;
}
}  // namespace

void buildItem(FullItem& item, const FullRecord& record, const ItemRules& rules) {
  itemStart(item, record);
  for (size_t i = 0; i < record.entries.count; ++i) {
    const FullEntry& entry = record.entries.data[i];
    if (const TagMapping* mapping = findMapping(rules, entry.tag))
      mapping->take(item, mapping->field, record.text.data + entry.offset, entry.length);
  }
  itemFinish(item);
}

void takeAsIs(FullItem& item, ItemField field, const char* text, size_t length) {
  addValue(item, field, text, length);
}

void takeCorporate(FullItem& item, ItemField field, const char* text, size_t length) {
  addValue(item, field, text, length, true);
  addValue(item, static_cast<ItemField>(field + 1), text, length, true);
}

void takeInitials(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t blank = length;
  while (blank > 0 && text[blank - 1] != ' ') --blank;
  if (blank <= 1) return addValue(item, field, text, length);
  size_t start = derivedStart(item);
  addPiece(item, text, blank - 1);
  addPiece(item, ", ", 2);
  addPiece(item, text + blank, length - blank);
  addDerived(item, field, start);
}

void takeDoi(FullItem& item, ItemField field, const char* text, size_t length) {
  constexpr char mark[] = "[doi]";
  constexpr size_t markLength = sizeof mark - 1;
  if (length > markLength && std::memcmp(text + length - markLength, mark, markLength) == 0)
    addIdentifier(item, field, text, length - markLength);
}

void takeFirstWord(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t end = 0;
  while (end < length && !isBlank(static_cast<unsigned char>(text[end]))) ++end;
  addIdentifier(item, field, text, end);
}

void takeYear(FullItem& item, ItemField field, const char* text, size_t length) {
  for (size_t i = 0; i + 4 <= length; ++i) {
    size_t digits = 0;
    while (digits < 4 && isDigit(static_cast<unsigned char>(text[i + digits]))) ++digits;
    if (digits == 4) return addValue(item, field, text + i, 4);
    i += digits;
  }
}

void takePages(FullItem& item, ItemField field, const char* text, size_t length) {
  addPages(item, field, text, length);
}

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
    if (c == ' ' && item.text.count > start && item.text.data[item.text.count - 1] == ' ') continue;
    addPiece(item, &c, 1);
  }
  addDerived(item, field, start);
}

void takeEricAuthors(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";", item, field, [](FullItem& into, ItemField to, const char* piece, size_t pieceLength) {
    while (pieceLength > 0 && *piece == ' ') ++piece, --pieceLength;
    if (pieceLength >= 10 && std::memcmp(piece, "And", 3) == 0 && std::memcmp(piece + 4, "Others", 6) == 0)
      return;
    addWithBlanks(into, to, piece, pieceLength);
  });
}

void takeHeadings(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";", item, field, takeAsIs);
}

void takeKeywordList(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";", item, field, addWithBlanks);
}
