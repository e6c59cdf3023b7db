#pragma once
// The item: what a reference means, made of its full record (type, authors
// as lists, title, journal, year, pages, identifiers, abstract, keywords...).
// The three full outputs are written from it. The rules that turn each
// format's entries into values live with the format; this is the item's
// data and the ways to add to it.
#include <cstddef>
#include <cstdint>

#include "record/flat_buffer.h"
#include "record/full_record.h"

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
  DateField,           // the date as far as it is known, ISO 8601: "1993-10-08", "2015-05", "2019"
  ArticleNumberField,  // an article number or electronic location that is no page ("e1234", "bcr2014206944")
  DatabaseField,       // the database the record came from, as detection names it
  UrlField,            // a link to the record or its full text
  NoteField,           // what the download holds that no field takes: "Cited by: 12"
  KeyField,            // the download's own citation key (BibTeX's)
  OriginalTitleField,  // the title in the language it was published in (TT)
  InvestigatorField,   // investigators, "Surname, Given", as the authors
  ShortInvestigatorField,
  OrcidField,          // "ORCID: 0000-0002-1825-0097"
  GrantField,
  SubstanceField,
  ConflictField,        // the authors' statement of competing interests
  CopyrightField,
  ElectronicDateField,  // the date of the electronic issue, ISO 8601 like DateField
  SourceField,          // the source line as it stands: "Nat Genet. 2019 Mar;51(3):123-30."
  SourceFileField,     // the input file the record was read from, in a run over several
  SourcePositionField, // the record's position in that file, from 1
  DroppedField,  // the unused one of the full and the short author lists
  itemFieldCount
};

enum class ItemType : uint8_t { JournalArticle, Book, Chapter, Generic, Thesis, Report };

struct ItemValue {
  uint8_t field;
  bool corporate;  // a corporate author: BibTeX keeps it from being split into names
  bool derived;    // the text is in the item's text, not in the record's
  bool initials;   // "Smith JA" in the record, made "Smith, JA" when the item is finished
  size_t offset;  // a reference may be larger than 4 GiB
  size_t length;
};

struct TextView {
  const char* text;
  size_t length;
};

struct FullItem {
  const FullRecord* record;  // the record it was made of, whose text the values point into
  ItemType type;
  ByteBuffer text;  // texts made from the record: "Smith, JA", split keywords, end pages
  FlatArray<ItemValue> values;
  FlatArray<ItemValue> sorted;         // the values grouped by field, in reading order
  uint32_t start[itemFieldCount + 1];  // field f has sorted values start[f] to start[f + 1]
  // How many values each field holds, and how many of them are corporate
  // authors, kept as values are added and retagged.
  uint32_t fieldCounts[itemFieldCount];
  uint32_t corporateCounts[itemFieldCount];
  uint32_t initialsCount;  // values still in the record's "Smith JA"
};

// Building: an empty item over record, values added in reading order, then
// finished (names chosen, the specified record's source filling what the
// tags left open, the type chosen, the values grouped).
void itemStart(FullItem& item, const FullRecord& record);
// A value, blanks around it dropped; a text inside the record's text is kept
// where it stands, one from elsewhere is copied.
void addValue(FullItem& item, ItemField field, const char* text, size_t length, bool corporate = false);
// The same, but not when the field holds that text already.
void addIdentifier(FullItem& item, ItemField field, const char* text, size_t length);
// A text made of pieces is built at the end of the item's text; the value
// is added once it is complete (and dropped when it is blank).
inline size_t derivedStart(const FullItem& item) { return item.text.count; }
inline void addPiece(FullItem& item, const char* text, size_t length) { append(item.text, text, length); }
void addDerived(FullItem& item, ItemField field, size_t start);
// "123-30" is pages 123 to 130 (field and the one after it): an end page
// of no more digits than the start page ends with takes the start page's
// beginning ("1186.e1-5": 1186.e5). Only the first of several ranges.
// "Smith JA" as "Smith, JA": the initials follow the last blank. A name
// in the record's text is made so only when the item is finished and its
// list is kept (MEDLINE's names from initials nearly always give way to the
// full names).
void addInitials(FullItem& item, ItemField field, const char* text, size_t length);
void addPages(FullItem& item, ItemField field, const char* text, size_t length);
bool hasValue(const FullItem& item, ItemField field);
void itemFinish(FullItem& item);
void itemRelease(FullItem& item);

// Reading: the values of a field in reading order.
inline size_t valueCount(const FullItem& item, ItemField field) {
  return item.start[field + 1] - item.start[field];
}
inline const ItemValue& itemValue(const FullItem& item, ItemField field, size_t index) {
  return item.sorted.data[item.start[field] + index];
}
inline TextView valueText(const FullItem& item, const ItemValue& value) {
  const ByteBuffer& text = value.derived ? item.text : item.record->text;
  return {text.data + value.offset, value.length};
}
inline TextView firstValue(const FullItem& item, ItemField field) {
  return valueCount(item, field) ? valueText(item, itemValue(item, field, 0)) : TextView{"", 0};
}
