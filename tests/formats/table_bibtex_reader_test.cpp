// The readers of header-row tables and of BibTeX, through the engine into
// RIS and BibTeX: columns by each database's names, quoting, names split by
// each database's rule; BibTeX's values, macros, TeX and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/conversion.h"
#include "formats/format_table.h"
#include "formats/item_rules.h"
#include "platform/text_stream.h"
#include "tests/support/engine_fixture.h"

namespace {
// Wraps the fixture's use() and convert() for one input and output format. The appending flag is
// set after use() and before convert(), so each conversion made through run() has it on.
class TodayReader : public EngineTest {
 protected:
  std::string run(InputFormat input, OutputFormat output, const std::string& text) {
    use(input, output);
    request.appending = true;
    return convert(text);
  }
};

std::string fixture(const char* name) { return readFile(std::string(NUVORO_FIXTURES_DIR) + "/" + name); }

// The text in what only labels a failure. An entry of lines has to reach the end of its output
// line, while an entry of absent may not turn up anywhere, not even inside a longer value.
struct Case {
  const char* what;
  const char* input;
  int count;
  std::vector<const char*> lines;  // each in the RIS, CR LF after it
  std::vector<const char*> absent;
};

// Looks only at lines and absent; count is left to the caller. Order and repeats are not checked:
// a line listed once passes wherever and however often it occurs.
void expectRis(const std::string& out, const Case& c) {
  // With CR LF added, "SP  - 12" cannot be satisfied by "SP  - 123".
  for (const char* line : c.lines) EXPECT_NE(out.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << out;
  for (const char* part : c.absent) EXPECT_EQ(out.find(part), std::string::npos) << part << "\n" << out;
}

// In the Scopus case both author columns are filled and the full names win: "Liu, F." must be
// absent. In the PubMed case the DOI cell is empty, so the DOI comes from the citation, and the
// pages 334-47 become 334 and 347, the end borrowing its missing first digit. In the RFC 4180 case
// the blank row is no record, hence 3. Its second row has seven cells for six columns, so "kept"
// falls under extra and "dropped" has no column, while "Short" fills the title alone.
const Case tableCases[] = {
    {"Scopus: authors by semicolons, full names without their numbers, pages, keywords, notes",
     "\"Authors\",\"Author full names\",\"Title\",\"Year\",\"Source title\",\"Volume\",\"Issue\",\"Art. No.\","
     "\"Page start\",\"Page end\",\"Cited by\",\"DOI\",\"Author Keywords\",\"PubMed ID\",\"EID\"\n"
     "\"Liu F.; Li C.\",\"Liu, Fengyuan (57200000001); Li, Chun (57200000002)\",\"AI, spine\",\"2021\","
     "\"Digital Health\",\"12\",\"3\",\"e7\",\"101\",\"110\",\"4\",\"10.1/x\",\"Spine; AI\",\"31234567\",\"2-s2.0-1\"\n",
     1,
     {"AU  - Liu, Fengyuan", "AU  - Li, Chun", "TI  - AI, spine", "PY  - 2021", "T2  - Digital Health", "VL  - 12",
      "IS  - 3", "SP  - 101", "EP  - 110", "DO  - 10.1/x", "KW  - Spine", "KW  - AI", "AN  - 31234567",
      "N1  - Cited by: 4", "DB  - Scopus CSV"},
     {"57200000001", "Liu, F.", "N1  - Scopus"}},
    {"PubMed: comma-separated authors, the list's full stop dropped, the citation taken apart",
     "\"PMID\",\"Title\",\"Authors\",\"Citation\",\"Journal/Book\",\"Publication Year\",\"DOI\"\n"
     "\"35227408\",\"Chatbots\",\"Lim SM, Shiau CWC, Lau Y.\",\"Behav Ther. 2022 Mar;53(2):334-47. doi: "
     "10.1016/j.b.2021.09.007. Epub 2021 Oct 12.\",\"Behav Ther\",\"2022\",,\n",
     1,
     {"AU  - Lim, SM", "AU  - Shiau, CWC", "AU  - Lau, Y", "J2  - Behav Ther", "PY  - 2022", "VL  - 53", "IS  - 2",
      "SP  - 334", "EP  - 347", "DO  - 10.1016/j.b.2021.09.007", "AN  - 35227408"},
     {"Lau, Y.", "N1  - "}},
    {"RFC 4180: doubled quotes, delimiters and line ends in quoted cells; rows of the wrong length",
     "title,author,year,pages,doi,extra\r\n"
     "\"Say \"\"hi\"\", now\",\"Haddaway, Neal R. and Gray, C\",2019,12-19,https://doi.org/10.1/y,\r\n"
     "\r\n"
     "\"Two\r\nlines\",Brown K,2020,,,kept,dropped\r\n"
     "Short\r\n",
     3,
     {"TI  - Say \"hi\", now", "AU  - Haddaway, Neal R.", "AU  - Gray, C", "SP  - 12", "EP  - 19",
      "DO  - 10.1/y", "TI  - Two\r\nlines", "AU  - Brown K", "N1  - extra: kept", "TI  - Short"},
     {"dropped"}},
    {"a quoted cell the input ends inside", "Title,Year\n\"Open cell\nstill open", 1,
     {"TI  - Open cell\r\nstill open"}, {}},
    {"R's NA is a missing value", "Title,Volume,Issue\nT,NA,2\n", 1, {"TI  - T", "IS  - 2"}, {"NA"}},
};

TEST_F(TodayReader, TableColumnsByTheirDatabasesNames) {
  for (const Case& c : tableCases) {
    SCOPED_TRACE(c.what);
    std::string out = run(InputFormat::Table, OutputFormat::Ris, c.input);
    EXPECT_EQ(count, c.count);
    expectRis(out, c);
  }
}

// Web of Science's "Tab-delimited (Win)": UTF-16 with its byte-order mark,
// CR LF, a tab at the end of each line; its two-letter tags as the names.
TEST_F(TodayReader, WebOfScienceTabDelimitedInUtf16) {
  std::string out = run(InputFormat::Table, OutputFormat::Ris, fixture("wos_tab_delimited_utf16.txt"));
  EXPECT_EQ(count, 2);
  // expectRis reads neither of the first two members nor the count, so they are only filled in.
  // The absent "Müller, J" carries its CR LF: the short name may stand inside the address, as in
  // "[Müller, J] Univ Bonn", but may not end a line as an author. The absent tab shows that the
  // one closing each input line reaches no value.
  expectRis(out, {"", "", 2,
                  {"AU  - Müller, Jörg", "AU  - Smith, Anna Beth", "TI  - Heat, light and sound",
                   "T2  - JOURNAL OF TESTS", "PY  - 2019", "VL  - 12", "IS  - 3", "SP  - 101", "EP  - 110",
                   "DO  - 10.1000/wos.1", "AN  - 31234567", "KW  - heat", "KW  - light", "AU  - Brown, Kim",
                   "AD  - [Müller, J] Univ Bonn, Bonn, Germany.", "N1  - Z9: 4"},
                  {"Müller, J\r\n", "\t"}});
}

TEST_F(TodayReader, BibtexMacrosAccentsConcatenationAndNames) {
  std::string out = run(InputFormat::Bibtex, OutputFormat::Ris, fixture("bibtex/macros_accents.bib"));
  EXPECT_EQ(count, 3);
  // A month without a day leaves the day's place empty, as in 1999/03//. The lone backslash among
  // the absent parts means that no TeX command may come through undecoded, in whatever field it
  // stood.
  expectRis(out, {"", "", 3,
                  {"TY  - JOUR", "AU  - Müller, Jörg", "AU  - van der Berg, Anna", "AU  - van Beethoven, Ludwig",
                   "AU  - World Health Organization", "AU  - Smith, Jr., John",
                   "TI  - Über die Größe von Cafés & Bars: 50% mehr", "T2  - Journal of Biology Letters",
                   "PY  - 1999", "VL  - 12", "IS  - 3", "SP  - 101", "EP  - 110", "DO  - 10.1000/j_1999",
                   "DA  - 1999/03//", "TY  - CHAP", "AU  - García Márquez, Gabriel", "AU  - Džeko, Edin",
                   "TI  - The Škoda Çağlar study", "T2  - Proceedings of the Springer meeting", "SP  - 7",
                   "TY  - BOOK", "A2  - de La Fontaine, Jean", "TI  - Fables", "PB  - Springer"},
                  {"comment", "noopsort", "\\"}});
}

// One field of each reference's item, as the reader of format makes it.
const ItemRules* capturedRules = nullptr;
// Set by fieldOfEach before each read. These are globals because capture is handed over as a plain
// function and receives nothing but the conversion and a flag.
ItemField capturedField = TitleField;
std::vector<std::string> captured;

// Stands where the output would be written: the record becomes an item, the first value of the
// chosen field is copied out, and the record is cleared so that nothing of it shows up in the next
// one. A reference without the field still adds an entry, an empty string.
bool capture(Conversion& conversion, bool) {
  buildItem(conversion.item, conversion.record, *capturedRules);
  TextView value = firstValue(conversion.item, capturedField);
  captured.emplace_back(value.text, value.length);
  fullRecordClear(conversion.record);
  return true;
}

// Runs a reader alone, with capture in place of an output format. The deliver function, the rules
// and the field have to be set before read(), since the reader calls capture while it runs. The
// result is returned as a copy, so the next call's clear() does not touch it.
std::vector<std::string> fieldOfEach(InputFormat format, ItemField field, const std::string& input) {
  std::string path = temporaryPath("in.txt");
  writeFile(path, input);
  openStream(inputStream, path.c_str(), OpenMode::ReadExisting);
  Conversion conversion{};
  conversionStart(conversion, true);
  conversion.deliver = capture;
  capturedRules = inputFormatInfo(format).rules;
  capturedField = field;
  captured.clear();
  inputFormatInfo(format).read(conversion);
  conversionRelease(conversion);
  inputStream.close();
  return captured;
}

// Each reference of a table carries the database its columns name, as its
// item's database; a generic table names none but by a column of its own.
TEST_F(TodayReader, EachReferenceNamesItsDatabase) {
  const struct {
    const char* input;
    const char* database;
  } cases[] = {
      {"\"Authors\",\"Title\",\"Source title\",\"EID\"\n\"A B.\",\"T\",\"J\",\"2-s\"\nC D.,U,K,3-s\n", "Scopus CSV"},
      {"PMID,Title,Authors,Citation\n1,T,Lim SM,\"J. 2020;1:2.\"\n2,U,Xu L,J.\n", "PubMed CSV"},
      {"Lens ID,Title\n000-111,T\n000-112,U\n", "Lens"},
      {"title,author\nT,\"Smith, J\"\nU,\"Doe, J\"\n", ""},
      // A merged set's column "source" names the database, never the journal.
      {"title,source\nT,Embase\nU,Embase\n", "Embase"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // Comparing whole vectors checks the number of records too: each input has two rows, and both
    // must name the database. For the plain title and author table that means two empty strings,
    // not an empty list.
    EXPECT_EQ(fieldOfEach(InputFormat::Table, DatabaseField, c.input), std::vector<std::string>(2, c.database));
  }
}

// A BibTeX entry's date: its own, else its year and month.
TEST_F(TodayReader, BibtexDatesOfYearAndMonth) {
  // The order of the fields does not matter: entry a gives its month first. The macro mar and the
  // number 11 both end as two digits. Entry d has a date of its own, which wins over January 2003.
  // A month without a year (e) and a year that is no number (f) give an empty date, yet keep their
  // place in the list.
  std::vector<std::string> dates = fieldOfEach(
      InputFormat::Bibtex, DateField,
      "@misc{a, month = mar, year = 1999}\n@misc{b, year = {2001}, month = {11}}\n@misc{c, year = 2002}\n"
      "@misc{d, date = {2003-04-05}, year = 2003, month = jan}\n@misc{e, month = {May}}\n@misc{f, year = {n.d.}}\n");
  EXPECT_EQ(dates, (std::vector<std::string>{"1999-03", "2001-11", "2002", "2003-04-05", "", ""}));
}

// The keys stay, made unique again in the output; a corporate author keeps
// its braces.
TEST_F(TodayReader, BibtexKeysAndCorporateAuthorsStay) {
  std::string out = run(InputFormat::Bibtex, OutputFormat::Bibtex, fixture("bibtex/macros_accents.bib"));
  // Each key is matched up to its comma and line end, so mueller1999 cannot pass merely as the
  // beginning of mueller1999a. The braces matter when the file is read again: without them BibTeX
  // would take the organization's name apart as a person's.
  for (const char* part : {"@article{mueller1999,\r\n", "@incollection{garcia2001,\r\n", "@book{mueller1999a,\r\n",
                           "and {World Health Organization} and"})
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
}

// A key cell may hold anything; the BibTeX key keeps what a key may hold,
// and one with nothing left is made as for a table without keys.
TEST_F(TodayReader, ATablesKeyCellKeepsWhatABibtexKeyMayHold) {
  // From "a} b,{c" the braces, the blank and the comma go, which leaves abc. From "{ }" nothing is
  // left, so the key is made from the title Sun.
  std::string out = run(InputFormat::Table, OutputFormat::Bibtex, "key,title\n\"a} b,{c\",Tea\n\"{ }\",Sun\n");
  EXPECT_NE(out.find("@misc{abc,\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("@misc{sun,\r\n"), std::string::npos) << out;
  // A brace carried over from a key cell would upset this balance and, with it, the bounds of the
  // entry.
  EXPECT_EQ(std::count(out.begin(), out.end(), '{'), std::count(out.begin(), out.end(), '}')) << out;
}

// In the first case a quote inside braces does not end the quoted value. An unknown macro adds
// nothing to what it is joined with, so T # nothere gives T. In "Jean de la Fontaine" the
// lower-case words go with the last name, and AND parts names as well as "and" does. The empty
// braces after \O end the command's name and leave neither brace nor blank, giving "Øre"; an
// accent over \i gives an accented i.
const Case bibtexCases[] = {
    {"quoted values with braces, parentheses round an entry, junk between entries",
     "junk @misc(a1, title = \"A {\"}quoted{\"} \\& {B}races\", year = \"2001\")\n"
     "more junk\n@ARTICLE{b2,author={Doe, J.},journal={J},title={T},year=2002,}", 2,
     {"TI  - A \"quoted\" & Braces", "PY  - 2001", "AU  - Doe, J.", "T2  - J", "PY  - 2002"}, {"junk"}},
    {"an unknown macro is empty, a field without a value is passed over",
     "@misc{c, title = {T} # nothere, broken, note = {N}}", 1, {"TI  - T", "N1  - N"}, {"nothere", "broken"}},
    {"names: First von Last, one word, three parts, lower-case and",
     "@misc{d, author = {Jean de la Fontaine AND Plato and Ford, Jr, Henry}}", 1,
     {"AU  - de la Fontaine, Jean", "AU  - Plato", "AU  - Ford, Jr, Henry"}, {}},
    {"names: an \"and\" twice in a row leaves no name between them",
     "@misc{g, author = {Doe, A and and Roe, B}}", 1, {"AU  - Doe, A", "AU  - Roe, B"}, {"AU  - \r\n", "AU  - and"}},
    {"TeX commands: escapes, named letters, unknown commands keep their argument",
     "@misc{e, title = {\\O{}re \\ss{} \\textit{x}~y \\$5 \\'{\\i}}}", 1, {"TI  - Øre ß x y $5 í"}, {}},
    {"runs of blanks and ties in short and long values, at the end too",
     "@misc{f, title = {Sleep and light  in a trial}, note = {A  B}, abstract = {Sleep and light in a trial "
     "of adults with a c~d}, address = {Lyon \\& Paris  }}", 1,
     {"TI  - Sleep and light in a trial", "N1  - A B", "AB  - Sleep and light in a trial of adults with a c d",
      "CY  - Lyon & Paris"}, {}},
};

TEST_F(TodayReader, BibtexValuesAndNames) {
  for (const Case& c : bibtexCases) {
    SCOPED_TRACE(c.what);
    std::string out = run(InputFormat::Bibtex, OutputFormat::Ris, c.input);
    EXPECT_EQ(count, c.count);
    expectRis(out, c);
  }
}

// What Nuvoro writes as BibTeX reads back to the same BibTeX.
TEST_F(TodayReader, NuvorosOwnBibtexReadsBackTheSame) {
  std::string medline =
      "PMID- 111\nTI  - A & B_c {d} 50% ~e^\nFAU - van der Berg, Anna\nAU  - van der Berg A\nCN  - WHO Group\n"
      "DP  - 2001 Mar\nJT  - J Test\nVI  - 5\nIP  - 2\nPG  - 123-30\nLID - 10.1/a_b [doi]\nAB  - An abstract.\n"
      "OT  - heat\nMH  - Cold\n";
  std::string first = run(InputFormat::Medline, OutputFormat::Bibtex, medline);
  std::string second = run(InputFormat::Bibtex, OutputFormat::Bibtex, first);
  // Equal texts show only that a second pass changes nothing; a title damaged in the first pass
  // could still pass here. The RIS made below from the same BibTeX closes that gap.
  EXPECT_EQ(second, first);
  // TeX's specials written and read back as the text they stand for.
  std::string ris = run(InputFormat::Bibtex, OutputFormat::Ris, first);
  EXPECT_NE(ris.find("TI  - A & B_c {d} 50% ~e^\r\n"), std::string::npos) << first << ris;
}
}  // namespace
