/*
 * Ties each input and output format to the functions that read or write it and to the texts the
 * menus and command line know it by. A lookup is a plain array access by enum value, so the order
 * of the rows is part of their meaning. The checks below run at compile time and refuse a build in
 * which a row stands out of place or two Input entries share a letter. The menus' name lists are
 * generated from the same rows, so they keep the same indexes.
 */
#include "formats/format_table.h"

#include <utility>

#include "formats/readers.h"
#include "formats/writers.h"
#include "formats/full_writers.h"

// What each format's unit gives its row.
extern const ItemRules commaRules, brsRules, ericRules, medlineRules, psycLitRules;
// The rows store only the addresses of these rules, so the table can be a constant expression
// without their contents.
extern const ItemRules endnoteXmlRules;
extern const ItemRules risRules, ovidRules, wosRules;
extern const ItemRules tableRules, bibtexRules;

// The four tagged formats share readTaggedInput and differ by the rules in their rows; the formats
// with a reader of their own leave that pointer null. The extern declaration in the header gives
// this constexpr array external linkage.
constexpr InputFormatInfo inputFormatTable[inputFormatCount] = {
    {InputFormat::CommaDelimited, "Comma-delimited", "csv", readCommaDelimited, &commaRules, nullptr, true},
    {InputFormat::BrsColleague, "BRS/Colleague", "brs", readTaggedInput, &brsRules, &brsFormat, true},
    {InputFormat::Eric, "ERIC", "eric", readTaggedInput, &ericRules, &ericFormat, true},
    {InputFormat::Medline, "MEDLINE", "medline", readTaggedInput, &medlineRules, &medlineFormat, true},
    {InputFormat::PsycLit, "PsycLit", "psyclit", readTaggedInput, &psycLitRules, &psycLitFormat, true},
    {InputFormat::EndnoteXml, "EndNote XML", "endnote-xml", readEndnoteXml, &endnoteXmlRules, nullptr, false,
     "XML from EndNote"},
    // Its elements become MEDLINE's tags: the same paper makes the same item.
    {InputFormat::PubmedXml, "PubMed XML", "pubmed-xml", readPubmedXml, &medlineRules, nullptr, false,
     "NLM PubMed XML"},
    {InputFormat::Ris, "RIS", "ris", readRis, &risRules, nullptr, false},
    {InputFormat::Ovid, "Ovid", "ovid", readOvid, &ovidRules, nullptr, false},
    {InputFormat::WebOfScience, "Web of Science", "wos", readWebOfScience, &wosRules, nullptr, false},
    {InputFormat::Table, "Spreadsheet table", "table", readTable, &tableRules, nullptr, false},
    {InputFormat::Bibtex, "BibTeX", "bibtex", readBibtex, &bibtexRules, nullptr, false, "LaTeX BibTeX"},
};

// The two older writers take no conversion, so a lambda without captures fits them to the write
// pointer's signature.
constexpr OutputFormatInfo outputFormatTable[outputFormatCount] = {
    {OutputFormat::CommaDelimited, "Comma-delimited", "csv", false, nullptr,
     [](Conversion&) { writeCommaDelimited(); }},
    {OutputFormat::Medline, "MEDLINE", "medline", false, nullptr, [](Conversion&) { writeMedline(); }},
    {OutputFormat::Ris, "RIS", "ris", true, nullptr, writeRisReference},
    {OutputFormat::Bibtex, "BibTeX", "bibtex", true, nullptr, writeBibtexReference},
    {OutputFormat::Table, "Spreadsheet table", "table", true, writeTableHeader, writeTableRow},
};

namespace {
// Each row stands at the place of its format: the enums index the table.
constexpr bool inputsInPlace() {
  // A forgotten row is caught too: the array's size comes from the enum, so the last place would
  // be zero-filled and its format 0 would differ from its index.
  for (size_t i = 0; i < inputFormatCount; ++i)
    if (static_cast<size_t>(inputFormatTable[i].format) != i) return false;
  return true;
}
constexpr bool outputsInPlace() {
  for (size_t i = 0; i < outputFormatCount; ++i)
    if (static_cast<size_t>(outputFormatTable[i].format) != i) return false;
  return true;
}
static_assert(inputsInPlace(), "an input row out of its format's place");

constexpr const char* inputLabel(const InputFormatInfo& row) { return row.label ? row.label : row.name; }
// The hot letter of a label: its first character that is not a lower-case letter.
constexpr char hotLetter(const char* label) {
  while (*label >= 'a' && *label <= 'z') ++label;
  // Setting bit 0x20 makes a capital lower case, so "MEDLINE" gives 'm' and letters compare
  // without regard to case.
  return *label >= 'a' && *label <= 'z' ? *label : static_cast<char>(*label | 0x20);
}
// Each entry of the Input list is chosen by a letter of its own, Detect's "D" too.
constexpr bool hotLettersUnique() {
  // The bound is inclusive: index inputFormatCount stands for the Detect entry, which has no row.
  for (size_t i = 0; i <= inputFormatCount; ++i)
    for (size_t j = i + 1; j <= inputFormatCount; ++j) {
      char a = hotLetter(i < inputFormatCount ? inputLabel(inputFormatTable[i]) : "Detect automatically");
      char b = hotLetter(j < inputFormatCount ? inputLabel(inputFormatTable[j]) : "Detect automatically");
      if (a == b) return false;
    }
  return true;
}
// "EndNote XML" would give 'e', which ERIC has; its label "XML from EndNote" gives 'x'.
static_assert(hotLettersUnique(), "two entries of the Input list share a hot letter");
static_assert(outputsInPlace(), "an output row out of its format's place");

template <size_t... I>
constexpr std::array<const char*, inputFormatCount + 2> inputNames(std::index_sequence<I...>) {
  return {inputLabel(inputFormatTable[I])..., "Detect automatically", ""};
}
template <size_t... I>
constexpr std::array<const char*, outputFormatCount + 1> outputNames(std::index_sequence<I...>) {
  return {outputFormatTable[I].name..., ""};
}
}  // namespace

// With constinit the lists are complete before any code runs, so start-up order cannot matter.
constinit const std::array<const char*, inputFormatCount + 2> inputFormatNames =
    inputNames(std::make_index_sequence<inputFormatCount>());
constinit const std::array<const char*, outputFormatCount + 1> outputFormatNames =
    outputNames(std::make_index_sequence<outputFormatCount>());
