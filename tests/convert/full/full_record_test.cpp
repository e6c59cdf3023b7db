/*
 * Checks the full-record writers by converting one small PubMed download to RIS, BibTeX and the
 * table and comparing the complete output, byte for byte. convertFull carries the text through
 * real temporary files and the engine's shared input and output streams, in the order the writers
 * need: open, begin, feed, end, close. Since the expected texts are whole files, a change in field
 * order, spacing or line ends fails the test.
 */
#include "convert/full/full_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "convert/full/full_item.h"
#include "convert/record.h"
#include "platform/text_stream.h"
#include "tests/convert/engine_fixture.h"
#include "tests/convert/full/full_feed.h"

namespace {
using FullOutput = EngineTest;

// Converts a tagged download; with existing, the output already holds it
// and the run appends.
std::string convertFull(InputFormat input, OutputFormat output, const std::string& download,
                        const std::string* existing = nullptr) {
  // The file names are fixed and the streams shared, so conversions must run one after another,
  // each closing its streams and removing its files before the next.
  std::string in = temporaryPath("full_in");
  std::string out = temporaryPath("full_out");
  writeFile(in, download);
  // Written even when there is nothing to append to, so that both ways of opening the output find
  // a file.
  writeFile(out, existing ? *existing : "");
  openStream(inputStream, in.c_str(), OpenMode::ReadExisting);
  openStream(outputStream, out.c_str(), existing ? OpenMode::WriteAppend : OpenMode::WriteCreateOrEmpty);
  // An existing but empty text counts as nothing there: the append flag needs both the pointer and
  // some content.
  beginFullOutput(output, existing && !existing->empty());
  feedTaggedDownload(input, output);
  // Comes before the closes, while the output stream can still take whatever ends the output.
  endFullOutput();
  inputStream.close();
  outputStream.close();
  // Asked after the close, so the check covers the whole life of the stream. An EXPECT does not
  // leave the function, so the files are removed after a failure too.
  EXPECT_TRUE(streamGood(outputStream));
  std::string result = readFile(out);
  std::remove(in.c_str());
  std::remove(out.c_str());
  return result;
}

// Lines joined with CR LF, as the text-mode stream stores them.
std::string crlf(const std::string& text) {
  // Turns "a\n" into "a\r\n". The text given must have bare line feeds, because a carriage return
  // already there would be doubled.
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// The first reference is rich: wrapped title and abstract, full and short author names, a group
// author, the DOI under both LID and AID, and one ISSN given twice. The second has no journal,
// date or page lines, so those values must come from its SO line. It also ends without a blank
// line, so the end of the input has to finish it.
const char pubmedDownload[] =
    "PMID- 31000001\n"
    "OWN - NLM\n"
    "TI  - Genome-wide association of 50% & more:\n"
    "      a study.\n"
    "PG  - 123-30\n"
    "LID - 10.1000/xyz.123 [doi]\n"
    "LID - S0000-0000(19)00001-1 [pii]\n"
    "AB  - First part of the abstract\n"
    "      and its second line.\n"
    "FAU - Lawrenson, Kate\n"
    "AU  - Lawrenson K\n"
    "AD  - Dept A, Univ X.\n"
    "FAU - M\xC3\xBCller, J\xC3\xB6rg\n"
    "AU  - Muller J\n"
    "AD  - Dept B, Univ Y.\n"
    "CN  - Ovarian Cancer Consortium\n"
    "LA  - eng\n"
    "PT  - Journal Article\n"
    "PT  - Research Support, N.I.H., Extramural\n"
    "DP  - 2019 Mar 12\n"
    "TA  - Nat Genet\n"
    "JT  - Nature genetics\n"
    "VI  - 51\n"
    "IP  - 3\n"
    "IS  - 1061-4036 (Print)\n"
    "IS  - 1546-1718 (Electronic)\n"
    "IS  - 1061-4036 (Linking)\n"
    "MH  - Female\n"
    "MH  - *Genome-Wide Association Study/methods\n"
    "OT  - ovarian cancer\n"
    "OT  - GWAS\n"
    "AID - 10.1000/xyz.123 [doi]\n"
    "PMC - PMC6500001\n"
    "SO  - Nat Genet. 2019 Mar;51(3):123-30. doi: 10.1000/xyz.123.\n"
    "\n"
    "PMID- 31000002\n"
    "TI  - Effects of \"heat\", cold on enzymes.\n"
    "AU  - Smith JA\n"
    "AU  - van der Berg P\n"
    "SO  - J Biol Chem 1990 Apr 5;265(12):1234-9\n";

// Some results are worked out, not copied. Page "123-30" becomes 123 to 130 and "1234-9" becomes
// 1234 to 1239, the short end page borrowing the leading digits of the first. "Smith JA" gains a
// comma, while "Lawrenson, Kate" from FAU is used in place of "Lawrenson K". The repeated ISSN
// 1061-4036 appears once.
TEST_F(FullOutput, PubMedReferencesByteForByte) {
  // The formats differ in more than layout. BibTeX builds its key from surname, year and a title
  // word (smith1990effects), escapes % and &, braces the group author and keeps a single ISSN. The
  // table quotes a value holding a comma or a quote, doubles the quotes inside, and leaves a
  // missing value as an empty column so that later columns stay in place.
  struct Case {
    OutputFormat format;
    const char* expected;
  } cases[] = {
      {OutputFormat::Ris,
       "TY  - JOUR\n"
       "AU  - Lawrenson, Kate\n"
       "AU  - M\xC3\xBCller, J\xC3\xB6rg\n"
       "AU  - Ovarian Cancer Consortium\n"
       "TI  - Genome-wide association of 50% & more: a study.\n"
       "T2  - Nature genetics\n"
       "J2  - Nat Genet\n"
       "PY  - 2019\n"
       "VL  - 51\n"
       "IS  - 3\n"
       "SP  - 123\n"
       "EP  - 130\n"
       "AB  - First part of the abstract and its second line.\n"
       "KW  - Female\n"
       "KW  - *Genome-Wide Association Study/methods\n"
       "KW  - ovarian cancer\n"
       "KW  - GWAS\n"
       "DO  - 10.1000/xyz.123\n"
       "AN  - 31000001\n"
       "UR  - https://pubmed.ncbi.nlm.nih.gov/31000001/\n"
       "SN  - 1061-4036\n"
       "SN  - 1546-1718\n"
       "LA  - eng\n"
       "AD  - Dept A, Univ X.\n"
       "AD  - Dept B, Univ Y.\n"
       "ER  - \n"
       "\n"
       "TY  - JOUR\n"
       "AU  - Smith, JA\n"
       "AU  - van der Berg, P\n"
       "TI  - Effects of \"heat\", cold on enzymes.\n"
       "T2  - J Biol Chem\n"
       "PY  - 1990\n"
       "VL  - 265\n"
       "IS  - 12\n"
       "SP  - 1234\n"
       "EP  - 1239\n"
       "AN  - 31000002\n"
       "UR  - https://pubmed.ncbi.nlm.nih.gov/31000002/\n"
       "ER  - \n"
       "\n"},
      {OutputFormat::Bibtex,
       "@article{lawrenson2019genome,\n"
       "  author = {Lawrenson, Kate and M\xC3\xBCller, J\xC3\xB6rg and {Ovarian Cancer Consortium}},\n"
       "  title = {Genome-wide association of 50\\% \\& more: a study.},\n"
       "  journal = {Nature genetics},\n"
       "  year = {2019},\n"
       "  volume = {51},\n"
       "  number = {3},\n"
       "  pages = {123--130},\n"
       "  doi = {10.1000/xyz.123},\n"
       "  pmid = {31000001},\n"
       "  pmcid = {PMC6500001},\n"
       "  issn = {1061-4036},\n"
       "  abstract = {First part of the abstract and its second line.},\n"
       "  keywords = {Female; *Genome-Wide Association Study/methods; ovarian cancer; GWAS},\n"
       "  language = {eng},\n"
       "}\n"
       "\n"
       "@article{smith1990effects,\n"
       "  author = {Smith, JA and van der Berg, P},\n"
       "  title = {Effects of \"heat\", cold on enzymes.},\n"
       "  journal = {J Biol Chem},\n"
       "  year = {1990},\n"
       "  volume = {265},\n"
       "  number = {12},\n"
       "  pages = {1234--1239},\n"
       "  pmid = {31000002},\n"
       "}\n"
       "\n"},
      {OutputFormat::Table,
       "Type,Authors,Title,Journal,Journal Abbreviation,Year,Volume,Issue,Pages,DOI,PMID,PMCID,ISSN,Language,"
       "Publication Types,Keywords,MeSH Terms,Abstract,Affiliations,URL\n"
       "Journal Article,\"Lawrenson, Kate; M\xC3\xBCller, J\xC3\xB6rg; Ovarian Cancer Consortium\","
       "Genome-wide association of 50% & more: a study.,Nature genetics,Nat Genet,2019,51,3,123-130,"
       "10.1000/xyz.123,31000001,PMC6500001,1061-4036; 1546-1718,eng,"
       "\"Journal Article; Research Support, N.I.H., Extramural\",ovarian cancer; GWAS,"
       "Female; *Genome-Wide Association Study/methods,First part of the abstract and its second line.,"
       "\"Dept A, Univ X.; Dept B, Univ Y.\",https://pubmed.ncbi.nlm.nih.gov/31000001/\n"
       "Journal Article,\"Smith, JA; van der Berg, P\",\"Effects of \"\"heat\"\", cold on enzymes.\","
       "J Biol Chem,,1990,265,12,1234-1239,,31000002,,,,,,,,,https://pubmed.ncbi.nlm.nih.gov/31000002/\n"},
  };
  // Each format gets a conversion of its own into an empty output. A mismatch does not stop the
  // loop, and the number printed is the format's enum value.
  for (const Case& c : cases)
    EXPECT_EQ(convertFull(InputFormat::Medline, c.format, pubmedDownload), crlf(c.expected))
        << static_cast<int>(c.format);
}
}  // namespace
