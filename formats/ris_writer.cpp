#include <cstring>

#include "formats/full_writers.h"

namespace {
// TY by the item's type, in ItemType order.
const char* const risTypes[] = {"JOUR", "BOOK", "CHAP", "GEN"};

void risLine(Conversion& c, const char* tag, TextView value) {
  if (value.length == 0) return;
  appendText(c, tag);
  appendText(c, "  - ");
  appendView(c, value);
  appendText(c, lineEnd);
}

void risFirst(Conversion& c, const char* tag, ItemField field) { risLine(c, tag, firstValue(c.item, field)); }

void risEach(Conversion& c, const char* tag, ItemField field) {
  for (size_t i = 0; i < valueCount(c.item, field); ++i) risLine(c, tag, valueText(c.item, itemValue(c.item, field, i)));
}
// "N1  - Read from FILE, record P": where the record was read, in a run
// over several inputs.
void risSource(Conversion& c) {
  if (!hasValue(c.item, SourceFileField)) return;
  const char* const words[] = {"N1  - Read from ", ", record ", lineEnd};
  const ItemField fields[] = {SourceFileField, SourcePositionField};
  for (int i = 0; i < 3; ++i) {
    appendText(c, words[i]);
    if (i < 2) appendView(c, firstValue(c.item, fields[i]));
  }
}
}  // namespace

void writeRisReference(Conversion& c) {
  const char* type = risTypes[static_cast<int>(c.item.type)];
  risLine(c, "TY", {type, std::strlen(type)});
  risEach(c, "AU", AuthorField);
  risEach(c, "A2", EditorField);
  risFirst(c, "TI", TitleField);
  risFirst(c, "T2", c.item.type == ItemType::Chapter ? BookTitleField : JournalField);
  risFirst(c, "J2", AbbreviationField);
  risFirst(c, "PY", YearField);
  risFirst(c, "VL", VolumeField);
  risFirst(c, "IS", IssueField);
  risFirst(c, "SP", StartPageField);
  risFirst(c, "EP", EndPageField);
  risFirst(c, "ET", EditionField);
  risEach(c, "AB", AbstractField);
  risEach(c, "KW", MeshField);
  risEach(c, "KW", KeywordField);
  risFirst(c, "DO", DoiField);
  risFirst(c, "AN", valueCount(c.item, PmidField) ? PmidField : AccessionField);
  if (valueCount(c.item, PmidField)) {
    appendText(c, "UR  - ");
    appendPubmedUrl(c);
    appendText(c, lineEnd);
  }
  risEach(c, "SN", IssnField);
  risEach(c, "SN", IsbnField);
  risEach(c, "LA", LanguageField);
  risEach(c, "AD", AffiliationField);
  risFirst(c, "PB", PublisherField);
  risFirst(c, "CY", PlaceField);
  risEach(c, "N1", NoteField);
  risSource(c);
  appendText(c, "ER  - \r\n\r\n");
}
