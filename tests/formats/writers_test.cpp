/*
 * These tests drive the comma-delimited and MEDLINE writers through the engine and compare the
 * bytes that come out. A test first calls use() to choose the formats, then fills the global
 * reference through setRecord, and then takes the text that writeRecord() returns. The comma tests
 * also change the separators in the global appSettings before they write. Expected text is built
 * from the same pieces as the input, so that long values, where wrapping and buffer limits matter,
 * can be compared whole.
 */
#include "formats/writers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "record/record.h"
#include "tests/support/engine_fixture.h"

namespace {
using CommaWriter = EngineTest;
using MedlineWriter = EngineTest;

// Copies with strcpy into the fixed fields of the shared reference, so nothing checks the lengths:
// a caller must keep each text within its field. The other fields of the reference keep what they
// held.
void setRecord(const char* authors, const char* title, const char* source, const char* year, const char* volume,
               const char* pages, const char* keywords) {
  std::strcpy(reference.authors, authors);
  std::strcpy(reference.title, title);
  std::strcpy(reference.source, source);
  std::strcpy(reference.year, year);
  std::strcpy(reference.volume, volume);
  std::strcpy(reference.pages, pages);
  std::strcpy(reference.keywords, keywords);
}

TEST_F(CommaWriter, TenQuotedFieldsInTheirPlaces) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  // No field has been set yet, so this is the empty record: ten pairs of quotes, nine commas and
  // the line end.
  EXPECT_EQ(writeRecord(), "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  setRecord("Smith JA", "Say \"hi\"", "J Biol", "1990", "12(3)", "1-9", "Heat");
  // The seven values land in places 1 to 5, 7 and 10. Places 6, 8 and 9 stay as empty quotes, so
  // that the later columns do not shift.
  EXPECT_EQ(writeRecord(), "\"Smith JA\",\"Say \"hi\"\",\"J Biol\",\"1990\",\"12(3)\",\"\",\"1-9\",\"\",\"\",\"Heat\"\r\n");
}

TEST_F(CommaWriter, SeparatorsBetweenAuthorsAndKeywords) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  // Authors are split at a comma followed by a blank, so "Smith JA,Jones B" has no separator to
  // replace. Keywords are split at a semicolon, and one blank after it goes with it: ";  d" with
  // the separator "; " becomes "; " followed by the second blank and "d". An empty separator
  // leaves the text as it was entered.
  struct Case {
    const char* authorSep;
    const char* keywordSep;
    const char* authors;
    const char* keywords;
    const char* writtenAuthors;
    const char* writtenKeywords;
  } cases[] = {
      {"; ", "; ", "Smith JA, Jones B, Brown C", "a;b; c;  d", "Smith JA; Jones B; Brown C", "a; b; c;  d"},
      {"&", "/", "Smith JA, Jones B, Brown C", "a;b; c", "Smith JA&Jones B&Brown C", "a/b/c"},
      {"/", "", "Smith JA, Jones B", "a;b; c", "Smith JA/Jones B", "a;b; c"},
      {",", " ", "Smith JA, Jones B", "a; b", "Smith JA, Jones B", "a b"},
      {" ", ";", "Smith JA, Jones B", "a; b", "Smith JA, Jones B", "a;b"},
      {", ", "; ", "Smith JA, Jones B", "", "Smith JA, Jones B", ""},
      {"", "; ", "Smith JA, Jones B", "", "Smith JA, Jones B", ""},
      {"; ", "/", "Smith JA", ";a; ;b;", "Smith JA", "/a//b/"},
      {"; ", "; ", "Smith JA,Jones B", "", "Smith JA,Jones B", ""},
      // A pair that a replacement makes is not replaced again.
      {"x,", "; ", "a,  b", "", "ax, b", ""},
      // A line end in a separator is written as CR LF, as every line end is.
      {"\n", "\n\n", "Smith JA, Jones B", "a; b;c", "Smith JA\r\nJones B", "a\r\n\r\nb\r\n\r\nc"},
      {"\n;", "\n", "Smith JA,Jones B, Brown C", "a;", "Smith JA,Jones B\r\n;Brown C", "a\r\n"},
  };
  for (const Case& c : cases) {
    std::strcpy(appSettings.outAuthorSep, c.authorSep);
    std::strcpy(appSettings.outKeywordSep, c.keywordSep);
    setRecord(c.authors, "", "", "", "", "", c.keywords);
    std::string expected = std::string("\"") + c.writtenAuthors + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" +
                           c.writtenKeywords + "\"\r\n";
    EXPECT_EQ(writeRecord(), expected) << "'" << c.authorSep << "' '" << c.keywordSep << "'";
    // The replaced separators may appear in the output only; the keywords in the reference must
    // still be the ones entered.
    EXPECT_STREQ(reference.keywords, c.keywords);
  }
}

// Every field at its longest, every separator grown to two line ends.
TEST_F(CommaWriter, TheLongestLineComesOutWhole) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  std::strcpy(appSettings.outAuthorSep, "\n\n");
  std::strcpy(appSettings.outKeywordSep, "\n\n");
  std::string authors, writtenAuthors, writtenKeywords;
  // The 250 pairs of comma and blank fill 500 characters, and each pair grows into the four bytes
  // of two CR LFs, 1000 bytes in all. The 1000 semicolons grow into 4000 in the same way.
  for (int i = 0; i < 250; ++i) authors += ", ", writtenAuthors += "\r\n\r\n";
  for (int i = 0; i < 1000; ++i) writtenKeywords += "\r\n\r\n";
  std::string title(500, 't'), source(500, 's'), volume(25, 'v'), pages(25, 'p');
  setRecord(authors.c_str(), title.c_str(), source.c_str(), "1990", volume.c_str(), pages.c_str(),
            std::string(1000, ';').c_str());
  // The values come to 6054 bytes; with 20 quotes, 9 commas and the line end the line is 6085
  // bytes long, far more than the fields held.
  EXPECT_EQ(writeRecord(), "\"" + writtenAuthors + "\",\"" + title + "\",\"" + source + "\",\"1990\",\"" + volume +
                               "\",\"\",\"" + pages + "\",\"\",\"\",\"" + writtenKeywords + "\"\r\n");
}

TEST_F(MedlineWriter, SampleBlock) {
  use(InputFormat::Medline, OutputFormat::Medline);
  setRecord("Smith JA, Jones B", "Effects of heat on enzymes", "J Biol Chem", "1990", "265(12)", "1234-9",
            "Enzymes; Hot Temperature");
  // One reference field can feed several lines. The source appears in SO and, in capitals, in TA;
  // the year in SO and DP; the pages in SO and PG; and "265(12)" whole in SO but taken apart in IP
  // and VI.
  EXPECT_EQ(writeRecord(),
            "AU  - Smith JA\r\nAU  - Jones B\r\nTI  - Effects of heat on enzymes.\r\nMH  - Enzymes\r\n"
            "MH  - Hot Temperature\r\nSO  - J Biol Chem 1990; 265(12):1234-9\r\nDP  - 1990\r\nTA  - J BIOL CHEM\r\n"
            "PG  - 1234-9\r\nIP  - 12\r\nVI  - 265\r\n\r\n");
}

TEST_F(MedlineWriter, EmptyAndOddFields) {
  use(InputFormat::Medline, OutputFormat::Medline);
  setRecord("", "", "", "", "", "", "");
  // Without keywords there is no MH line, while the other tags are written even when their value
  // is empty. The title still gets its full stop.
  EXPECT_EQ(writeRecord(),
            "AU  - \r\nTI  - .\r\nSO  -   ; :\r\nDP  - \r\nTA  - " + std::string(6, ' ') + "\r\nPG  - \r\nVI  - \r\n\r\n");
  // Blanks after a comma are skipped, but the one before the first author stays, and the last
  // comma starts no further AU line. Among the keywords, semicolons side by side add nothing,
  // whereas "; ;" with a blank between gives an empty MH line. The blank at the end of "Heat " is
  // kept.
  setRecord(" Smith JA,  Jones B,", "T", "s", "", "", "", ";Enzymes; ; Heat ;;");
  EXPECT_EQ(writeRecord(),
            "AU  -  Smith JA\r\nAU  - Jones B\r\nTI  - T.\r\nMH  - Enzymes\r\nMH  - \r\nMH  - Heat \r\n"
            "SO  - s ; :\r\nDP  - \r\nTA  - S\r\nPG  - \r\nVI  - \r\n\r\n");
}

// The longest blocks: every author and keyword its own line.
TEST_F(MedlineWriter, ABlockOfHundredsOfLinesComesOutWhole) {
  use(InputFormat::Medline, OutputFormat::Medline);
  std::string authors, keywords, au, mh;
  for (int i = 0; i < 250; ++i) authors += "a,", au += "AU  - a\r\n";
  for (int i = 0; i < 500; ++i) keywords += "k;", mh += "MH  - k\r\n";
  setRecord(authors.c_str(), "T", "S", "1990", "4", "1", keywords.c_str());
  EXPECT_EQ(writeRecord(), au + "TI  - T.\r\n" + mh +
                               "SO  - S 1990; 4:1\r\nDP  - 1990\r\nTA  - S\r\nPG  - 1\r\nVI  - 4\r\n\r\n");
}

// A reference of every field at its longest is more than one block of
// output: it comes out as the same lines as short fields give, nothing lost
// or doubled where the block went out.
TEST_F(MedlineWriter, AReferenceLongerThanTheBlockComesOutWhole) {
  use(InputFormat::Medline, OutputFormat::Medline);
  std::string source;
  while (source.size() < 492) source += "Journal ";
  source += "Medicin";
  std::string authors, keywords, au, mh;
  for (int i = 0; i < 250; ++i) authors += "a,", au += "AU  - a\r\n";
  for (int i = 0; i < 500; ++i) keywords += "k;", mh += "MH  - k\r\n";
  setRecord("a", std::string(500, 'x').c_str(), source.c_str(), "1990", "4(2)", "1-9", "");
  // The same title and source with one author and no keywords give the expected lines, wrapping
  // included, so that the wrapped text need not be spelled out here.
  std::string shortFields = writeRecord();
  setRecord(authors.c_str(), std::string(500, 'x').c_str(), source.c_str(), "1990", "4(2)", "1-9", keywords.c_str());
  std::string out = writeRecord();
  size_t title = shortFields.find("TI  - "), rest = shortFields.find("SO  - ");
  // The short output is cut at its TI and SO tags, and the long author and keyword lines are put
  // where the single author and the missing keywords stood.
  EXPECT_EQ(out, au + shortFields.substr(title, rest - title) + mh + shortFields.substr(rest));
  EXPECT_GT(out.size(), 8192u);
}

TEST_F(MedlineWriter, IssueAndVolume) {
  use(InputFormat::Medline, OutputFormat::Medline);
  // The text in brackets goes to IP and what stands before them to VI. With nothing before the
  // brackets VI repeats the issue, empty brackets still give an IP line, and without brackets
  // there is none.
  struct Case { const char* volume; const char* lines; } cases[] = {
      {"265(12)", "IP  - 12\r\nVI  - 265\r\n"}, {"265", "VI  - 265\r\n"}, {"", "VI  - \r\n"},
      {"(12)", "IP  - 12\r\nVI  - 12\r\n"},      {"265()", "IP  - \r\nVI  - 265\r\n"}, {"16(1 Pt 1)", "IP  - 1 Pt 1\r\nVI  - 16\r\n"},
  };
  for (const Case& c : cases) {
    setRecord("A", "T", "S", "1990", c.volume, "1", "");
    std::string out = writeRecord();
    // The 9 is the length of "PG  - 1" with its CR LF, so the tail begins at the issue and volume
    // lines and ends with the blank line that closes the record.
    std::string tail = out.substr(out.find("PG  - 1\r\n") + 9);
    EXPECT_EQ(tail, std::string(c.lines) + "\r\n") << c.volume;
  }
}

TEST_F(MedlineWriter, WrapsAtTheLastSpaceBeforeColumn75) {
  use(InputFormat::Medline, OutputFormat::Medline);
  // Columns count from the text after the tag, and the added full stop counts too. 73 letters and
  // the stop make 74 and stay on one line; 40 letters, a blank, 33 letters and the stop make 75,
  // so the line breaks after the blank, which stays at its end. An unbroken run fills 74 columns
  // on the first line but 73 on a continuation.
  struct Case { std::string text; std::string written; } cases[] = {
      {std::string(73, 'a'), std::string(73, 'a') + ".\r\n"},
      {std::string(40, 'a') + " " + std::string(33, 'b'), std::string(40, 'a') + " \r\n      " + std::string(33, 'b') + ".\r\n"},
      {" lead", "      lead.\r\n"},
      // No space to break at: 74 characters, then the rest after the indent.
      {std::string(100, 'x'), std::string(74, 'x') + "\r\n      " + std::string(26, 'x') + ".\r\n"},
      // A blank in the 75th column still breaks the line; one in the 76th does not.
      {std::string(74, 'a') + " b", std::string(74, 'a') + " \r\n      b.\r\n"},
      {std::string(75, 'a') + " b", std::string(74, 'a') + "\r\n      a b.\r\n"},
      // The blank in the second column is the last one there: the line breaks after it.
      {"a " + std::string(80, 'b'), "a \r\n      " + std::string(73, 'b') + "\r\n      " + std::string(7, 'b') + ".\r\n"},
      {std::string(70, 'a') + " " + std::string(150, 'b'),
       std::string(70, 'a') + " \r\n      " + std::string(73, 'b') + "\r\n      " + std::string(73, 'b') + "\r\n      " +
           std::string(4, 'b') + ".\r\n"},
  };
  for (const Case& c : cases) {
    setRecord("A", c.text.c_str(), "S", "", "", "", "");
    std::string out = writeRecord();
    // Skips the six characters of the tag. With no keywords set the SO line follows the title
    // directly, so it marks where the wrapped title ends.
    size_t start = out.find("TI  - ") + 6;
    EXPECT_EQ(out.substr(start, out.find("SO  - ") - start), c.written) << c.text;
    // The shared line buffer must be empty again once the record is out, also after a title that
    // took several lines.
    EXPECT_STREQ(scratchLine, "");
  }
}
}  // namespace
