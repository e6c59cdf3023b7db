/*
 * Checks how tagged references (MEDLINE, ERIC, PsycLIT, BRS Colleague) are read, at two levels.
 * The first tests pass single lines to the add functions and look at the raw fields of the global
 * reference, which they must clear themselves. The others send whole texts through use() and
 * convert() and compare the complete comma-delimited output. A record there is ten quoted columns:
 * authors, title, source, year and volume come first, pages are the seventh and keywords the last.
 * Closing separators seen in the raw fields are gone from that output.
 */
#include "formats/tagged_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "record/record.h"
#include "platform/headless/headless.h"
#include "tests/support/engine_fixture.h"

namespace {
using TaggedReader = EngineTest;

int handle(InputFormat format, const char* text) {
  static char line[1001];
  // The handlers receive only the line and its length, so the format that decides how names and
  // keywords are split has to be set before the call.
  appSettings.inputFormat = format;
  std::strcpy(line, text);
  int length = static_cast<int>(std::strlen(line));
  if (std::strncmp(text, "AU", 2) == 0 || (text[0] == ' ' && reference.authors[0])) return addAuthors(line, length);
  if (std::strncmp(text, "TI", 2) == 0) return addTitle(line, length);
  return addKeywords(line, length);
}

TEST(TaggedHandlers, WhatSingleLinesAdd) {
  // The expected texts keep their separators: ", " after a MEDLINE author, "," after one of the
  // other formats. ERIC's "Jones,-Mary-Ann" shrinks to "Jones MA" and "And-Others" is dropped. BRS
  // reads "Smith-J." as "Smith J" but the capitals "SMITH-J." as "SMITHJ". Hyphens inside a
  // keyword stay in MEDLINE and become blanks in ERIC.
  struct Case {
    InputFormat format;
    const char* before;  // authors already there
    const char* line;
    const char* authors;
    const char* title;
    const char* keywords;
  } cases[] = {
      {InputFormat::Medline, "", "AU  - Smith J", "Smith J, ", "", ""},
      {InputFormat::Medline, "Smith J, ", "AU  - Jones MA", "Smith J, Jones MA, ", "", ""},
      {InputFormat::Eric, "", "AU: Smith,-John; Jones,-Mary-Ann; And-Others", "Smith J, Jones MA,", "", ""},
      {InputFormat::PsycLit, "", "AU: Brown,-K.-L.; Green,-Tom", "Brown KL, Green T,", "", ""},
      {InputFormat::Eric, "Smith J,", "   Brown,-K.-L.", "Smith J,Brown KL,", "", ""},
      {InputFormat::BrsColleague, "", "AU  Smith-J. Jones-M.", "Smith J,Jones M,", "", ""},
      {InputFormat::BrsColleague, "", "AU  SMITH-J. JONES-M.", "SMITHJ,JONESM,", "", ""},
      {InputFormat::Medline, "", "TI  - A study of reading.", "", "A study of reading. ", ""},
      {InputFormat::Medline, "", "MH  - Reading", "", "", "Reading; "},
      {InputFormat::Medline, "", "MH  - Cross-Over Studies", "", "", "Cross-Over Studies; "},
      {InputFormat::Eric, "", "DE: Reading-Instruction; Reading-Comprehension", "", "",
       "Reading Instruction; Reading Comprehension; "},
      {InputFormat::Eric, "", "DEM: *Reading-Instruction", "", "", "*Reading Instruction; "},
      {InputFormat::BrsColleague, "", "MJ  READING.  WRITING.", "", "", "READING; WRITING; "},
  };
  for (const Case& c : cases) {
    clearReference();
    std::strcpy(reference.authors, c.before);
    // The length of the field is kept apart from its text, so authors put in by hand need both
    // set.
    grownLengths.authors = static_cast<int>(std::strlen(c.before));
    handle(c.format, c.line);
    // All three fields are compared for each line, so text that lands in the wrong field fails as
    // well.
    EXPECT_STREQ(reference.authors, c.authors) << c.line;
    EXPECT_STREQ(reference.title, c.title) << c.line;
    EXPECT_STREQ(reference.keywords, c.keywords) << c.line;
  }
}

TEST(TaggedHandlers, FieldLimits) {
  clearReference();
  // A MEDLINE author that would take the field past 500 is left out whole,
  // and so is every later one, however short: the authors keep their order.
  std::string name(480, 'A');
  handle(InputFormat::Medline, ("AU  - " + name).c_str());
  // The first name and its ", " take 482 characters; these 24 and their separator would make 508.
  // "Fits J, " would end at 490, but the field is closed by then.
  handle(InputFormat::Medline, "AU  - Toolong NameNameNameName");
  handle(InputFormat::Medline, "AU  - Fits J");
  EXPECT_EQ(std::string(reference.authors), name + ", ");
  clearReference();
  handle(InputFormat::Medline, "AU  - Fits J");
  EXPECT_STREQ(reference.authors, "Fits J, ") << "a cleared record takes authors again";
  // The title stops at 500, its space too.
  std::string title(498, 't');
  // 498 and 3 characters make 501, so the z is lost and no room is left for a closing space.
  handle(InputFormat::Medline, ("TI  - " + title + "xyz").c_str());
  EXPECT_EQ(std::string(reference.title), title + "xy");
  // Keywords stop growing at 997, then take a last "; " and no more.
  std::string keyword(990, 'k');
  handle(InputFormat::Medline, ("MH  - " + keyword).c_str());
  // 990 characters and "; " make 992, so five letters fit up to 997. The last "; " brings the
  // field to 999, and "more" adds nothing.
  handle(InputFormat::Medline, "MH  - abcdefghij");
  handle(InputFormat::Medline, "MH  - more");
  EXPECT_EQ(std::string(reference.keywords), keyword + "; abcde; ");
}

TEST_F(TaggedReader, BlankLinesSeparateReferences) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  // The run of three blank lines ends one reference, not three, and the line of blanks and a tab
  // separates as an empty one does. Two TI lines without a blank line between them belong to one
  // reference, their texts joined by a blank.
  std::string out = convert(
      "PMID- 1\nTI  - One.\nAU  - A J\n\n\n\nTI  - Two\r\n   continued\r\nAB  - Abstract\r\n"
      "      more abstract\r\n   \t\r\nTI  - Three\nTI  - merged with three\n");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out,
            "\"A J\",\"One\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
            "\"\",\"Two continued\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
            "\"\",\"Three merged with three\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST_F(TaggedReader, AZeroByteIsDroppedAndTheLineGoesOn) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  // Blanks before a zero byte make no blank line: what follows joins the text.
  for (const char* gap : {"   ", "\t", ""}) {
    // If the gap and the zero byte were taken for a blank line, A and B would be two references
    // and the count 3.
    std::string in = std::string("TI  - A\n") + gap + std::string(1, '\0') + "x\nTI  - B\n\nTI  - C\n";
    SCOPED_TRACE(std::string("gap of ") + std::to_string(std::strlen(gap)));
    std::string out = convert(in);
    EXPECT_EQ(out.find('\0'), std::string::npos);
    EXPECT_EQ(count, 2);
  }
  // The length 30 is given because the literal holds zero bytes, at which the string would
  // otherwise end. The escape character is dropped too, while the "[31m" after it stays as text.
  EXPECT_EQ(convert(std::string("TI  - A\0B\x1B[31m\nAU  - Sm\0ith J\n", 30)),
            "\"Smith J\",\"AB[31m\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST_F(TaggedReader, ALastLineWithoutLineEndIsStillRead) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  EXPECT_EQ(convert("TI  - Title\nMH  - Last"), "\"\",\"Title\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Last\"\r\n");
  EXPECT_EQ(count, 1);
  // Empty input gives no output at all, rather than a record of empty columns, and the count
  // starts again from 0.
  EXPECT_EQ(convert(""), "");
  EXPECT_EQ(count, 0);
}

TEST_F(TaggedReader, LongLinesAreCutAt999AndTheirRestSkipped) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  // The line's first 999 characters are kept; its rest, which would pass
  // for a continuation line, is skipped with its line end.
  std::string keyword = std::string(990, 'k') + "123";
  // The tag's 6 characters and the keyword's 993 make exactly 999, so the blanks and the z's are
  // the part to be skipped.
  std::string longLine = "MH  - " + keyword + "   " + std::string(3000, 'z');
  // The keyword and "; " take 995 characters, which leaves two of the forty y's before the limit
  // of 997. After that the field is closed to "after".
  std::string out = convert("TI  - T\n" + longLine + "\nMH  - " + std::string(40, 'y') + "\nMH  - after\n");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(out, "\"\",\"T\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + keyword + "; yy\"\r\n");
}

TEST_F(TaggedReader, AFailedWriteDoesNotStopTheReading) {
  std::string in;
  for (int i = 0; i < 2000; ++i) in += "TI  - " + std::string(80, 't') + "\n\n";
  // On Linux /dev/full refuses each write as if the disk were full. The conversion must report
  // failure and still count all 2000 references.
  EXPECT_FALSE(convertInto(in, "/dev/full"));
  EXPECT_EQ(count, 2000);
}

TEST_F(TaggedReader, BrsAsterisksGoBeforeTheTagTest) {
  use(InputFormat::BrsColleague, OutputFormat::CommaDelimited);
  // Without its asterisk the first line carries the AU tag, and the line of five asterisks turns
  // into a blank line that separates the two references.
  std::string out = convert("*AU  Smith-J.\nTI  Fir*st\n*****\nTI  Second\n");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(out,
            "\"Smith J\",\"First\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
            "\"\",\"Second\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST_F(TaggedReader, ContinuationLinesFollowTheirField) {
  use(InputFormat::Eric, OutputFormat::CommaDelimited);
  // The line under XX must vanish with its tag; joined to the last known field it would lengthen
  // the title.
  std::string out = convert(
      "AU: Smith,-John\n   Brown,-K.-L.\nTI: A title\n   on two lines\nXX: other\n   skipped\n"
      "DE: Reading\n   Writing\nDEM: *Spelling\n");
  EXPECT_EQ(out, "\"Smith J,Brown KL\",\"A title on two lines\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                 "\"Reading; Writing; *Spelling\"\r\n");
}

// The source is taken apart only after its lines are joined. So "Epub 2014" on a second line does
// not replace the year 2015, and ERIC's "v30 n2 p112-18 Nov 1986" yields 30(2), 112-18 and 1986
// though the journal stands a line earlier. In the BRS case Review comes before HEART among the
// keywords, which shows that the source was handled before the MJ line.
TEST_F(TaggedReader, ASourceAndItsContinuationLinesAreOneSource) {
  struct Case {
    InputFormat format;
    const char* input;
    const char* fields;  // source to pages, and the keywords
  } cases[] = {
      {InputFormat::Medline,
       "SO  - Journal of the American Medical\n      Association 1987 Feb;257(6):800-3\n",
       "\"Journal of the American Medical Association\",\"1987\",\"257(6)\",\"\",\"800-3\",\"\",\"\",\"\""},
      {InputFormat::Medline,
       "SO  - J Neurosci Methods. 2015 Jul 30;250:85-93. doi: 10.1016/j.x.\n      Epub 2014 Aug 13.\n",
       "\"J Neurosci Methods.\",\"2015\",\"250\",\"\",\"85-93\",\"\",\"\",\"\""},
      {InputFormat::Medline,
       "SO  - Front Psychol. 2019 Mar 5;10:512. doi: 10.3389/x.\n      eCollection 2019.\n",
       "\"Front Psychol.\",\"2019\",\"10\",\"\",\"512\",\"\",\"\",\"\""},
      // The joined source is parsed before the handler of the next tagged line.
      {InputFormat::BrsColleague, "SO  Arch-Intern-Med. 1987 Feb.\n    147(2). P 300-5 (Review)\nMJ  HEART\n",
       "\"Arch Intern Med\",\"1987\",\"147(2)\",\"\",\"300-5\",\"\",\"\",\"Review; HEART\""},
      // A second tagged source replaces the source and keeps year, volume and pages.
      {InputFormat::Medline, "SO  - J One 1990;1:2\n      Epub 1989.\nSO  - J Two 1999;8:9\n",
       "\"J Two\",\"1990\",\"1\",\"\",\"2\",\"\",\"\",\"\""},
      // One that starts with its year keeps the journal of the first.
      {InputFormat::Medline, "SO  - J One 1990;1:2\nSO  - 1999;8:9\n",
       "\"J One\",\"1990\",\"1\",\"\",\"2\",\"\",\"\",\"\""},
      // A line between ends the source; its own continuation lines are skipped.
      {InputFormat::Medline, "SO  - J Three\nAB  - An abstract\n      1987;5:6\n",
       "\"J Three\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""},
      {InputFormat::Eric, "JN: Journal-of-Reading;\n   v30 n2 p112-18 Nov 1986\n",
       "\"Journal of Reading\",\"1986\",\"30(2)\",\"\",\"112-18\",\"\",\"\",\"\""},
  };
  for (const Case& c : cases) {
    use(c.format, OutputFormat::CommaDelimited);
    EXPECT_EQ(convert(c.input), std::string("\"\",\"\",") + c.fields + "\r\n") << c.input;
    EXPECT_EQ(count, 1);
  }
}

TEST_F(TaggedReader, AJoinedSourceHoldsAt999Characters) {
  // ERIC takes the year after the pages, so the end of the joined line shows.
  use(InputFormat::Eric, OutputFormat::CommaDelimited);
  struct Case {
    // The joined line ends at 999. A first line of 994, a blank and 1986 fill it exactly; with 995
    // the last digit is lost, and with 998 only the blank fits. The "--" line takes no room.
    size_t firstLength;
    const char* year;
  } cases[] = {{994, "1986"}, {995, "198"}, {998, ""}, {999, ""}};
  for (const Case& c : cases) {
    std::string first = "JN: J; v30 p1-2 ";
    first += std::string(c.firstLength - first.size(), 'x');
    std::string out = convert(first + "\n   --\n   1986\n");
    EXPECT_EQ(out, "\"\",\"\",\"J\",\"" + std::string(c.year) + "\",\"30\",\"\",\"1-2\",\"\",\"\",\"\"\r\n")
        << c.firstLength;
  }
}

// A MEDLINE continuation takes back the "; " that closed the heading and puts a blank there. After
// 993 characters that makes 994, so three letters fit before 997, where "; " would have left room
// for two.
TEST_F(TaggedReader, AWrappedMedlineHeadingStaysOneHeading) {
  struct Case {
    InputFormat format;
    std::string input;
    std::string keywords;
  } cases[] = {
      {InputFormat::Medline, "MH  - Postoperative Complications/*prevention &\n      control\nMH  - Humans\n",
       "Postoperative Complications/*prevention & control; Humans"},
      {InputFormat::Medline, "MH  - A\n      b\n      c\n", "A b c"},
      // The blank that takes the place of "; " leaves room for one more character.
      {InputFormat::Medline, "MH  - " + std::string(993, 'k') + "\n      abcdef\n",
       std::string(993, 'k') + " abc"},
      // The other formats list several keywords on a line.
      {InputFormat::Eric, "DE: Reading\n   Writing\n", "Reading; Writing"},
      {InputFormat::PsycLit, "DE: Reading\n   Writing\n", "Reading; Writing"},
      {InputFormat::BrsColleague, "MJ  READING.\n    WRITING.\n", "READING; WRITING"},
  };
  for (const Case& c : cases) {
    use(c.format, OutputFormat::CommaDelimited);
    EXPECT_EQ(convert(c.input), "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + c.keywords + "\"\r\n")
        << c.input;
  }
}

TEST_F(TaggedReader, MedlineAuthorsKeepTheirOrder) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  // 480 characters and ", " leave 18: a name of 16 just fits, one of 17 does not.
  std::string first(480, 'A');
  std::string fits(16, 'f');
  std::string over(17, 'o');
  struct Case {
    std::string authorLines;
    std::string authors;
  } cases[] = {
      {"AU  - " + fits + "\nAU  - B\n", first + "; " + fits},
      {"AU  - " + over + "\nAU  - B\n", first},
      // No continuation of a later author line adds anything either.
      {"AU  - " + over + "\nAU  - B\n      C\n", first},
      // A continuation that does not fit closes the field as well.
      {"AU  - " + std::string(10, 'f') + "\n      " + over + "\nAU  - B\n",
       first + "; " + std::string(10, 'f')},
  };
  for (const Case& c : cases) {
    // The title and the second reference show that a closed authors field stops neither the other
    // fields nor the next reference, whose authors start afresh.
    std::string out = convert("AU  - " + first + "\n" + c.authorLines + "TI  - T\n\nAU  - Next J\n");
    EXPECT_EQ(out, "\"" + c.authors +
                       "\",\"T\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                       "\"Next J\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n")
        << c.authorLines;
  }
}
}  // namespace
