#include <cstring>

#include "formats/full_writers.h"
#include "record/char_class.h"

namespace {
// TY by the item's type, in ItemType order.
const char* const risTypes[] = {"JOUR", "BOOK", "CHAP", "GEN", "THES", "RPRT"};

// A value's line after one of its line ends that would read as a tag line
// ("ER  - " in a table's cell) is written after a blank: it continues the
// value and ends no reference.
bool readsAsTag(const char* line, const char* end) {
  auto at = [line](size_t i) { return static_cast<unsigned char>(line[i]); };
  return end - line >= 3 && isCapital(at(0)) && (isCapital(at(1)) || isDigit(at(1))) && line[2] == ' ';
}

void risView(Conversion& c, TextView value) {
  if (!c.textLineEnds) return appendOutput(c, value.text, value.length);
  appendWithLineEnds(c, value, readsAsTag);
}

// Every tag has two characters.
void risStart(Conversion& c, const char* tag) {
  const char start[] = {tag[0], tag[1], ' ', ' ', '-', ' '};
  appendOutput(c, start, sizeof start);
}

void risLine(Conversion& c, const char* tag, TextView value) {
  if (value.length == 0) return;
  // Nearly every line fits the room and has no line ends to store: it goes
  // in with one look at the room.
  if (!c.textLineEnds && value.length + 8 <= static_cast<size_t>(c.outputEnd - c.outputAt)) {
    const char start[] = {tag[0], tag[1], ' ', ' ', '-', ' '};
    std::memcpy(c.outputAt, start, sizeof start);
    std::memcpy(c.outputAt + sizeof start, value.text, value.length);
    std::memcpy(c.outputAt + sizeof start + value.length, lineEnd, 2);
    c.outputAt += value.length + 8;
    return;
  }
  risStart(c, tag);
  risView(c, value);
  appendText(c, lineEnd);
}

void risFirst(Conversion& c, const char* tag, ItemField field) { risLine(c, tag, firstValue(c.item, field)); }

void risEach(Conversion& c, const char* tag, ItemField field) {
  for (size_t i = 0; i < valueCount(c.item, field); ++i) risLine(c, tag, valueText(c.item, itemValue(c.item, field, i)));
}

// Every value of the field on one line, joined with separator.
void risJoined(Conversion& c, const char* tag, ItemField field, const char* separator) {
  for (size_t i = 0; i < valueCount(c.item, field); ++i) {
    if (i == 0) risStart(c, tag);
    if (i > 0) appendText(c, separator);
    risView(c, valueText(c.item, itemValue(c.item, field, i)));
  }
  if (valueCount(c.item, field)) appendText(c, lineEnd);
}

// A note for each value that RIS has no tag of its own for: "N1  - Grant: ...".
void risNotes(Conversion& c, const char* label, ItemField field) {
  for (size_t i = 0; i < valueCount(c.item, field); ++i) {
    risStart(c, "N1");
    appendText(c, label);
    risView(c, valueText(c.item, itemValue(c.item, field, i)));
    appendText(c, lineEnd);
  }
}

// "1993-10-08" as RIS writes a date: "1993/10/08/"; "2015-05": "2015/05//".
// A year alone is the PY line's.
void risDate(Conversion& c, const char* tag, ItemField field) {
  TextView date = firstValue(c.item, field);
  if (date.length < 7) return;
  risStart(c, tag);
  risView(c, {date.text, 4});
  for (size_t part = 5; part <= 8; part += 3) {
    appendText(c, "/");
    if (date.length >= part + 2) risView(c, {date.text + part, 2});
  }
  appendText(c, "/");
  appendText(c, lineEnd);
}

// "N1  - Read from FILE, record P": where the record was read, in a run
// over several inputs.
void risSource(Conversion& c) {
  if (!hasValue(c.item, SourceFileField)) return;
  risStart(c, "N1");
  const char* const words[] = {"Read from ", ", record ", lineEnd};
  const ItemField fields[] = {SourceFileField, SourcePositionField};
  for (int i = 0; i < 3; ++i) {
    appendText(c, words[i]);
    if (i < 2) risView(c, firstValue(c.item, fields[i]));
  }
}
}  // namespace

void writeRisReference(Conversion& c) {
  const char* type = risTypes[static_cast<int>(c.item.type)];
  risLine(c, "TY", {type, std::strlen(type)});
  risEach(c, "AU", AuthorField);
  risEach(c, "A2", EditorField);
  risEach(c, "A4", InvestigatorField);
  risJoined(c, "TI", TitleField, " ");
  risFirst(c, "TT", OriginalTitleField);
  risFirst(c, "T2", c.item.type == ItemType::Chapter ? BookTitleField : JournalField);
  risFirst(c, "J2", AbbreviationField);
  risFirst(c, "PY", YearField);
  risDate(c, "DA", DateField);
  risFirst(c, "VL", VolumeField);
  risFirst(c, "IS", IssueField);
  risFirst(c, "SP", StartPageField);
  risFirst(c, "EP", EndPageField);
  risFirst(c, "C7", ArticleNumberField);
  risFirst(c, "ET", EditionField);
  // A journal article's edition is the date of its electronic issue.
  if (c.item.type == ItemType::JournalArticle && !valueCount(c.item, EditionField))
    risDate(c, "ET", ElectronicDateField);
  risEach(c, "AB", AbstractField);
  risEach(c, "KW", MeshField);
  risEach(c, "KW", KeywordField);
  risFirst(c, "DO", DoiField);
  risFirst(c, "AN", valueCount(c.item, PmidField) ? PmidField : AccessionField);
  if (valueCount(c.item, PmidField)) {
    risStart(c, "UR");
    appendPubmedUrl(c);
    appendText(c, lineEnd);
  }
  risEach(c, "UR", UrlField);
  risFirst(c, "DB", DatabaseField);
  risFirst(c, "C2", PmcidField);
  risEach(c, "SN", IssnField);
  risEach(c, "SN", IsbnField);
  risEach(c, "LA", LanguageField);
  risJoined(c, "M3", PublicationTypeField, "; ");
  risEach(c, "AD", AffiliationField);
  risFirst(c, "PB", PublisherField);
  risFirst(c, "CY", PlaceField);
  risEach(c, "N1", NoteField);
  risNotes(c, "", OrcidField);
  risNotes(c, "Grant: ", GrantField);
  risNotes(c, "Substance: ", SubstanceField);
  risNotes(c, "Conflict of interest: ", ConflictField);
  risNotes(c, "Copyright: ", CopyrightField);
  risNotes(c, "Source: ", SourceField);
  risSource(c);
  appendText(c, "ER  - \r\n\r\n");
}
