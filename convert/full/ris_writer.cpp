/*
 * Appends fullItem to fullOutputLine as one RIS reference, in a fixed order from TY to ER. Fields
 * that may repeat, such as authors and keywords, get a line for each value, the others a line for
 * their first value. fullItem must be built beforehand, and the caller writes out what is left in
 * the buffer.
 */
#include <cstring>

#include "convert/full/full_writers.h"

namespace {
// TY by the item's type, in ItemType order.
const char* const risTypes[] = {"JOUR", "BOOK", "CHAP", "GEN"};

void risLine(const char* tag, TextView value) {
  // firstValue gives an empty view for a field without values, so its tag is left out too.
  if (value.length == 0) return;
  appendText(fullOutputLine, tag);
  appendText(fullOutputLine, "  - ");
  appendView(value);
  appendText(fullOutputLine, lineEnd);
}

void risFirst(const char* tag, ItemField field) { risLine(tag, firstValue(field)); }

void risEach(const char* tag, ItemField field) {
  for (size_t i = 0; i < valueCount(field); ++i) risLine(tag, valueText(itemValue(field, i)));
}
}  // namespace

void writeRisReference() {
  const char* type = risTypes[static_cast<int>(fullItem.type)];
  risLine("TY", {type, std::strlen(type)});
  risEach("AU", AuthorField);
  risEach("A2", EditorField);
  risFirst("TI", TitleField);
  risFirst("T2", fullItem.type == ItemType::Chapter ? BookTitleField : JournalField);
  risFirst("J2", AbbreviationField);
  risFirst("PY", YearField);
  risFirst("VL", VolumeField);
  risFirst("IS", IssueField);
  risFirst("SP", StartPageField);
  risFirst("EP", EndPageField);
  risFirst("ET", EditionField);
  risEach("AB", AbstractField);
  risEach("KW", MeshField);
  risEach("KW", KeywordField);
  risFirst("DO", DoiField);
  risFirst("AN", valueCount(PmidField) ? PmidField : AccessionField);
  // appendPubmedUrl appends the address itself, so this line can't go through risLine.
  if (valueCount(PmidField)) {
    appendText(fullOutputLine, "UR  - ");
    appendPubmedUrl();
    appendText(fullOutputLine, lineEnd);
  }
  risEach("SN", IssnField);
  risEach("SN", IsbnField);
  risEach("LA", LanguageField);
  risEach("AD", AffiliationField);
  risFirst("PB", PublisherField);
  risFirst("CY", PlaceField);
  appendText(fullOutputLine, "ER  - \r\n\r\n");
}
