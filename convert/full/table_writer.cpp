#include <cstring>

#include "convert/full/full_writers.h"
#include "platform/text_stream.h"

namespace {
// The Type column by the item's type, in ItemType order.
const char* const tableTypes[] = {"Journal Article", "Book", "Book Section", "Generic"};

constexpr char tableHeader[] =
    "Type,Authors,Title,Journal,Journal Abbreviation,Year,Volume,Issue,Pages,DOI,PMID,PMCID,ISSN,Language,"
    "Publication Types,Keywords,MeSH Terms,Abstract,Affiliations,URL\n";

bool holds(TextView text, char c) { return std::memchr(text.text, c, text.length) != nullptr; }

bool needsQuotes(TextView text) {
  return holds(text, ',') || holds(text, '"') || holds(text, '\n') || holds(text, '\r');
}

// A text inside a cell: quotes doubled when the cell is quoted. Each
// quote ends one run and starts the next, so it is written twice.
void appendPart(TextView text, bool quoted) {
  const char* run = text.text;
  const char* end = text.text + text.length;
  const char* from = run;
  for (const char* quote; quoted && (quote = static_cast<const char*>(std::memchr(from, '"', end - from)));) {
    appendView({run, static_cast<size_t>(quote + 1 - run)});
    run = quote;
    from = quote + 1;
  }
  appendView({run, static_cast<size_t>(end - run)});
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
  appendPubmedUrl();
  appendText(fullOutputLine, lineEnd);
}
