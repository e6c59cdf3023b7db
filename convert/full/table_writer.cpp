#include <cstring>

#include "convert/full/full_writers.h"
#include "platform/text_stream.h"

namespace {
// The Type column by the item's type, in ItemType order.
const char* const tableTypes[] = {"Journal Article", "Book", "Book Section", "Generic"};

constexpr char tableHeader[] =
    "Type,Authors,Title,Journal,Journal Abbreviation,Year,Volume,Issue,Pages,DOI,PMID,PMCID,ISSN,Language,"
    "Publication Types,Keywords,MeSH Terms,Abstract,Affiliations,URL\n";

bool needsQuotes(TextView text) {
  for (size_t i = 0; i < text.length; ++i)
    if (text.text[i] == ',' || text.text[i] == '"' || text.text[i] == '\r' || text.text[i] == '\n')
      return true;
  return false;
}

// A text inside a cell: quotes doubled when the cell is quoted.
void appendPart(TextView text, bool quoted) {
  size_t run = 0;
  for (size_t i = 0; quoted && i < text.length; ++i) {
    if (text.text[i] != '"') continue;
    append(fullOutputLine, text.text + run, i + 1 - run);
    run = i;  // the quote is written again with the next run
  }
  append(fullOutputLine, text.text + run, text.length - run);
}

void openCell(bool quoted) {
  if (quoted) appendText(fullOutputLine, "\"");
}

void closeCell(bool quoted) { appendText(fullOutputLine, quoted ? "\"," : ","); }

void cell(TextView text) {
  bool quoted = needsQuotes(text);
  openCell(quoted);
  appendPart(text, quoted);
  closeCell(quoted);
}

void firstCell(ItemField field) { cell(firstValue(field)); }

// All values of the field in one cell, joined with separator; the cell is
// quoted when any of them needs it.
void joinedCell(ItemField field, const char* separator = "; ") {
  bool quoted = false;
  for (size_t i = 0; i < valueCount(field); ++i)
    quoted = quoted || needsQuotes(valueText(itemValue(field, i)));
  openCell(quoted);
  for (size_t i = 0; i < valueCount(field); ++i) {
    if (i > 0) appendText(fullOutputLine, separator);
    appendPart(valueText(itemValue(field, i)), quoted);
  }
  closeCell(quoted);
}

// "123-130", or the start page alone.
void pagesCell() {
  TextView first = firstValue(StartPageField);
  TextView end = firstValue(EndPageField);
  bool quoted = needsQuotes(first) || needsQuotes(end);
  openCell(quoted);
  appendPart(first, quoted);
  if (end.length > 0) {
    appendText(fullOutputLine, "-");
    appendPart(end, quoted);
  }
  closeCell(quoted);
}
}  // namespace

void writeTableHeader() { outputStream.writeText(tableHeader); }

void writeTableRow() {
  const char* type = tableTypes[static_cast<int>(fullItem.type)];
  cell({type, std::strlen(type)});
  joinedCell(AuthorField);
  firstCell(TitleField);
  firstCell(fullItem.type == ItemType::Chapter ? BookTitleField : JournalField);
  firstCell(AbbreviationField);
  firstCell(YearField);
  firstCell(VolumeField);
  firstCell(IssueField);
  pagesCell();
  firstCell(DoiField);
  firstCell(PmidField);
  firstCell(PmcidField);
  joinedCell(IssnField);
  joinedCell(LanguageField);
  joinedCell(PublicationTypeField);
  joinedCell(KeywordField);
  joinedCell(MeshField);
  joinedCell(AbstractField, " ");
  joinedCell(AffiliationField);
  appendPubmedUrl(fullOutputLine);
  appendText(fullOutputLine, "\n");
}
