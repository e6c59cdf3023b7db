#include "formats/source_parser.h"

#include <gtest/gtest.h>

#include <cstring>

#include "settings/app_settings.h"
#include "record/record.h"
#include "formats/tagged_reader.h"

namespace {
char line[1001];

void parse(InputFormat format, const char* text) {
  appSettings.inputFormat = format;
  std::strcpy(line, text);
  EXPECT_EQ(parseSource(line), SourceCode);
}

struct Expected {
  const char* source;
  const char* year;
  const char* volume;
  const char* pages;
};

void expectFields(const Expected& e, const char* context) {
  char source[sourceSize];
  std::strcpy(source, reference.source);
  trimEnd(source, " ");
  EXPECT_STREQ(source, e.source) << context;
  EXPECT_STREQ(reference.year, e.year) << context;
  EXPECT_STREQ(reference.volume, e.volume) << context;
  EXPECT_STREQ(reference.pages, e.pages) << context;
}

TEST(SourceParser, WorkedExamples) {
  struct Case {
    InputFormat format;
    const char* line;
    Expected fields;
  } cases[] = {
      {InputFormat::Medline, "SO  - J Biol Chem 1987 Jan 15;262(2):123-30", {"J Biol Chem", "1987", "262(2)", "123-30"}},
      {InputFormat::Medline, "SO  - J Am Acad Dermatol 1987 Jan;16(1 Pt 1):1-10",
       {"J Am Acad Dermatol", "1987", "16(1 Pt 1)", "1-10"}},
      {InputFormat::Medline, "SO  - Proceedings of the Annual Meeting", {"Proceedings of the Annual Meeting", "", "", ""}},
      {InputFormat::Eric, "JN: Journal-of-Reading; v30 n2 p112-18 Nov 1986", {"Journal of Reading", "1986", "30(2)", "112-18"}},
      {InputFormat::Eric, "JN: Reading-Teacher; v40 p112-18 Nov 1986", {"Reading Teacher", "1986", "40", "112-18"}},
      {InputFormat::PsycLit, "JN: Journal-of-Applied-Psychology; 1987 Feb Vol 72(1) 54-59",
       {"Journal of Applied Psychology", "1987", "72(1)", "54-59"}},
      {InputFormat::PsycLit, "JN: Journal-of-Counseling-Psychology; 1986 Oct 33(4) 400-405",
       {"Journal of Counseling Psychology", "1986", "Oct", "33(4)"}},
      {InputFormat::BrsColleague, "SO  Arch-Intern-Med. 1987 Feb. 147(2). P 300-5 (Review)",
       {"Arch Intern Med", "1987", "147(2)", "300-5"}},
      {InputFormat::BrsColleague, "SO  AM-J-PSYCHIATRY. 1987 JAN. 144(1). P 26-31.", {"AMJPSYCHIATRY", "1987", "144(1)", "26-31"}},
      // Edge cases: no semicolon after the MEDLINE year; no full stop in a BRS line; an empty MEDLINE text.
      {InputFormat::Medline, "SO  - J Test 1990 May", {"J Test", "1990", "", ""}},
      {InputFormat::BrsColleague, "SO  Arch-Intern-Med 1987 Feb", {"Arch Intern Med 1987 Feb", "", "", ""}},
      {InputFormat::Medline, "SO  -", {"", "", "", ""}},
      // A MEDLINE group in parentheses closed on the line is part of the journal's name; an
      // unclosed one, or one closed only after the volume's semicolon, is plain text.
      {InputFormat::Medline, "SO  - Spine (Phila Pa 1976). 2019 Jan 1;44(1):E1-E8.",
       {"Spine (Phila Pa 1976).", "2019", "44(1)", "E1-E8"}},
      {InputFormat::Medline, "SO  - Am J Orthop (Belle Mead NJ). 2014 Nov;43(11):E266-71.",
       {"Am J Orthop (Belle Mead NJ).", "2014", "43(11)", "E266-71"}},
      {InputFormat::Medline, "SO  - Spine (Phila Pa 1976 2019;44(1):E1-E8.", {"Spine (Phila Pa", "1976", "44(1)", "E1-E8"}},
      // A 24-character ERIC volume gets the "(" of its issue but no ")".
      {InputFormat::Eric, "JN: J; v123456789012345678901234 n5 p1", {"J", "", "123456789012345678901234(", "1"}},
  };
  for (const Case& c : cases) {
    clearReference();
    parse(c.format, c.line);
    expectFields(c.fields, c.line);
  }
}

TEST(SourceParser, BrsReviewOnlyAfterThePagesAddsAKeyword) {
  struct Case { const char* line; const char* keywords; } cases[] = {
      {"SO  Arch-Intern-Med. 1987 Feb. 147(2). P 300-5 (Review)", "Review; "},
      {"SO  Arch (Review) Med. 1987 Feb. 147(2). P 300-5", ""},
  };
  for (const Case& c : cases) {
    clearReference();
    parse(InputFormat::BrsColleague, c.line);
    EXPECT_STREQ(reference.keywords, c.keywords) << c.line;
  }
}

// "Review; " takes 8 characters and the field keeps one for its end: it is
// added while fewer than 992 characters of keywords stand before it.
TEST(SourceParser, BrsReviewOnlyWhileItFits) {
  for (int held : {990, 991, 992}) {
    clearReference();
    std::memset(reference.keywords, 'k', static_cast<size_t>(held));
    reference.keywords[held] = '\0';
    grownLengths.keywords = held;
    parse(InputFormat::BrsColleague, "SO  Arch-Intern-Med. 1987 Feb. 147(2). P 300-5 (Review)");
    std::string expected = std::string(static_cast<size_t>(held), 'k') + (held < 992 ? "Review; " : "");
    EXPECT_EQ(reference.keywords, expected) << held;
    EXPECT_EQ(grownLengths.keywords, static_cast<int>(expected.size())) << held;
  }
}

TEST(SourceParser, MedlineSourceRunningOnRefillsSourceOnly) {
  clearReference();
  parse(InputFormat::Medline, "SO  - Journal of the American Medical");
  parse(InputFormat::Medline, "      Association 1987 Feb;257(6):800-3");
  expectFields({"Association", "1987", "257(6)", "800-3"}, "continued");
  // Later source lines replace the source but keep year, volume and pages.
  parse(InputFormat::Medline, "SO  - Other Journal 1999;1:2");
  expectFields({"Other Journal", "1987", "257(6)", "800-3"}, "second line");
  // A continuation that starts with digits leaves the source as it was.
  parse(InputFormat::Medline, "   1999;1:2");
  expectFields({"Other Journal", "1987", "257(6)", "800-3"}, "digits first");
}

TEST(SourceParser, CutsAtTheFieldLimits) {
  clearReference();
  std::string longSource(600, 'x');
  parse(InputFormat::Medline, ("SO  - " + longSource + " 19871;" + std::string(30, '7') + ":" + std::string(30, '8')).c_str());
  EXPECT_EQ(std::strlen(reference.source), 499u);  // 500 taken, the last one dropped
  EXPECT_STREQ(reference.year, "");                 // the position is not on a digit
  EXPECT_EQ(std::string(reference.volume), std::string(25, '7'));
  // The volume copy stopped inside the volume; the pages go on from there.
  EXPECT_EQ(std::string(reference.pages), std::string(4, '7') + ":" + std::string(20, '8'));
  clearReference();
  parse(InputFormat::Medline, "SO  - J 19871;5:1");
  EXPECT_STREQ(reference.year, "1987");
}

TEST(SourceParser, HyphenRule) {
  struct Case { const char* journal; const char* source; } cases[] = {
      {"Journal-of-Reading", "Journal of Reading"}, {"J-Am-Med", "J Am Med"}, {"AM-J-PSYCHIATRY", "AMJPSYCHIATRY"},
      {"A--B", "A-B"}, {"A-b", "Ab"}, {"A-bc", "A bc"}, {"X-", "X"},
  };
  for (const Case& c : cases) {
    clearReference();
    parse(InputFormat::Eric, (std::string("JN: ") + c.journal + ";").c_str());
    EXPECT_STREQ(reference.source, c.source) << c.journal;
  }
}
}  // namespace
