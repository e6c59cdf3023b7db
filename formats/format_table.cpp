#include "formats/format_table.h"

#include <utility>

#include "formats/readers.h"
#include "formats/writers.h"
#include "formats/full_writers.h"

// What each format's unit gives its row.
extern const ItemRules commaRules, brsRules, ericRules, medlineRules, psycLitRules;
extern const ItemRules endnoteXmlRules;
extern const ItemRules risRules, ovidRules, wosRules;

constexpr InputFormatInfo inputFormatTable[inputFormatCount] = {
    {InputFormat::CommaDelimited, "Comma-delimited", "csv", readCommaDelimited, &commaRules, nullptr, true},
    {InputFormat::BrsColleague, "BRS/Colleague", "brs", readTaggedInput, &brsRules, &brsFormat, true},
    {InputFormat::Eric, "ERIC", "eric", readTaggedInput, &ericRules, &ericFormat, true},
    {InputFormat::Medline, "MEDLINE", "medline", readTaggedInput, &medlineRules, &medlineFormat, true},
    {InputFormat::PsycLit, "PsycLit", "psyclit", readTaggedInput, &psycLitRules, &psycLitFormat, true},
    {InputFormat::EndnoteXml, "EndNote XML", "endnote-xml", readEndnoteXml, &endnoteXmlRules, nullptr, false},
    // Its elements become MEDLINE's tags: the same paper makes the same item.
    {InputFormat::PubmedXml, "PubMed XML", "pubmed-xml", readPubmedXml, &medlineRules, nullptr, false},
    {InputFormat::Ris, "RIS", "ris", readRis, &risRules, nullptr, false},
    {InputFormat::Ovid, "Ovid", "ovid", readOvid, &ovidRules, nullptr, false},
    {InputFormat::WebOfScience, "Web of Science", "wos", readWebOfScience, &wosRules, nullptr, false},
};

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
static_assert(outputsInPlace(), "an output row out of its format's place");

template <size_t... I>
constexpr std::array<const char*, inputFormatCount + 2> inputNames(std::index_sequence<I...>) {
  return {inputFormatTable[I].name..., "Detect automatically", ""};
}
template <size_t... I>
constexpr std::array<const char*, outputFormatCount + 1> outputNames(std::index_sequence<I...>) {
  return {outputFormatTable[I].name..., ""};
}
}  // namespace

constinit const std::array<const char*, inputFormatCount + 2> inputFormatNames =
    inputNames(std::make_index_sequence<inputFormatCount>());
constinit const std::array<const char*, outputFormatCount + 1> outputFormatNames =
    outputNames(std::make_index_sequence<outputFormatCount>());
