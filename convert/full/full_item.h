#pragma once
// Inside the full record: the entries as read, and the item made of them
// that the three writers share.
#include <cstddef>
#include <cstdint>

#include "convert/app_settings.h"
#include "convert/full/flat_buffer.h"

constexpr size_t fullTagSize = 8;  // tags of up to 7 characters; longer ones are kept empty

// One line of the reference with its continuation lines: the text is
// length bytes at offset in fullRecord.text.
struct FullEntry {
  char tag[fullTagSize];
  size_t offset;  // a reference may be larger than 4 GiB
  size_t length;
};

struct FullRecord {
  InputFormat format;
  ByteBuffer text;
  FlatArray<FullEntry> entries;
};

extern FullRecord fullRecord;

enum ItemField : uint8_t {
  AuthorField,       // "Surname, Given", or a corporate author as it stands
  ShortAuthorField,  // the same from initials; used when no full name is given
  EditorField,
  ShortEditorField,
  TitleField,
  BookTitleField,
  JournalField,
  AbbreviationField,
  YearField,
  VolumeField,
  IssueField,
  StartPageField,
  EndPageField,
  DoiField,
  PmidField,
  PmcidField,
  AccessionField,
  IssnField,
  IsbnField,
  LanguageField,
  PublicationTypeField,
  AbstractField,
  MeshField,
  KeywordField,
  AffiliationField,
  PublisherField,
  PlaceField,
  EditionField,
  DroppedField,  // the unused one of the full and the short author lists
  itemFieldCount
};

enum class ItemType : uint8_t { JournalArticle, Book, Chapter, Generic };

struct ItemValue {
  uint8_t field;
  bool corporate;  // a corporate author: BibTeX keeps it from being split into names
  bool derived;    // the text is in fullItem.text, not in the record's text
  size_t offset;
  size_t length;
};

struct TextView {
  const char* text;
  size_t length;
};

struct FullItem {
  ItemType type;
  ByteBuffer text;  // texts made from the record: "Smith, JA", split keywords, end pages
  FlatArray<ItemValue> values;
  FlatArray<ItemValue> sorted;         // the values grouped by field, in reading order
  uint32_t start[itemFieldCount + 1];  // field f has sorted values start[f] to start[f + 1]
};

extern FullItem fullItem;

// Makes fullItem from fullRecord and the specified record's parsed source.
void buildFullItem();

inline size_t valueCount(ItemField field) { return fullItem.start[field + 1] - fullItem.start[field]; }
inline const ItemValue& itemValue(ItemField field, size_t index) {
  return fullItem.sorted.data[fullItem.start[field] + index];
}
inline TextView valueText(const ItemValue& value) {
  const ByteBuffer& text = value.derived ? fullItem.text : fullRecord.text;
  return {text.data + value.offset, value.length};
}
inline TextView firstValue(ItemField field) {
  return valueCount(field) ? valueText(itemValue(field, 0)) : TextView{"", 0};
}
