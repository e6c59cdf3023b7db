#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/full_writers.h"
#include "platform/text_stream.h"

namespace {
// The Type column by the item's type, in ItemType order.
const char* const tableTypes[] = {"Journal Article", "Book", "Book Section", "Generic", "Thesis", "Report"};

constexpr char tableHeader[] =
    "Type,Authors,Title,Journal,Journal Abbreviation,Year,Volume,Issue,Pages,DOI,PMID,PMCID,ISSN,Language,"
    "Publication Types,Keywords,MeSH Terms,Abstract,Affiliations,URL,Date,Electronic Date,Article Number,Database,"
    "Original Title,Investigators,ORCID,Grants,Substances,Conflict of Interest,Copyright,Place,Publisher,ISBN,"
    "Source";
constexpr char sourceHeader[] = ",Input File,Input Record";

#if defined(__SSE2__)
// Where sixteen bytes hold a comma, a quote or a line end, which make a
// cell quoted: one bit a byte.
unsigned quoteMask(__m128i block) {
  auto is = [block](char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(is(','), is('"')), _mm_or_si128(is('\n'), is('\r')))));
}

unsigned quoteMask(const char* at) { return quoteMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))); }

// A text shorter than sixteen bytes, zero-padded, of two loads that meet or
// overlap: built in a register, as a block built in memory and loaded whole
// waits for its stores.
__m128i shortBlock(const char* text, size_t length) {
  if (length >= 8)
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(text)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + length - 8)));
  uint32_t head = 0, tail = 0;
  if (length >= 4) {
    std::memcpy(&head, text, 4);
    std::memcpy(&tail, text + length - 4, 4);
  } else if (length > 0) {
    auto byte = [text](size_t at) { return uint32_t{static_cast<unsigned char>(text[at])}; };
    head = byte(0) | byte(length / 2) << 8 | byte(length - 1) << 16;
  }
  return _mm_set_epi32(0, 0, static_cast<int>(tail), static_cast<int>(head));
}

// Sixteen bytes a step, the last step overlapping the one before it.
bool needsQuotes(TextView text) {
  if (text.length < 16) return quoteMask(shortBlock(text.text, text.length)) != 0;
  for (size_t at = 0; at + 16 <= text.length; at += 16)
    if (quoteMask(text.text + at)) return true;
  return quoteMask(text.text + text.length - 16) != 0;
}
#else
bool holds(TextView text, char c) { return std::memchr(text.text, c, text.length) != nullptr; }

bool needsQuotes(TextView text) {
  // A short text costs less looked at byte by byte than in four passes.
  if (text.length <= 16) {
    for (size_t i = 0; i < text.length; ++i)
      if (text.text[i] == ',' || text.text[i] == '"' || text.text[i] == '\n' || text.text[i] == '\r') return true;
    return false;
  }
  return holds(text, ',') || holds(text, '"') || holds(text, '\n') || holds(text, '\r');
}
#endif

// A text inside a cell: quotes doubled when the cell is quoted. Each
// quote ends one run and starts the next, so it is written twice.
void appendPart(Conversion& c, TextView text, bool quoted) {
  const char* run = text.text;
  const char* end = text.text + text.length;
  const char* from = run;
  for (const char* quote; quoted && (quote = static_cast<const char*>(std::memchr(from, '"', end - from)));) {
    appendView(c, {run, static_cast<size_t>(quote + 1 - run)});
    run = quote;
    from = quote + 1;
  }
  appendView(c, {run, static_cast<size_t>(end - run)});
}

// Each cell but the first follows a comma.
void openCell(Conversion& c, bool quoted) { appendText(c, quoted ? ",\"" : ","); }

void closeCell(Conversion& c, bool quoted) {
  if (quoted) appendText(c, "\"");
}

// An empty cell, most of a row's, is its comma alone.
void emptyCell(Conversion& c) { appendOutput(c, ",", 1); }

void cell(Conversion& c, TextView text) {
  if (text.length == 0) return emptyCell(c);
  bool quoted = needsQuotes(text);
  openCell(c, quoted);
  appendPart(c, text, quoted);
  closeCell(c, quoted);
}

void firstCell(Conversion& c, ItemField field) { cell(c, firstValue(c.item, field)); }

bool anyNeedsQuotes(const Conversion& c, ItemField field) {
  for (size_t i = 0; i < valueCount(c.item, field); ++i)
    if (needsQuotes(valueText(c.item, itemValue(c.item, field, i)))) return true;
  return false;
}

// All values of the field in one cell, joined with separator; the cell is
// quoted when any of them needs it.
// The separators with their lengths: the cell is out of line, where a
// measured one would be measured at each value.
constexpr TextView listSeparator{"; ", 2};
constexpr TextView blankSeparator{" ", 1};

void joinedCell(Conversion& c, ItemField field, TextView separator = listSeparator) {
  if (valueCount(c.item, field) == 0) return emptyCell(c);
  bool quoted = anyNeedsQuotes(c, field);
  openCell(c, quoted);
  for (size_t i = 0; i < valueCount(c.item, field); ++i) {
    if (i > 0) appendOutput(c, separator.text, separator.length);
    appendPart(c, valueText(c.item, itemValue(c.item, field, i)), quoted);
  }
  closeCell(c, quoted);
}

// The PubMed address of the PMID, then the item's links: quoted, its quotes
// doubled, when the PMID (as its own cell is) or a link needs it.
void urlCell(Conversion& c) {
  TextView pmid = firstValue(c.item, PmidField);
  bool quoted = needsQuotes(pmid) || anyNeedsQuotes(c, UrlField);
  openCell(c, quoted);
  if (pmid.length > 0) {
    appendText(c, pubmedAddress);
    appendPart(c, pmid, quoted);
    appendText(c, "/");
  }
  for (size_t i = 0; i < valueCount(c.item, UrlField); ++i) {
    if (i > 0 || pmid.length > 0) appendText(c, "; ");
    appendPart(c, valueText(c.item, itemValue(c.item, UrlField, i)), quoted);
  }
  closeCell(c, quoted);
}

// "123-130", or the start page alone.
void pagesCell(Conversion& c) {
  TextView first = firstValue(c.item, StartPageField);
  TextView end = firstValue(c.item, EndPageField);
  bool quoted = needsQuotes(first) || needsQuotes(end);
  openCell(c, quoted);
  appendPart(c, first, quoted);
  if (end.length > 0) {
    appendText(c, "-");
    appendPart(c, end, quoted);
  }
  closeCell(c, quoted);
}
}  // namespace

void writeTableHeader(Conversion& c) {
  outputStream.writeText(tableHeader);
  if (c.sources) outputStream.writeText(sourceHeader);
  outputStream.writeText("\n");
}

void writeTableRow(Conversion& c) {
  // No type's name needs quotes.
  appendText(c, tableTypes[static_cast<int>(c.item.type)]);
  joinedCell(c, AuthorField);
  joinedCell(c, TitleField, blankSeparator);
  firstCell(c, c.item.type == ItemType::Chapter ? BookTitleField : JournalField);
  firstCell(c, AbbreviationField);
  firstCell(c, YearField);
  firstCell(c, VolumeField);
  firstCell(c, IssueField);
  pagesCell(c);
  firstCell(c, DoiField);
  firstCell(c, PmidField);
  firstCell(c, PmcidField);
  joinedCell(c, IssnField);
  joinedCell(c, LanguageField);
  joinedCell(c, PublicationTypeField);
  joinedCell(c, KeywordField);
  joinedCell(c, MeshField);
  joinedCell(c, AbstractField, blankSeparator);
  joinedCell(c, AffiliationField);
  urlCell(c);
  firstCell(c, DateField);
  firstCell(c, ElectronicDateField);
  firstCell(c, ArticleNumberField);
  firstCell(c, DatabaseField);
  firstCell(c, OriginalTitleField);
  joinedCell(c, InvestigatorField);
  joinedCell(c, OrcidField);
  joinedCell(c, GrantField);
  joinedCell(c, SubstanceField);
  joinedCell(c, ConflictField, blankSeparator);
  joinedCell(c, CopyrightField, blankSeparator);
  firstCell(c, PlaceField);
  firstCell(c, PublisherField);
  joinedCell(c, IsbnField);
  joinedCell(c, SourceField, blankSeparator);
  if (c.sources) {
    firstCell(c, SourceFileField);
    firstCell(c, SourcePositionField);
  }
  appendText(c, lineEnd);
}
