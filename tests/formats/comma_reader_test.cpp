#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "record/record.h"
#include "tests/support/engine_fixture.h"

namespace {
class CommaReader : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    use(InputFormat::CommaDelimited, OutputFormat::CommaDelimited);
  }
};

std::string line(const char* f1, const char* f2 = "", const char* f3 = "", const char* f4 = "", const char* f5 = "",
                 const char* f6 = "", const char* f7 = "", const char* f10 = "") {
  return std::string("\"") + f1 + "\",\"" + f2 + "\",\"" + f3 + "\",\"" + f4 + "\",\"" + f5 + "\",\"" + f6 + "\",\"" + f7 +
         "\",\"\",\"\",\"" + f10 + "\"";
}

TEST_F(CommaReader, OneLineIsOneReference) {
  std::string in = line("Smith JA; Jones B", "Title", "J Biol", "1990", "12", "3", "1-9", "Enzymes; Heat") + "\n";
  EXPECT_EQ(convert(in), line("Smith JA; Jones B", "Title", "J Biol", "1990", "12(3)", "", "1-9", "Enzymes; Heat") + "\r\n");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(convert(""), "");
  EXPECT_EQ(count, 0);
}

TEST_F(CommaReader, VolumeAndIssue) {
  struct Case { std::string volume; const char* issue; std::string stored; } cases[] = {
      {"12", "3", "12(3)"},
      {"12", "", "12"},
      {std::string(20, 'v'), "12345", std::string(20, 'v') + "(12)"},
      {std::string(22, 'v'), "3", std::string(22, 'v') + "()"},
      {std::string(23, 'v'), "3", std::string(23, 'v') + "()"},
      {std::string(24, 'v'), "3", std::string(24, 'v')},
      {std::string(30, 'v'), "3", std::string(25, 'v')},
  };
  use(InputFormat::CommaDelimited, OutputFormat::Medline);
  for (const Case& c : cases) {
    std::string out = convert(line("", "", "", "", c.volume.c_str(), c.issue) + "\n");
    std::string vi = c.stored.substr(0, c.stored.find('('));
    EXPECT_NE(out.find("VI  - " + vi + "\r\n"), std::string::npos) << c.volume << " " << c.issue;
    EXPECT_NE(out.find("SO  -   ; " + c.stored + ":"), std::string::npos) << out;
  }
}

TEST_F(CommaReader, InputSeparatorsBecomeTheRecordsOwn) {
  use(InputFormat::CommaDelimited, OutputFormat::Medline);
  struct Case { const char* authorSep; const char* keywordSep; const char* authors; const char* keywords; const char* au; const char* mh; } cases[] = {
      {"; ", "; ", "Smith JA; Jones B", "Enzymes; Heat", "AU  - Smith JA\r\nAU  - Jones B\r\n", "MH  - Enzymes\r\nMH  - Heat\r\n"},
      {",", ";", "Smith JA,Jones B", "Enzymes;Heat", "AU  - Smith JA\r\nAU  - Jones B\r\n", "MH  - Enzymes\r\nMH  - Heat\r\n"},
      {"/", "/", "Smith JA/Jones B", "Enzymes/ Heat", "AU  - Smith JA\r\nAU  - Jones B\r\n", "MH  - Enzymes\r\nMH  - Heat\r\n"},
      {"", "", "Smith JA; Jones B", "Enzymes, Heat", "AU  - Smith JA; Jones B\r\n", "MH  - Enzymes, Heat\r\n"},
      // The separator's first character alone is text.
      {"; ", "; ", "Smith;Jones B; Brown", "Enzymes; Heat", "AU  - Smith;Jones B\r\nAU  - Brown\r\n", "MH  - Enzymes\r\nMH  - Heat\r\n"},
      {"ab", "; ", "XaYabZa", "Enzymes; Heat", "AU  - XaY\r\nAU  - Za\r\n", "MH  - Enzymes\r\nMH  - Heat\r\n"},
  };
  for (const Case& c : cases) {
    std::strcpy(appSettings.inAuthorSep, c.authorSep);
    std::strcpy(appSettings.inKeywordSep, c.keywordSep);
    std::string out = convert(line(c.authors, "T", "", "", "", "", "", c.keywords) + "\n");
    EXPECT_EQ(out.substr(0, out.find("TI  - ")), c.au) << c.authors;
    size_t mh = out.find("MH  - ");
    ASSERT_NE(mh, std::string::npos) << out;
    EXPECT_EQ(out.substr(mh, out.find("SO  - ") - mh), c.mh) << c.keywords;
  }
  // A one-character separator grows the field, which is then cut at 500.
  std::string authors;
  for (int i = 0; i < 120; ++i) authors += "ab,c";
  use(InputFormat::CommaDelimited, OutputFormat::CommaDelimited);
  std::strcpy(appSettings.inAuthorSep, ",");
  std::strcpy(appSettings.outAuthorSep, "");
  std::string out = convert(line(authors.c_str()) + "\n");
  std::string expected;
  for (int i = 0; i < 120; ++i) expected += "ab, c";
  EXPECT_EQ(out.substr(1, out.find('"', 1) - 1), expected.substr(0, 500));
}

// Only the whole separator is replaced: its first character alone, a part of
// it at the end of the field and a run of its first character stay text.
TEST_F(CommaReader, SeparatorsAmongTheirOwnFirstCharacters) {
  struct Case { const char* separator; const char* keywords; const char* stored; } cases[] = {
      {"; ", "a;b; c", "a;b;c"}, {"; ", "a;; b", "a;;b"}, {"; ", "a; b;", "a;b;"},
      {"; ", "; a; ", ";a;"},    {"ab", "aab", "a;"},     {"ab", "xaaab", "xaa;"},
      {"/", "/a//b/", ";a;;b;"}, {"; ", ";;;", ";;;"},    {"; ", "none", "none"},
  };
  std::strcpy(appSettings.outKeywordSep, "");
  for (const Case& c : cases) {
    std::strcpy(appSettings.inKeywordSep, c.separator);
    std::string out = convert(line("A", "", "", "", "", "", "", c.keywords) + "\n");
    EXPECT_EQ(out, line("A", "", "", "", "", "", "", c.stored) + "\r\n") << c.separator << " in " << c.keywords;
  }
  // The cut at 500 falls inside a replacement: the comma stays, its blank goes.
  std::string authors;
  for (int i = 0; i < 300; ++i) authors += "a,";
  std::strcpy(appSettings.inAuthorSep, ",");
  std::strcpy(appSettings.outAuthorSep, "");
  std::string out = convert(line(authors.c_str()) + "\n");
  std::string expected;
  for (int i = 0; i < 166; ++i) expected += "a, ";
  EXPECT_EQ(out.substr(1, out.find('"', 1) - 1), expected + "a,");
}

TEST_F(CommaReader, OddLayouts) {
  struct Case { const char* name; std::string input; std::string output; int count; } cases[] = {
      {"line break inside a field", "\"A\",\"Two\nlines\"\n", line("A", "Two lines") + "\r\n", 1},
      {"unquoted value skipped", "\"A\",\"T\",\"S\",1990,\"12\"\n", line("A", "T", "S", "12") + "\r\n", 1},
      {"unquoted value last on its line", "\"A\",1990\n\"T\"\n", line("A", "T") + "\r\n", 1},
      {"comma after the last field", "\"A\",\n\"T\"\n", line("A", "T") + "\r\n", 1},
      {"quote inside a field", "\"A\",\"Say \"hi\" now\",\"S\"\n", line("A", "Say ", "S") + "\r\n", 1},
      {"CR LF and Ctrl+Z", "\"A\"\r\n\"B\"\r\n\x1a\"C\"\r\n", line("A") + "\r\n" + line("B") + "\r\n", 2},
      {"bytes above 127 pass", "\"\xE9t\xFC\"\n", line("\xE9t\xFC") + "\r\n", 1},
      // The record is emptied at each reference: nothing is inherited.
      {"short line after a full one", line("A", "T", "S", "1990", "1", "2", "3", "K") + "\n\"B\"\n",
       line("A", "T", "S", "1990", "1(2)", "", "3", "K") + "\r\n" + line("B") + "\r\n", 2},
      // Cut short by the end of the input, the last reference is still written.
      {"no final line end", "\"A\"\n\"B\",\"T\"", line("A") + "\r\n" + line("B", "T") + "\r\n", 2},
      {"opening quote at the very end", "\"A\"\n\"", line("A") + "\r\n" + line("") + "\r\n", 2},
      {"nothing after the last line end", "\"A\"\n  \n", line("A") + "\r\n", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(c.input), c.output) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
  }
}

TEST_F(CommaReader, FieldOver999KeepsTheLaterFieldsInPlace) {
  std::string title(1500, 't');
  std::string out = convert("\"A\",\"" + title + ", still title\",\"S\",\"1990\"\n");
  EXPECT_EQ(out, line("A", std::string(500, 't').c_str(), "S", "1990") + "\r\n");
  // Keywords take up to 1000 characters, from a field cut at 999.
  std::string keywords(1200, 'k');
  out = convert(line("A", "", "", "", "", "", "", keywords.c_str()) + "\n");
  EXPECT_NE(out.find("\"" + std::string(999, 'k') + "\"\r\n"), std::string::npos);
}

// The input comes in loads of 64 KiB: a field, its quotes, a cut at 999 or
// a line end may lie across two.
TEST_F(CommaReader, ReferencesAcrossBufferLoads) {
  const std::string title(1200, 'x');
  const std::string second = line("Smith JA; Jones B", title.c_str(), "J Biol", "1990");
  const std::string expected = line("A", std::string(500, 't').c_str()) + "\r\n" +
                               line("Smith JA; Jones B", std::string(500, 'x').c_str(), "J Biol", "1990") + "\r\n" +
                               line("B", std::string(500, 'y').c_str()) + "\r\n";
  // The next load is full: nothing of the one before is left to be read by mistake.
  const std::string third = "\"B\",\"" + std::string(70000, 'y') + "\"\r\n";
  // Where the load ends in the second reference: before and after its
  // first quote, in and after the authors, in the title, at its cut and
  // its closing quote, between CR and LF.
  for (size_t at : {size_t{0}, size_t{1}, size_t{5}, size_t{18}, size_t{19}, size_t{21}, size_t{1020}, size_t{1221},
                    second.size() + 1}) {
    std::string first = "\"A\",\"" + std::string(65536 - 8 - at, 't') + "\"\r\n";
    EXPECT_EQ(convert(first + second + "\r\n" + third), expected) << at;
    EXPECT_EQ(count, 3) << at;
  }
}

TEST_F(CommaReader, AFailedWriteStopsTheReading) {
  std::string in;
  for (int i = 0; i < 2000; ++i) in += line("Author", std::string(80, 't').c_str()) + "\n";
  EXPECT_FALSE(convertInto(in, "/dev/full"));
  EXPECT_GT(count, 0);
  EXPECT_LT(count, 2000);
}

TEST_F(CommaReader, BlankLineSeparatedReferencesSpanLines) {
  appSettings.blankLineSeparated = 1;
  std::string in = "\"A\",\"T\",\"S\",\"1990\",\"1\"\n\"\",\"2\",\"\",\"\",\"K\"\n\n\"B\"\n \n\"C\"\n\n\"D\"";
  // A line holding only a space does not end a reference.
  EXPECT_EQ(convert(in), line("A", "T", "S", "1990", "1", "", "2", "K") + "\r\n" + line("B", "C") + "\r\n" +
                             line("D") + "\r\n");
  EXPECT_EQ(count, 3);
}
}  // namespace
