// The three full outputs (RIS, BibTeX, the table) of downloads read by the
// real readers through the engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "formats/item_rules.h"
#include "formats/format_table.h"
#include "formats/full_writers.h"
#include "platform/text_stream.h"
#include "record/full_item.h"
#include "record/full_record.h"
#include "tests/support/engine_fixture.h"

namespace {
// Drives whole conversions from a download text to the bytes of the finished output, so that a
// test compares exactly what a user's file would hold. A test hands convertFull a download and a
// pair of formats. It gets the written text back with CR LF line ends, which is why expected texts
// pass through crlf or spell the CR LF out. The fixture's request and appSettings are shared state
// that a test sets before it converts.
class FullOutput : public EngineTest {
 protected:
  // Converts a download; with existing, the output already holds it and
  // the run appends.
  std::string convertFull(InputFormat input, OutputFormat output, const std::string& download,
                          const std::string* existing = nullptr) {
    // The formats are chosen before either path below, because both convert and convertInto are
    // handed the download alone and no formats.
    use(input, output);
    // A null existing means no output file beforehand. A pointer to an empty string is a different
    // case: the file is there but holds nothing, and it takes the longer path below.
    if (!existing) return convert(download);
    std::string out = temporaryPath("full_out");
    writeFile(out, *existing);
    // An empty file counts as a new one, so the run does not append to it.
    // TableHeaderOnceAndByteOrderMark relies on this: for "" it expects the header and the byte
    // order mark again, for "old\r\n" neither.
    request.appending = !existing->empty();
    // An EXPECT, since googletest's ASSERT macros return without a value and cannot stand in a
    // function that returns a string. After a failure the file is therefore still read and
    // removed.
    EXPECT_TRUE(convertInto(download, out.c_str()));
    std::string written = readFile(out);
    std::remove(out.c_str());
    return written;
  }
};

// Lines joined with CR LF, as the text-mode stream stores them.
std::string crlf(const std::string& text) {
  // The text must come with bare line feeds. One that already has CR LF would get a second
  // carriage return, "a\r\n" becoming "a\r\r\n".
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// Two references that take different ways to the same fields. The first states them in tags of
// their own and repeats some values: the DOI under LID and AID, one ISSN as Print and as Linking.
// The second has neither DP, VI, IP, PG nor a journal tag, so its journal, year, volume, issue and
// pages can come from the SO line alone. No blank line follows it, so the end of the input has to
// close the reference.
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

// Compares complete outputs, so an extra, lost or reordered line fails as well as a wrong value.
// Pages 123-30 come out as 123 to 130, and the repeated DOI and ISSN are written once. The second
// reference's source line yields the year 1990 but no month or day: RIS has no DA line, BibTeX no
// month, and the table's Date cell is just 1990. MeSH terms and author keywords share the KW lines
// and the keywords field, while the table keeps them in separate columns.
TEST_F(FullOutput, PubMedReferencesByteForByte) {
  struct Case {
    OutputFormat format;
    // Written with bare line feeds for legibility; crlf turns them into the stored form just
    // before the comparison.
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
       "DA  - 2019/03/12/\n"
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
       "C2  - PMC6500001\n"
       "SN  - 1061-4036\n"
       "SN  - 1546-1718\n"
       "LA  - eng\n"
       "M3  - Journal Article; Research Support, N.I.H., Extramural\n"
       "AD  - Dept A, Univ X.\n"
       "AD  - Dept B, Univ Y.\n"
       "N1  - Source: Nat Genet. 2019 Mar;51(3):123-30. doi: 10.1000/xyz.123.\n"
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
       "N1  - Source: J Biol Chem 1990 Apr 5;265(12):1234-9\n"
       "ER  - \n"
       "\n"},
      {OutputFormat::Bibtex,
       "@article{lawrenson2019genome,\n"
       "  author = {Lawrenson, Kate and M\xC3\xBCller, J\xC3\xB6rg and {Ovarian Cancer Consortium}},\n"
       "  title = {Genome-wide association of 50\\% \\& more: a study.},\n"
       "  journal = {Nature genetics},\n"
       "  shortjournal = {Nat Genet},\n"
       "  year = {2019},\n"
       "  month = mar,\n"
       "  day = {12},\n"
       "  volume = {51},\n"
       "  number = {3},\n"
       "  pages = {123--130},\n"
       "  doi = {10.1000/xyz.123},\n"
       "  pmid = {31000001},\n"
       "  pmcid = {PMC6500001},\n"
       "  issn = {1061-4036, 1546-1718},\n"
       "  abstract = {First part of the abstract and its second line.},\n"
       "  keywords = {Female; *Genome-Wide Association Study/methods; ovarian cancer; GWAS},\n"
       "  language = {eng},\n"
       "  pubtype = {Journal Article; Research Support, N.I.H., Extramural},\n"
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
       "Publication Types,Keywords,MeSH Terms,Abstract,Affiliations,URL,Date,Electronic Date,Article Number,"
       "Database,Original Title,Investigators,ORCID,Grants,Substances,Conflict of Interest,Copyright,Place,"
       "Publisher,ISBN,Source\n"
       "Journal Article,\"Lawrenson, Kate; M\xC3\xBCller, J\xC3\xB6rg; Ovarian Cancer Consortium\","
       "Genome-wide association of 50% & more: a study.,Nature genetics,Nat Genet,2019,51,3,123-130,"
       "10.1000/xyz.123,31000001,PMC6500001,1061-4036; 1546-1718,eng,"
       "\"Journal Article; Research Support, N.I.H., Extramural\",ovarian cancer; GWAS,"
       "Female; *Genome-Wide Association Study/methods,First part of the abstract and its second line.,"
       "\"Dept A, Univ X.; Dept B, Univ Y.\",https://pubmed.ncbi.nlm.nih.gov/31000001/,2019-03-12,,,,,,,,,,,,,,"
       "Nat Genet. 2019 Mar;51(3):123-30. doi: 10.1000/xyz.123.\n"
       "Journal Article,\"Smith, JA; van der Berg, P\",\"Effects of \"\"heat\"\", cold on enzymes.\","
       "J Biol Chem,,1990,265,12,1234-1239,,31000002,,,,,,,,,https://pubmed.ncbi.nlm.nih.gov/31000002/,1990,,,,,,,,,,,"
       ",,,J Biol Chem 1990 Apr 5;265(12):1234-9\n"},
  };
  // The format's number in the message tells which of the three outputs failed, since the download
  // is the same for all of them.
  for (const Case& c : cases)
    EXPECT_EQ(convertFull(InputFormat::Medline, c.format, pubmedDownload), crlf(c.expected))
        << static_cast<int>(c.format);
}

// Shows that each format's own spelling is undone on the way to the common item. Hyphens that join
// words become blanks, so "Smith,-John" gives "Smith, John" and "Memory-" gives "Memory", while
// the "And-Others" entry names nobody and is dropped. One journal line is taken apart into several
// fields: "v30 n2 p112-18 Nov 1986" gives volume 30, issue 2, pages 112 to 118 and year 1986. In
// the BRS case the final dot goes from names and headings but stays in "87123456." and "EN.".
TEST_F(FullOutput, OtherTaggedFormatsAsRis) {
  struct Case {
    InputFormat format;
    const char* download;
    const char* expected;
  } cases[] = {
      {InputFormat::Eric,
       "AN: EJ340123\n"
       "AU: Smith,-John; Jones,-Mary-Ann; And-Others\n"
       "TI: Teaching Reading in the\n"
       "   Primary School.\n"
       "JN: Journal-of-Reading; v30 n2 p112-18 Nov 1986\n"
       "DE: Reading-Instruction; Reading-Comprehension\n"
       "DEM: *Reading-Skills\n"
       "ID: Whole-Language-Approach\n"
       "AB: An abstract.\n"
       "LA: English\n"
       "DT: Journal-Articles (080); Opinion-Papers (120)\n",
       "TY  - JOUR\nAU  - Smith, John\nAU  - Jones, Mary Ann\nTI  - Teaching Reading in the Primary School.\n"
       "T2  - Journal of Reading\nPY  - 1986\nVL  - 30\nIS  - 2\nSP  - 112\nEP  - 118\nAB  - An abstract.\n"
       "KW  - Reading Instruction\nKW  - Reading Comprehension\nKW  - *Reading Skills\n"
       "KW  - Whole Language Approach\nAN  - EJ340123\nLA  - English\n"
       "M3  - Journal Articles (080); Opinion Papers (120)\nER  - \n\n"},
      {InputFormat::PsycLit,
       "AU: Brown,-K.-L.; Green,-Tom\n"
       "IN: Univ of Somewhere, Dept of Psychology\n"
       "TI: Memory and mood.\n"
       "JN: Journal-of-Applied-Psychology; 1987 Feb Vol 72(1) 54-59\n"
       "IS: 00219010\n"
       "DE: Memory-; Emotional-States\n"
       "KP: mood congruent recall\n"
       "AN: 74-12345\n"
       "PY: 1987\n",
       "TY  - JOUR\nAU  - Brown, K. L.\nAU  - Green, Tom\nTI  - Memory and mood.\n"
       "T2  - Journal of Applied Psychology\nPY  - 1987\nVL  - 72\nIS  - 1\nSP  - 54\nEP  - 59\n"
       "KW  - Memory\nKW  - Emotional States\nKW  - mood congruent recall\nAN  - 74-12345\nSN  - 00219010\n"
       "AD  - Univ of Somewhere, Dept of Psychology\nER  - \n\n"},
      {InputFormat::BrsColleague,
       "AN  87123456.\n"
       "AU  Smith-J. Jones-MA.\n"
       "IN  Dept of Medicine, Univ Hospital.\n"
       "TI  Heart failure in the\n"
       "   elderly.\n"
       "SO  Arch-Intern-Med. 1987 Feb. 147(2). P 300-5 (Review)\n"
       "MJ  HEART-FAILURE-CONGESTIVE.  AGED.\n"
       "MN  HUMAN.\n"
       "AB  Abstract text.\n"
       "LG  EN.\n",
       "TY  - JOUR\nAU  - Smith, J\nAU  - Jones, MA\nTI  - Heart failure in the elderly.\nT2  - Arch Intern "
       "Med\n"
       "PY  - 1987\nVL  - 147\nIS  - 2\nSP  - 300\nEP  - 305\nAB  - Abstract text.\n"
       "KW  - HEART FAILURE CONGESTIVE\nKW  - AGED\nKW  - HUMAN\nAN  - 87123456.\nLA  - EN.\n"
       "AD  - Dept of Medicine, Univ Hospital.\nER  - \n\n"},
  };
  // The download is printed with a failure, as the three cases differ in input format and share
  // one output format.
  for (const Case& c : cases)
    EXPECT_EQ(convertFull(c.format, OutputFormat::Ris, c.download), crlf(c.expected)) << c.download;
}

// The ten comma-delimited fields, split on the input separators.
TEST_F(FullOutput, CommaDelimitedFieldsAsRis) {
  // Each case pairs two separators with the author and keyword cells they divide; the other cells
  // are the same throughout. The names are expected as they stand in the cell: "Smith JA" gets no
  // comma here, though a Medline AU line with the same text becomes "Smith, JA".
  struct Case {
    // An empty separator divides nothing, so "Smith JA; Jones B" stays one author with the
    // semicolon in it.
    const char* authorSep;
    // In the last case ";;" is searched from the left in "Heat;;;Enzymes;;". The pair at the first
    // two semicolons ends "Heat", the third semicolon begins the next piece, and the closing pair
    // ends ";Enzymes" and leaves an empty piece that gives no keyword.
    const char* keywordSep;
    const char* authors;
    const char* keywords;
    const char* expectedNames;
    const char* expectedKeywords;
  } cases[] = {
      {"; ", "; ", "Smith, J.; Jones, B.", "Heat; Enzymes", "AU  - Smith, J.\nAU  - Jones, B.\n",
       "KW  - Heat\nKW  - Enzymes\n"},
      {"&", "/", "Smith JA&Jones B", "Heat/Enzymes", "AU  - Smith JA\nAU  - Jones B\n",
       "KW  - Heat\nKW  - Enzymes\n"},
      {"", "/", "Smith JA; Jones B", "Heat/Enzymes", "AU  - Smith JA; Jones B\n",
       "KW  - Heat\nKW  - Enzymes\n"},
      // The separator's first character alone divides nothing.
      {"; ", "; ", "Smith, J.", "Heat;Cold; Enzymes", "AU  - Smith, J.\n",
       "KW  - Heat;Cold\nKW  - Enzymes\n"},
      // A separator that ends the field leaves an empty piece, no keyword.
      {"; ", "/", "Smith, J.", "Heat/Enzymes/", "AU  - Smith, J.\n", "KW  - Heat\nKW  - Enzymes\n"},
      // A separator of one character twice: the first pair found divides.
      {"; ", ";;", "Smith, J.", "Heat;;;Enzymes;;", "AU  - Smith, J.\n", "KW  - Heat\nKW  - ;Enzymes\n"},
  };
  for (const Case& c : cases) {
    use(InputFormat::CommaDelimited, OutputFormat::Ris);
    // The copy has no bound, so a separator added to the table must fit the setting together with
    // its terminating zero; the longest ones here take three bytes. Both settings are written for
    // each case, so none keeps the separator of the case before it.
    std::strcpy(appSettings.inAuthorSep, c.authorSep);
    std::strcpy(appSettings.inKeywordSep, c.keywordSep);
    std::string line;
    // Every cell is put in double quotes, because a name such as "Smith, J." holds the very comma
    // that divides the cells. The values x, y and z turn up nowhere in the expected RIS, so the
    // comparison also shows that those columns are not written there.
    for (const char* field : {c.authors, "A title", "J Biol", "1990", "12", "3", "1-9", "x", "y", c.keywords, "z"})
      line += std::string(line.empty() ? "" : ",") + "\"" + field + "\"";
    // The varying parts go in where RIS puts them, the authors before the title and the keywords
    // after the pages. The rest comes from the fixed cells, "1-9" giving the SP and EP lines.
    std::string expected = std::string("TY  - JOUR\n") + c.expectedNames +
                           "TI  - A title\nT2  - J Biol\nPY  - 1990\nVL  - 12\nIS  - 3\nSP  - 1\nEP  - 9\n" +
                           c.expectedKeywords + "ER  - \n\n";
    EXPECT_EQ(convert(line + "\n"), crlf(expected)) << c.authors << " / " << c.keywords;
  }
}

// One reference of a comma-delimited title and journal whose texts hold a
// line end, written by the writer of output; what it makes.
std::string writeTitleAndJournal(OutputFormat output, const std::string& title, const std::string& journal) {
  // The record is filled by hand and no reader runs, which lets a raw line end reach the writer
  // inside a value. Under the comma-delimited rules the tag "1" is the title and "2" the journal,
  // and the number after a tag is the tag's length.
  Conversion conversion{};
  fullRecordEntry(conversion.record, "1", 1, title.data(), title.size());
  fullRecordEntry(conversion.record, "2", 1, journal.data(), journal.size());
  // Both entries have to be in the record by now, since the item is made from what the record
  // holds and the writer gets its values from this conversion.
  buildItem(conversion.item, conversion.record, *inputFormatInfo(InputFormat::CommaDelimited).rules);
  conversion.textLineEnds = true;
  std::string path = temporaryPath("written");
  // The stream is shared and not part of the conversion, so it has to be open before the output
  // begins and has to be closed again here. The write itself stands between beginReferenceOutput
  // and endReferenceOutput.
  openStream(outputStream, path.c_str(), OpenMode::WriteCreateOrEmpty);
  beginReferenceOutput(conversion);
  outputFormatInfo(output).write(conversion);
  endReferenceOutput(conversion);
  // Closing comes before the file is read, so that whatever the stream still holds has reached it.
  outputStream.close();
  conversionRelease(conversion);
  std::string written = readFile(path);
  std::remove(path.c_str());
  return written;
}

// A field handed over with a line end in it keeps it, stored as CR LF like
// the outputs' own line ends, and a table cell holding one is quoted.
TEST_F(FullOutput, ALineEndInsideAFieldIsWrittenAsCrLf) {
  // The expected text is a fragment looked for anywhere in the output. The table's fragment starts
  // at the row's first cell and shows the empty authors cell before the quoted title.
  struct Case {
    OutputFormat output;
    const char* expected;
  } cases[] = {
      {OutputFormat::Ris, "TI  - Two\r\nlines \"q\"\r\nT2  - J\r\n"},
      {OutputFormat::Bibtex, "  title = {Two\r\nlines \"q\"},\r\n"},
      {OutputFormat::Table, "Journal Article,,\"Two\r\nlines \"\"q\"\"\",J,"},
  };
  for (const Case& c : cases) {
    std::string written = writeTitleAndJournal(c.output, "Two\nlines \"q\"", "J");
    EXPECT_NE(written.find(c.expected), std::string::npos) << written;
    // Visits each line feed of the whole output, including those the writer adds itself, and wants
    // a carriage return directly before it. The test of at comes first because a line feed at the
    // very start has no byte before it to look at.
    for (size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1))
      EXPECT_TRUE(at > 0 && written[at - 1] == '\r') << "a bare line end at " << at << ": " << written;
  }
}

// A line of a value that would read as a tag line continues the value
// after a blank: "ER  - " in a cell ends no reference.
TEST_F(FullOutput, ARisValuesLineThatReadsAsATagIsIndented) {
  // Of the four lines after "Two", "ER  - " and "AU  - X" have the form of a tag line and get a
  // blank in front. "ER" without the blanks and hyphen, and "End", cannot be taken for one and
  // stay at the margin. Without the blank a reader would end the reference in the middle of its
  // title and find a second author.
  std::string written = writeTitleAndJournal(OutputFormat::Ris, "Two\nER  - \nAU  - X\nER\nEnd", "J");
  EXPECT_NE(written.find("TI  - Two\r\n ER  - \r\n AU  - X\r\nER\r\nEnd\r\nT2  - J\r\n"), std::string::npos)
      << written;
}

// A table cell is quoted when it holds a comma, a double quote or a line
// end at any place (a line end not at the ends, where blanks are trimmed),
// and not for a byte beside them or one with the high bit set; quotes
// inside are doubled.
TEST_F(FullOutput, TableCellsQuotedWhereTheyNeedIt) {
  // The bytes that must not cause quotes are picked to be easily confused with those that must.
  // '+' and '-' are the neighbours of the comma, '!' and '#' those of the double quote. The four
  // high bytes are the comma, the quote, CR and LF with the top bit set, and \x02 and \x1D share
  // the low four bits of the quote and of CR.
  const struct {
    char c;
    // A line feed is stored as CR LF, but a carriage return on its own stays a single byte, though
    // it too makes the cell quoted.
    const char* written;  // the byte in the cell; nullptr: the cell is not quoted
  } bytes[] = {{',', ","},        {'"', "\"\""},  {'\n', "\r\n"},    {'\r', "\r"},      {'+', nullptr},
               {'!', nullptr},    {'#', nullptr}, {'\xAC', nullptr}, {'\xA2', nullptr}, {'\x8D', nullptr},
               {'\x8A', nullptr}, {'-', nullptr}, {'\x02', nullptr}, {'\x0E', nullptr}, {'\x1D', nullptr}};
  // A title shorter than a block of sixteen bytes, and one of more than two.
  for (size_t length : {10, 35})
    for (const auto& b : bytes)
      for (size_t at = 0; at < length; ++at) {
        // A line end at either end of the title is trimmed as a blank would be, so the cell would
        // hold neither the byte nor the quotes. The other bytes are tried at both ends as well.
        if ((b.c == '\n' || b.c == '\r') && (at == 0 || at == length - 1)) continue;
        std::string title(length, 'a');
        title[at] = b.c;
        std::string cell = title;
        if (b.written) {
          // Builds the quoted form around the tried byte. For a quote at place 3 of 10 that is an
          // opening quote, three a's, two quotes, six a's and the closing quote, 13 bytes in all.
          cell = std::string(at, 'a');
          cell.insert(0, 1, '"');
          cell += b.written + std::string(length - 1 - at, 'a') + '"';
        }
        // The text returned begins with the row itself; on this path no header line stands before
        // it.
        std::string row = writeTitleAndJournal(OutputFormat::Table, title, "J");
        // The 19 bytes around the cell are the 17 of "Journal Article,," and the two of ",J".
        // Including the journal in the comparison proves that the cell ends where it should, with
        // no stray quote or byte behind it.
        EXPECT_EQ(row.substr(0, 19 + cell.size()), "Journal Article,," + cell + ",J")
            << static_cast<int>(static_cast<unsigned char>(b.c)) << " at " << at << " of " << length;
      }
}

// The address built of the PMID is quoted as the PMID's own cell is.
TEST_F(FullOutput, TableAddressQuotedAsItsPmid) {
  // The nine commas between the two cells are the borders of the eight empty columns from PMCID to
  // Affiliations. A PMID with a quote in it is doubled in both cells, since the address repeats
  // its text.
  const struct {
    const char* pmid;
    const char* cells;  // the PMID's cell ... the address's
  } cases[] = {
      {"123", "123,,,,,,,,,https://pubmed.ncbi.nlm.nih.gov/123/"},
      {"1\"2", "\"1\"\"2\",,,,,,,,,\"https://pubmed.ncbi.nlm.nih.gov/1\"\"2/\""},
      {"1,2", "\"1,2\",,,,,,,,,\"https://pubmed.ncbi.nlm.nih.gov/1,2/\""},
  };
  for (const auto& c : cases) {
    std::string row = convertFull(InputFormat::Medline, OutputFormat::Table, std::string("PMID- ") + c.pmid + "\nTI  - T\n");
    // The match on ",T," takes three characters, the last being the comma after the title, and
    // seven more commas close the empty cells from Journal to DOI, which makes ten. The header in
    // front cannot match, as no column is called T.
    std::string cells = row.substr(row.find(",T,") + 10);  // after the empty Journal to DOI cells
    // One character more than the expected text is compared, the comma that ends the address cell,
    // so an address with something added to it fails.
    EXPECT_EQ(cells.substr(0, std::strlen(c.cells) + 1), std::string(c.cells) + ",") << c.pmid;
  }
}

// What single tags make of the item, seen in the RIS lines between TY and ER.
TEST_F(FullOutput, TagsToItemFields) {
  // The type line follows from the tags present. A title alone is GEN, a journal name makes it
  // JOUR, a BTI without a title BOOK, and a BTI beside a title CHAP with the book as its T2. A
  // shortened last page borrows the leading digits it lacks from the first, so 1199-203 ends at
  // 1203, while 99-101 is complete and stays. "87 Jan" has no four-digit year and gives no date
  // line.
  struct Case {
    // Lines of one Medline reference, with no blank line after them; the end of the input closes
    // it.
    const char* lines;
    const char* expected;
  } cases[] = {
      {"TI  - T\nPG  - 123-30\n", "TY  - GEN\nTI  - T\nSP  - 123\nEP  - 130\n"},
      {"TI  - T\nPG  - 1199-203\n", "TY  - GEN\nTI  - T\nSP  - 1199\nEP  - 1203\n"},
      {"TI  - T\nPG  - 99-101\n", "TY  - GEN\nTI  - T\nSP  - 99\nEP  - 101\n"},
      {"TI  - T\nPG  - S12-S15\n", "TY  - GEN\nTI  - T\nSP  - S12\nEP  - S15\n"},
      {"TI  - T\nPG  - e1234\n", "TY  - GEN\nTI  - T\nSP  - e1234\n"},
      {"AU  - SmithJA\nAU  - de la Cruz MT\n", "TY  - GEN\nAU  - SmithJA\nAU  - de la Cruz, MT\n"},
      // Full names win over initials; a corporate author keeps its place.
      {"AU  - Smith J\nCN  - Study Group\nFAU - Smith, John\n",
       "TY  - GEN\nAU  - Study Group\nAU  - Smith, John\n"},
      {"AU  - Smith J\nCN  - Study Group\n", "TY  - GEN\nAU  - Smith, J\nAU  - Study Group\n"},
      // The authors' initials give way, the editors' are kept.
      {"AU  - Smith J\nED  - Roe J\nFAU - Smith, John\n", "TY  - GEN\nAU  - Smith, John\nA2  - Roe, J\n"},
      {"TI  - T\nAID - S0140-6736(19)30001-1 [pii]\n", "TY  - GEN\nTI  - T\n"},
      {"TI  - T\nLID - 10.1/a [doi]\nAID - 10.1/a [doi]\n", "TY  - GEN\nTI  - T\nDO  - 10.1/a\n"},
      {"TI  - T\nDP  - Spring 1987\n", "TY  - GEN\nTI  - T\nPY  - 1987\n"},
      {"TI  - T\nDP  - 87 Jan\n", "TY  - GEN\nTI  - T\n"},
      {"TI  - T\nIS  - 1234-5678 (Electronic)\nISBN- 978-0-12-345678-9\n",
       "TY  - GEN\nTI  - T\nSN  - 1234-5678\nSN  - 9780123456789\n"},
      {"TI  - T\nTA  - J Biol\n", "TY  - JOUR\nTI  - T\nT2  - J Biol\nJ2  - J Biol\n"},
      {"TI  - T\nJT  - Journal of Biology\nPL  - England\n", "TY  - JOUR\nTI  - T\nT2  - Journal of Biology\nCY  - England\n"},
      // A book has no title line of its own: its source line makes it a reference.
      {"BTI - A Book\nPB  - Press\nPL  - Bethesda (MD)\nEN  - 2nd ed\nSO  - Press\n",
       "TY  - BOOK\nTI  - A Book\nET  - 2nd ed\nPB  - Press\nCY  - Bethesda (MD)\nN1  - Source: Press\n"},
      {"TI  - A Chapter\nBTI - A Book\nFED - Roe, Jane\n",
       "TY  - CHAP\nA2  - Roe, Jane\nTI  - A Chapter\nT2  - A Book\n"},
      {"TI  - T\nXYZ - unknown\nPHST- 2019/01/01 [received]\n", "TY  - GEN\nTI  - T\n"},
      // A tag too long for any mapping maps to nothing, whatever it begins with.
      {"PMIDPMIDPMID 123\nTITITITI T\nTI  - T\n", "TY  - GEN\nTI  - T\n"},
  };
  // The end line and the blank line after it are added here for all cases, so the expected texts
  // stop before ER.
  for (const Case& c : cases)
    EXPECT_EQ(convertFull(InputFormat::Medline, OutputFormat::Ris, c.lines),
              crlf(std::string(c.expected) + "ER  - \n\n"))
        << c.lines;
}

// The record right field by field, seen in the RIS lines between TY and ER.
TEST_F(FullOutput, FieldByFieldAsRis) {
  // Several cases turn on a neighbouring tag. "Reports - Research" alone makes a RPRT whose JT
  // becomes the publisher, but with a volume number the same type stays a JOUR and JT its journal.
  // Pages are cut at the semicolon before "discussion", and 1186.e1-5 ends at 1186.e5, the last
  // page borrowing all but its final digit. Of a span of dates the first one counts: "Nov 26-Dec
  // 2" gives 1987/11/26. An ISSN line with no number after its label gives no SN line.
  struct Case {
    const char* lines;
    // A date keeps its slashes for the parts that are not known, so "2015 May" is "2015/05//".
    // "2000 Spring" names no month and gives the year without a DA line.
    const char* expected;
  } cases[] = {
      // An author line with a comma holds the full name already.
      {"AU  - Zhou, Yujia\nAU  - van Groen, Maaike M.\nAU  - Smith JA\n",
       "TY  - GEN\nAU  - Zhou, Yujia\nAU  - van Groen, Maaike M.\nAU  - Smith, JA\n"},
      // A four-letter tag with a blank before its hyphen; the number alone, once.
      {"TI  - T\nISSN - EISSN-2375-5636\nISSN - ISSN-1042-1629\nIS  - 1042-1629 (Print)\nISSN - EISSN-\n"
       "ISBN - ISBN-978-1-5985-7192-9\nISBN- ISBN 978-3-86680-192-9\n",
       "TY  - GEN\nTI  - T\nSN  - 2375-5636\nSN  - 1042-1629\nSN  - 9781598571929\nSN  - 9783866801929\n"},
      // The publisher's item named by the source line is no page.
      {"TI  - T\nSO  - BMJ Case Rep. 2014 Nov 19;2014. pii: bcr-2014-206944. doi: 10.1136/x.\n",
       "TY  - JOUR\nTI  - T\nT2  - BMJ Case Rep.\nPY  - 2014\nVL  - 2014\nC7  - bcr-2014-206944\n"
       "N1  - Source: BMJ Case Rep. 2014 Nov 19;2014. pii: bcr-2014-206944. doi: 10.1136/x.\n"},
      {"TI  - T\nVI  - 8\nSO  - Viruses. 2016 Jan 11;8(1). pii: E16.\n",
       "TY  - JOUR\nTI  - T\nT2  - Viruses.\nPY  - 2016\nVL  - 8\nIS  - 1\nC7  - E16\n"
       "N1  - Source: Viruses. 2016 Jan 11;8(1). pii: E16.\n"},
      {"TI  - T\nPG  - 1186.e1-5\n", "TY  - GEN\nTI  - T\nSP  - 1186.e1\nEP  - 1186.e5\n"},
      {"TI  - T\nPG  - 919-23; discussion 923-4\n", "TY  - GEN\nTI  - T\nSP  - 919\nEP  - 923\n"},
      {"TI  - T\nPG  - 12-24\n", "TY  - GEN\nTI  - T\nSP  - 12\nEP  - 24\n"},
      // ERIC's types: a record that is no journal article's names its publisher as the journal.
      {"TI  - T\nJT  - ACT, Inc.\nPT  - Reports - Research\n",
       "TY  - RPRT\nTI  - T\nM3  - Reports - Research\nPB  - ACT, Inc.\n"},
      {"TI  - T\nJT  - Brookes\nPT  - Books\nPT  - Guides - Non-Classroom\n",
       "TY  - BOOK\nTI  - T\nM3  - Books; Guides - Non-Classroom\nPB  - Brookes\n"},
      {"TI  - T\nJT  - ProQuest LLC\nPT  - Dissertations/Theses - Doctoral Dissertations\n",
       "TY  - THES\nTI  - T\nM3  - Dissertations/Theses - Doctoral Dissertations\nPB  - ProQuest LLC\n"},
      {"TI  - T\nJT  - J Read\nPT  - Journal Articles\nPT  - Reports - Research\n",
       "TY  - JOUR\nTI  - T\nT2  - J Read\nM3  - Journal Articles; Reports - Research\n"},
      {"TI  - T\nJT  - Educ Tech\nVI  - 67\nPT  - Reports - Research\n",
       "TY  - JOUR\nTI  - T\nT2  - Educ Tech\nVL  - 67\nM3  - Reports - Research\n"},
      // Dates as far as they are known; a journal article's electronic date as its edition.
      {"TI  - T\nJT  - J\nDP  - 1993 Oct 8\nDEP - 20190312\n",
       "TY  - JOUR\nTI  - T\nT2  - J\nPY  - 1993\nDA  - 1993/10/08/\nET  - 2019/03/12/\n"},
      {"TI  - T\nDP  - 2015 May\n", "TY  - GEN\nTI  - T\nPY  - 2015\nDA  - 2015/05//\n"},
      {"TI  - T\nDP  - 2019 Jan-Feb\n", "TY  - GEN\nTI  - T\nPY  - 2019\nDA  - 2019/01//\n"},
      {"TI  - T\nDP  - 1987 Nov 26-Dec 2\n", "TY  - GEN\nTI  - T\nPY  - 1987\nDA  - 1987/11/26/\n"},
      {"TI  - T\nDP  - 2000 Spring\n", "TY  - GEN\nTI  - T\nPY  - 2000\n"},
      // The content tags, and several title lines joined.
      {"TI  - First part.\nTI  - Second part.\nTT  - Titre original.\nFIR - Roe, Jane\nIR  - Roe J\n"
       "AUID- ORCID: 0000-0002-1825-0097\nGR  - R01 CA1234/CA/NCI NIH HHS/United States\n"
       "RN  - 0 (Anti-Bacterial Agents)\nCOIS- None declared.\nCI  - (c) 2019 The Authors.\n"
       "LID - 10.1/x [doi]\nLID - http://eric.ed.gov/?id=EJ1\nAID - https://doi.org/10.1/y\nOID - EJ1\n",
       "TY  - GEN\nA4  - Roe, Jane\nTI  - First part. Second part.\nTT  - Titre original.\nDO  - 10.1/x\n"
       "AN  - EJ1\nUR  - http://eric.ed.gov/?id=EJ1\nUR  - https://doi.org/10.1/y\n"
       "N1  - ORCID: 0000-0002-1825-0097\nN1  - Grant: R01 CA1234/CA/NCI NIH HHS/United States\n"
       "N1  - Substance: 0 (Anti-Bacterial Agents)\nN1  - Conflict of interest: None declared.\n"
       "N1  - Copyright: (c) 2019 The Authors.\n"},
  };
  // The message shows the tags of the failing case, as the loop alone would not tell which one it
  // was.
  for (const Case& c : cases)
    EXPECT_EQ(convertFull(InputFormat::Medline, OutputFormat::Ris, c.lines),
              crlf(std::string(c.expected) + "ER  - \n\n"))
        << c.lines;
}

// Gives the braced value of a field from the first entry that has it, or "(none)". The two blanks
// searched before the name keep "journal" from being found inside "shortjournal" and "title"
// inside "origtitle". A value written without braces, as the month is, is not found.
std::string bibtexFieldOf(const std::string& output, const std::string& name) {
  size_t start = output.find("  " + name + " = {");
  if (start == std::string::npos) return "(none)";
  // Steps over the two blanks, the name and the four characters of " = {", so for "title" the
  // value starts 11 characters after the match.
  start += name.size() + 6;
  // The value ends at a closing brace followed by a comma and a line end. The shorter "}," would
  // stop too early, within an author such as "{Machado de Carvalho}, Marcelo R".
  return output.substr(start, output.find("},\r\n", start) - start);
}

TEST_F(FullOutput, BibtexEscapesTexSpecials) {
  // The braces, tilde, caret and backslash have no plain one-character escape that prints them and
  // become macros. The empty group after a macro ends its name, so that the letter behind it is
  // not read as part of it. Double quotes and UTF-8 bytes pass unchanged.
  struct Case {
    const char* title;
    const char* written;
  } cases[] = {
      {"a#b$c%d&e_f", "a\\#b\\$c\\%d\\&e\\_f"},
      {"{x} ~y^ \\z", "\\textbraceleft{}x\\textbraceright{} \\textasciitilde{}y\\textasciicircum{} \\textbackslash{}z"},
      {"Caf\xC3\xA9 \"quoted\"", "Caf\xC3\xA9 \"quoted\""},
  };
  for (const Case& c : cases) {
    // The title line has no line end at all here, so these cases also read a last line that stops
    // with the input.
    std::string output =
        convertFull(InputFormat::Medline, OutputFormat::Bibtex, std::string("TI  - ") + c.title);
    EXPECT_EQ(bibtexFieldOf(output, "title"), c.written) << c.title;
  }
  // Each special, and each byte beside the ranges they lie in, at every
  // place of a title longer than two blocks of sixteen bytes.
  const struct {
    // The high bytes A3, A4, DE and FE are '#', '$', '^' and '~' with the top bit set. They must
    // come through unchanged, as must C3, which begins many UTF-8 letters.
    char c;
    const char* written;
  } bytes[] = {{'#', "\\#"},     {'$', "\\$"},     {'%', "\\%"},       {'&', "\\&"},
               {'\\', "\\textbackslash{}"}, {'_', "\\_"},       {'^', "\\textasciicircum{}"},
               {'{', "\\textbraceleft{}"}, {'}', "\\textbraceright{}"}, {'~', "\\textasciitilde{}"},
               {'"', "\""},      {'\'', "'"},      {'[', "["},         {']', "]"},
               {'`', "`"},       {'|', "|"},       {'\x7F', "\x7F"},   {'\xA3', "\xA3"},
               {'\xDE', "\xDE"}, {'\xA4', "\xA4"}, {'\xFE', "\xFE"},   {'\xC3', "\xC3"}};
  for (const auto& b : bytes)
    for (size_t at = 0; at < 35; ++at) {
      // With 35 characters the places 0 to 31 lie in two blocks of sixteen and the last three
      // behind them, so the special is also met in a remainder shorter than a block.
      std::string title(35, 'a');
      title[at] = b.c;
      // The tried byte takes one of the 35 places, which leaves 34 a's on its two sides together.
      // What replaces it may be longer, and the a's behind it must still all be there.
      std::string written = std::string(at, 'a') + b.written + std::string(34 - at, 'a');
      std::string output = convertFull(InputFormat::Medline, OutputFormat::Bibtex, "TI  - " + title);
      EXPECT_EQ(bibtexFieldOf(output, "title"), written) << b.c << " at " << at;
    }
  // A group's name is put in braces of its own, so BibTeX does not split it into surname and first
  // names. The braces inside the name become macros first, which leaves the outer pair the only
  // real ones and the field balanced. The apostrophe needs no escape.
  std::string output = convertFull(InputFormat::Medline, OutputFormat::Bibtex,
                                   "FAU - O'Brien_Smith, A&B\nCN  - R&D {Group}\nTI  - T\n");
  EXPECT_EQ(bibtexFieldOf(output, "author"), "O'Brien\\_Smith, A\\&B and {R\\&D \\textbraceleft{}Group\\textbraceright{}}");
}

// The fields of the item that BibTeX has names for, one case each.
TEST_F(FullOutput, BibtexFieldsOfTheItem) {
  // A case lists just the fields it is about; others in the entry are not checked. A date known to
  // the month gives no day, and the name under JT moves to institution for a report and to
  // publisher for a thesis or a book, leaving no journal field where that is checked.
  struct Case {
    const char* lines;
    // The entry type with its "@", compared with everything before the first brace of the output.
    const char* type;
    std::vector<std::pair<const char*, const char*>> fields;  // name, written; "(none)": no such field
  } cases[] = {
      // A surname of several words without a lower-case particle is braced whole.
      {"TI  - T\nFAU - Machado de Carvalho, Marcelo R\nFAU - van Dellen, James R\nFAU - Saraiva da Cunha, Ana\n"
       "FAU - Smith, John\nCN  - A Group\n",
       "@misc",
       {{"author", "{Machado de Carvalho}, Marcelo R and van Dellen, James R and {Saraiva da Cunha}, Ana and "
                   "Smith, John and {A Group}"}}},
      {"TI  - A.\nTI  - B.\nTT  - Titre.\nDP  - 1993 Oct 18\nTA  - J Biol\nJT  - Journal of Biology\n"
       "IS  - 1061-4036 (Print)\nIS  - 1546-1718 (Electronic)\nLA  - eng\nLA  - fre\nPT  - Journal Article\n"
       "PT  - Review\nLID - http://eric.ed.gov/?id=EJ1\n",
       "@article",
       {{"title", "A. B."},
        {"origtitle", "Titre."},
        {"day", "18"},
        {"shortjournal", "J Biol"},
        {"issn", "1061-4036, 1546-1718"},
        {"language", "eng and fre"},
        {"pubtype", "Journal Article; Review"},
        {"url", "http://eric.ed.gov/?id=EJ1"}}},
      {"TI  - T\nDP  - 2014 Nov 8\nSO  - BMJ Case Rep. 2014 Nov 8;2014. pii: bcr-2014-206944.\n",
       "@article",
       {{"eid", "bcr-2014-206944"}, {"pages", "(none)"}, {"day", "8"}}},
      {"TI  - T\nDP  - 2015 May\nJT  - ACT, Inc.\nPT  - Reports - Research\n",
       "@techreport",
       {{"institution", "ACT, Inc."}, {"day", "(none)"}, {"journal", "(none)"}}},
      {"TI  - T\nJT  - ProQuest LLC\nPT  - Dissertations/Theses - Doctoral Dissertations\n",
       "@phdthesis",
       {{"publisher", "ProQuest LLC"}}},
      {"TI  - T\nJT  - Brookes\nPT  - Books\n", "@book", {{"publisher", "Brookes"}, {"journal", "(none)"}}},
  };
  for (const Case& c : cases) {
    std::string output = convertFull(InputFormat::Medline, OutputFormat::Bibtex, c.lines);
    EXPECT_EQ(output.substr(0, output.find('{')), c.type) << c.lines;
    // bibtexFieldOf returns "(none)" for a field it does not find, so the same comparison checks
    // both a value and its absence.
    for (const auto& [field, written] : c.fields) EXPECT_EQ(bibtexFieldOf(output, field), written) << c.lines;
  }
  // The month is the standard macro, not a braced text.
  EXPECT_NE(convertFull(InputFormat::Medline, OutputFormat::Bibtex, "TI  - T\nDP  - 1993 Oct 8\n")
                .find("  month = oct,\r\n"),
            std::string::npos);
}

// The table's columns after URL, in their order, with the links beside
// the PubMed address.
TEST_F(FullOutput, TableColumnsAtTheEnd) {
  // One reference with a value for nearly all of the last columns, so that a shifted column shows.
  // The address made from the PMID comes first in the URL cell and the link from LID follows after
  // "; ". Article Number and Database stay empty, although the source line has "pii: e5". The ISBN
  // just loses its hyphens, 978-0-1 becoming 97801.
  std::string table = convertFull(InputFormat::Medline, OutputFormat::Table,
                                  "PMID- 1\nTI  - T\nDP  - 2015 May\nDEP - 20150402\nLID - http://x.org/a\n"
                                  "SO  - J. 2015 May;3:e5. pii: e5.\nTT  - Titre\nFIR - Roe, Jane\n"
                                  "AUID- ORCID: 1\nGR  - G1\nGR  - G2\nRN  - R\nCOIS- None.\nCI  - (c) A\n"
                                  "PL  - England\nPB  - Press\nISBN- 978-0-1\n");
  // Skips the header line with its CR LF; the reference's row is all that remains.
  std::string row = table.substr(table.find("\r\n") + 2);
  std::string tail = row.substr(row.find("https://pubmed"));
  EXPECT_EQ(tail,
            "https://pubmed.ncbi.nlm.nih.gov/1/; http://x.org/a,2015-05,2015-04-02,,,Titre,\"Roe, Jane\",ORCID: 1,"
            "G1; G2,R,None.,(c) A,England,Press,97801,J. 2015 May;3:e5. pii: e5.\r\n");
}

// The key of each entry: what stands between "{" and "," on its "@" line.
std::vector<std::string> bibtexKeys(const std::string& output) {
  std::vector<std::string> keys;
  // Steps from the start of one line to the start of the next, so an "@" inside a value is not
  // taken for an entry.
  for (size_t line = 0; line < output.size(); line = output.find('\n', line) + 1) {
    if (output[line] == '@') {
      size_t open = output.find('{', line);
      // The length leaves out the brace itself. In "@article{smith1990effects," the brace is at 8
      // and the comma at 25, which gives the 16 characters of the key.
      keys.push_back(output.substr(open + 1, output.find(',', open) - open - 1));
    }
    // Leaves the loop before its step runs on a last line without a line feed. There find returns
    // npos, and npos + 1 wraps to 0, which would start the scan again from the beginning without
    // end.
    if (output.find('\n', line) == std::string::npos) break;
  }
  return keys;
}

TEST_F(FullOutput, BibtexKeysUniqueInTheFile) {
  // A key is the surname, the year and the first word of the title, in lower case. The hyphen ends
  // the word, so "Genome-wide" gives "genome". Letters outside ASCII are left out, "M\xC3\xBCller"
  // giving "mller", and a reference with no author, year or title gets "ref". In the second case
  // the third reference would become "smith2019a", but the first already has that as its plain
  // key, so it moves on to b.
  struct Case {
    std::vector<const char*> references;
    std::vector<std::string> keys;
  } cases[] = {
      {{"FAU - Lawrenson, Kate\nDP  - 2019\nTI  - Genome-wide study",
        "FAU - Lawrenson, K\nDP  - 2019 May\nTI  - Genome scans",
        "FAU - Lawrenson, Kate\nDP  - 2019\nTI  - Genome"},
       {"lawrenson2019genome", "lawrenson2019genomea", "lawrenson2019genomeb"}},
      // A base key that looks like a suffixed one is not given twice.
      {{"AU  - Smith J\nDP  - 2019\nTI  - A", "AU  - Smith J\nDP  - 2019", "AU  - Smith J\nDP  - 2019"},
       {"smith2019a", "smith2019", "smith2019b"}},
      {{"FAU - M\xC3\xBCller, J\nTI  - \"The\" \xC3\x9C"
        "ber-study",
        "PMID- 1\nMH  - Heat", "CN  - WHO Group\nTI  - 3D"},
       {"mllerthe", "ref", "whogroup3d"}},
  };
  for (const Case& c : cases) {
    std::string download;
    // The blank line after each text separates the references; without it their tags would run
    // together into one.
    for (const char* reference : c.references) download += std::string(reference) + "\n\n";
    EXPECT_EQ(bibtexKeys(convertFull(InputFormat::Medline, OutputFormat::Bibtex, download)), c.keys)
        << download;
  }
  std::string many;
  // Of 28 equal references the first keeps the bare key and the next 26 take a to z, so key 26
  // ends in z. The last one has to go on with two letters, aa.
  for (int i = 0; i < 28; ++i) many += "AU  - Doe J\nDP  - 2000\nTI  - Same\n\n";
  std::vector<std::string> keys = bibtexKeys(convertFull(InputFormat::Medline, OutputFormat::Bibtex, many));
  // An ASSERT, because the lines below index the keys and must not run when there are fewer.
  ASSERT_EQ(keys.size(), 28u);
  EXPECT_EQ(keys[26], "doe2000samez");
  EXPECT_EQ(keys[27], "doe2000sameaa");
  // The title's word gives at most 20 characters, a UTF-8 character counted
  // once: a word of a megabyte makes a short key.
  std::string u18;
  // The second title word is x, then 18 two-byte letters, then abc. Counted in characters, a is
  // the twentieth and b and c are cut off; the two-byte letters themselves do not go into the key,
  // which leaves "xa". Counted in bytes, the limit would fall before the a.
  for (int i = 0; i < 18; ++i) u18 += "\xC3\xBC";
  std::string longWords = "AU  - Doe J\nDP  - 2000\nTI  - " + std::string(1 << 20, 'w') + "\n\n" +
                          "AU  - Doe J\nDP  - 2000\nTI  - x" + u18 + "abc\n\n";
  EXPECT_EQ(bibtexKeys(convertFull(InputFormat::Medline, OutputFormat::Bibtex, longWords)),
            (std::vector<std::string>{"doe2000" + std::string(20, 'w'), "doe2000xa"}));
  // A new run starts a new file: its keys begin again.
  EXPECT_EQ(bibtexKeys(convertFull(InputFormat::Medline, OutputFormat::Bibtex, many)).front(), "doe2000same");
  // Keys held before the set regrows are still found after it.
  std::string distinct;
  // The 3000 titles give different keys, and then the first and the last of them come once more.
  // The letter a on both repeats shows that the oldest and the newest key are still known; a lost
  // one would be handed out a second time without a suffix.
  for (int i = 0; i < 3000; ++i) distinct += "AU  - Doe J\nDP  - 2000\nTI  - W" + std::to_string(i) + "\n\n";
  distinct += "AU  - Doe J\nDP  - 2000\nTI  - W0\n\nAU  - Doe J\nDP  - 2000\nTI  - W2999\n\n";
  keys = bibtexKeys(convertFull(InputFormat::Medline, OutputFormat::Bibtex, distinct));
  ASSERT_EQ(keys.size(), 3002u);
  EXPECT_EQ(keys[2999], "doe2000w2999");
  EXPECT_EQ(keys[3000], "doe2000w0a");
  EXPECT_EQ(keys[3001], "doe2000w2999a");
}

TEST_F(FullOutput, TableHeaderOnceAndByteOrderMark) {
  // Spelled out in full, since the test compares the whole file, and with CR LF already in place,
  // so crlf must not be applied to it.
  const std::string header =
      "Type,Authors,Title,Journal,Journal Abbreviation,Year,Volume,Issue,Pages,DOI,PMID,PMCID,ISSN,Language,"
      "Publication Types,Keywords,MeSH Terms,Abstract,Affiliations,URL,Date,Electronic Date,Article Number,"
      "Database,Original Title,Investigators,ORCID,Grants,Substances,Conflict of Interest,Copyright,Place,"
      "Publisher,ISBN,Source\r\n";
  // The 35 columns need 34 commas. Two stand before the title, and the other 32 follow it around
  // empty cells.
  const std::string row = "Generic,,T" + std::string(32, ',') + "\r\n";
  struct Case {
    bool bom;
    // An empty string means a file that exists without content, which convertFull treats
    // differently from null but which must give the same output as a new file.
    const char* existing;  // null: a new file
    std::string expected;
  } cases[] = {
      {false, nullptr, header + row},     {true, nullptr, "\xEF\xBB\xBF" + header + row},
      {false, "", header + row},          {true, "", "\xEF\xBB\xBF" + header + row},
      {true, "old\r\n", "old\r\n" + row},
  };
  for (const Case& c : cases) {
    // Set anew for each case, as the request belongs to the fixture and would otherwise keep the
    // value of the case before. The last case has it on and still expects no mark, because one in
    // the middle of a file would be stray bytes.
    request.bom = c.bom;
    // Holds the text that convertFull gets a pointer to. For a null case it is empty and its
    // address is not passed, so the new file is not mistaken for an empty existing one.
    std::string existing = c.existing ? c.existing : "";
    EXPECT_EQ(
        convertFull(InputFormat::Medline, OutputFormat::Table, "TI  - T\n", c.existing ? &existing : nullptr),
        c.expected)
        << c.bom << " " << (c.existing ? c.existing : "(new)");
  }
}

// Lines of any length are kept whole.
TEST_F(FullOutput, LongLinesWhole) {
  std::string abstract(20000, 'a');
  // Puts a blank at place 0 and then at every hundredth, so the text is words of 99 letters. The
  // blank at the start is trimmed from the value, which is why the expected line takes the
  // abstract from its second character.
  for (size_t i = 0; i < abstract.size(); i += 100) abstract[i] = ' ';
  std::string download;
  for (int reference = 0; reference < 50; ++reference) {
    download += "AB  - " + abstract + "\n      tail\n";
    for (int author = 0; author < 40; ++author) download += "AU  - Smith J\n";
    download += "\n";
  }
  std::string written = convertFull(InputFormat::Medline, OutputFormat::Ris, download);
  // The continuation line loses its indent and is joined with a single blank, which gives " tail"
  // at the end of the same line.
  std::string expectedLine = "AB  - " + abstract.substr(1) + " tail\r\n";
  EXPECT_NE(written.find(expectedLine), std::string::npos);
  // The search above is satisfied by one reference; the total size covers all 50, so text cut or
  // lost in a later one fails too. It also counts 40 author lines each: equal names are all kept,
  // unlike a repeated DOI or ISSN.
  EXPECT_EQ(written.size(), 50 * (std::string("TY  - GEN\r\nER  - \r\n\r\n").size() + expectedLine.size() +
                                  40 * std::string("AU  - Smith, J\r\n").size()));
}

// The record's and the item's memory stops growing once the largest
// reference has been seen.
TEST(FullRecordMemory, FlatOnceTheLargestReferenceWasSeen) {
  // Both live outside the loop, so that what they allocate for one reference is there for the
  // next. The engine is not needed, hence a plain TEST without the fixture.
  FullRecord record{};
  FullItem item{};
  std::string abstract(20000, 'a');
  const ItemRules& rules = *inputFormatInfo(InputFormat::Medline).rules;
  size_t textCapacity = 0;
  size_t entryCapacity = 0;
  for (int reference = 0; reference < 50; ++reference) {
    // Empties the record for the next reference. Were its capacity given up or its old entries
    // kept, the sizes compared at the end could differ or go on growing.
    fullRecordClear(record);
    fullRecordEntry(record, "AB", 2, abstract.data(), abstract.size());
    fullRecordContinuation(record, "      tail", 10);
    for (int author = 0; author < 40; ++author) fullRecordEntry(record, "AU", 2, "Smith J", 7);
    // The item is not cleared here, so buildItem has to start it over itself. The 40 authors
    // counted after the loop show that it does: piled up over 50 references they would be 2000.
    buildItem(item, record, rules);
    // All references are the same size, so the first is already the largest and its capacities are
    // the mark for the other 49.
    if (reference == 0) {
      textCapacity = record.text.capacity + item.text.capacity;
      entryCapacity = record.entries.capacity + item.values.capacity;
    }
  }
  EXPECT_EQ(valueCount(item, AuthorField), 40u);
  EXPECT_EQ(record.text.capacity + item.text.capacity, textCapacity);
  EXPECT_EQ(record.entries.capacity + item.values.capacity, entryCapacity);
  // Both structures are released by hand, and after the checks, which still read the item's values
  // and the capacities.
  fullRecordRelease(record);
  itemRelease(item);
}
}  // namespace
