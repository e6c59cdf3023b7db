/*
 * Runs small bibliographic records through the converter and checks the report it makes of text
 * cut or dropped. The fixture registers a listener that turns each event into a sentence and
 * stores it; a test then converts input in which a first reference precedes the one under test,
 * and compares the stored sentences, the reference count and the number of references with cuts.
 * The stored list is shared by the tests, so it has to be emptied between conversions. One test
 * skips the conversion and checks the wording of hand-made events.
 */
#include "record/cut_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace {
// At namespace scope because the listener is a plain function that receives only the event, so it
// has no other way to reach the running test.
std::vector<std::string> heard;

// Events are kept as words, in the order they arrive, so one vector comparison checks kind,
// position, limit and order together. The buffer must hold the longest expected sentence, or the
// comparison would see a shortened one.
void listen(const CutEvent& event) {
  char text[160];
  describeCut(event, text, sizeof text);
  heard.push_back(text);
}

// Installs the listener around each test of this suite, starting from an empty list.
class CutReport : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    heard.clear();
    setCutListener(listen);
  }
  void TearDown() override {
    // Unregistered so that conversions in later tests do not go on adding to the list.
    setCutListener(nullptr);
    EngineTest::TearDown();
  }
};

struct Case {
  std::string lines;              // of the second reference
  std::vector<std::string> cuts;  // what the report says of it
};

// Both cuts of a two-event case lie in reference 2, so the number of references with cuts is 1 at
// most, however many sentences are expected. A failed EXPECT does not return, so the list is
// emptied for the next case either way.
void expectCuts(const Case& c) {
  EXPECT_EQ(heard, c.cuts) << c.lines;
  EXPECT_EQ(referencesWithCuts(), c.cuts.empty() ? 0 : 1) << c.lines;
  heard.clear();
}

// Records built to cross each limit by one character, beside the same record
// that just fits. The first reference and a blank line come before, so the
// cuts are of reference 2, whose lines start at line 3.
TEST_F(CutReport, TaggedFieldsCrossingTheirLimits) {
  // Two authors of 480 and 16 letters make 496 and still fit in 500, so 4 characters go to
  // something besides the names; 17 letters is one too many.
  std::string a480(480, 'A');
  // The author cases also show what counts as left out: after the first that does not fit, B with
  // its continuation line is one author and C another, making 3. The AB cases measure the whole
  // line: the 6 characters of the tag and 993 letters make 999.
  const Case medline[] = {
      {"TI  - " + std::string(500, 't') + "\n", {}},
      {"TI  - " + std::string(501, 't') + "\n", {"reference 2, line 3: title cut at 500 characters"}},
      {"AU  - " + a480 + "\nAU  - " + std::string(16, 'f') + "\n", {}},
      {"AU  - " + a480 + "\nAU  - " + std::string(17, 'o') + "\n",
       {"reference 2, line 4: authors full at 500 characters; 1 author left out"}},
      {"AU  - " + a480 + "\nAU  - " + std::string(17, 'o') + "\nAU  - B\n      more\nAU  - C\n",
       {"reference 2, line 4: authors full at 500 characters; 3 authors left out"}},
      {"SO  - " + std::string(499, 'J') + " 1990\n", {}},
      {"SO  - " + std::string(500, 'J') + " 1990\n", {"reference 2, line 3: source cut at 500 characters"}},
      // Keywords of 500 and "; " leave 495 below 997.
      {"MH  - " + std::string(500, 'k') + "\nMH  - " + std::string(495, 'k') + "\n", {}},
      {"MH  - " + std::string(500, 'k') + "\nMH  - " + std::string(496, 'k') + "\n",
       {"reference 2, line 4: keywords full at 997 characters"}},
      {"TI  - T\nSO  - J 1990;" + std::string(25, '7') + ":1\n", {}},
      {"TI  - T\nSO  - J 1990;" + std::string(26, '7') + ":1\n",
       {"reference 2, line 4: volume cut at 25 characters"}},
      {"SO  - J 1990;1:" + std::string(25, '8') + "\n", {}},
      {"SO  - J 1990;1:" + std::string(26, '8') + "\n", {"reference 2, line 3: pages cut at 25 characters"}},
      {"TI  - T\nAB  - " + std::string(993, 'a') + "\n", {}},
      {"TI  - T\nAB  - " + std::string(994, 'a') + "\n", {"reference 2, line 4: line cut at 999 characters"}},
      // Two kinds in one reference: one event each, in the order made.
      {"AB  - " + std::string(994, 'a') + "\nTI  - " + std::string(501, 't') + "\n",
       {"reference 2, line 3: line cut at 999 characters",
        "reference 2, line 4: title cut at 500 characters"}},
      // The source is parsed where the next tagged line ends it.
      {"SO  - " + std::string(500, 'J') + " 1990\nPMID- 1\nXX  - " + std::string(994, 'x') + "\n",
       {"reference 2, line 3: source cut at 500 characters",
        "reference 2, line 5: line cut at 999 characters"}},
  };
  for (const Case& c : medline) {
    use(InputFormat::Medline, OutputFormat::CommaDelimited);
    // The case brings its own line end, so two blank lines follow it; the count of 3 shows that
    // they make no empty reference and that a cut neither splits nor loses one.
    convert("TI  - First\n\n" + c.lines + "\n\nTI  - Third\n");
    EXPECT_EQ(count, 3);
    expectCuts(c);
  }
  std::string padding = "JN: J; v30 p1-2 ";
  // The number after n shares the limit of the volume: 22 digits and the 2 fit in 25, 23 digits
  // and the 2 do not.
  const Case eric[] = {
      {"AU: " + std::string(499, 'X') + "\n", {}},
      {"AU: " + std::string(500, 'X') + "\n", {"reference 2, line 3: authors full at 500 characters"}},
      {"JN: J; v1234567890123456789012 n2 p1\n", {}},
      {"JN: J; v12345678901234567890123 n2 p1\n", {"reference 2, line 3: volume cut at 25 characters"}},
      {padding + std::string(994 - padding.size(), 'x') + "\n   1986\n", {}},
      {padding + std::string(995 - padding.size(), 'x') + "\n   1986\n",
       {"reference 2, line 4: source and its continuation lines cut at 999 characters"}},
  };
  for (const Case& c : eric) {
    use(InputFormat::Eric, OutputFormat::CommaDelimited);
    convert("TI: First\n\n" + c.lines + "\n\nTI: Third\n");
    EXPECT_EQ(count, 3);
    expectCuts(c);
  }
}

TEST_F(CutReport, CommaDelimitedFieldsCrossingTheirLimits) {
  // Builds one record of ten quoted fields; resize fills the missing ones with empty text. Even an
  // empty first field leaves two quotes in text, so the comma is left out only before the first.
  // Quotes inside a field are not doubled, so fields must not contain any.
  auto line = [](std::vector<std::string> fields) {
    fields.resize(10);
    std::string text;
    for (const std::string& f : fields) text += (text.empty() ? "\"" : ",\"") + f + "\"";
    return text + "\n";
  };
  const Case cases[] = {
      {line({"", std::string(500, 't')}), {}},
      {line({"", std::string(501, 't')}), {"reference 2, line 2: title cut at 500 characters"}},
      {line({"", "", std::string(501, 's')}), {"reference 2, line 2: source cut at 500 characters"}},
      // Each ";" becomes ", ", one character more.
      {line({std::string(497, 'a') + ";b"}), {}},
      {line({std::string(498, 'a') + ";b"}), {"reference 2, line 2: authors full at 500 characters"}},
      {line({std::string(501, 'a')}), {"reference 2, line 2: authors full at 500 characters"}},
      {line({"", "", "", "", std::string(25, '1')}), {}},
      {line({"", "", "", "", std::string(26, '1')}), {"reference 2, line 2: volume cut at 25 characters"}},
      {line({"", "", "", "", std::string(21, '1'), "2"}), {}},
      {line({"", "", "", "", std::string(21, '1'), "23"}),
       {"reference 2, line 2: volume cut at 25 characters"}},
      {line({"", "", "", "", std::string(24, '1'), "2"}),
       {"reference 2, line 2: volume cut at 25 characters"}},
      {line({"", "", "", "", "", "", std::string(26, 'p')}),
       {"reference 2, line 2: pages cut at 25 characters"}},
      {line({"", "", "", "", "", "", "", "", "", std::string(999, 'k')}), {}},
      {line({"", "", "", "", "", "", "", "", "", std::string(1000, 'k')}),
       {"reference 2, line 2: field 10 cut at 999 characters"}},
      // A field cut at both of its limits: the 999 of the line and the
      // record's own.
      {line({std::string(1000, 'a')}),
       {"reference 2, line 2: field 1 cut at 999 characters",
        "reference 2, line 2: authors full at 500 characters"}},
      {line({"", std::string(1000, 't')}),
       {"reference 2, line 2: field 2 cut at 999 characters",
        "reference 2, line 2: title cut at 500 characters"}},
      // A field the record drops is cut at no cost to it.
      {line({"", "", "", "", "", "", "", std::string(1000, 'n')}), {}},
      // A line end inside a field counts: the next field starts on line 3.
      {line({"a\nb", std::string(501, 't')}), {"reference 2, line 3: title cut at 500 characters"}},
      {line({std::string("a\0b\nc", 5), std::string(501, 't')}),
       {"reference 2, line 2: 1 control character dropped", "reference 2, line 3: title cut at 500 characters"}},
      // So do those in the skipped rest of a long field, and those before an opening quote.
      {line({"", "", std::string(1000, 's') + "\n\n" + std::string(1000, 's'), "", "", "",
             std::string(26, 'p')}),
       {"reference 2, line 2: field 3 cut at 999 characters",
        "reference 2, line 2: source cut at 500 characters",
        "reference 2, line 4: pages cut at 25 characters"}},
      {"\"a\",\n\r\n\"" + std::string(501, 't') + "\"\n",
       {"reference 2, line 4: title cut at 500 characters"}},
  };
  for (const Case& c : cases) {
    use(InputFormat::CommaDelimited, OutputFormat::CommaDelimited);
    // Makes the ";" in the author cases divide two names.
    std::strcpy(appSettings.inAuthorSep, ";");
    convert(line({"First"}) + c.lines + line({"Third"}));
    EXPECT_EQ(count, 3);
    expectCuts(c);
  }
}

// The blank lines between references are lines of the input too.
TEST_F(CutReport, LinesCountedWithBlankLinesBetweenReferences) {
  use(InputFormat::CommaDelimited, OutputFormat::CommaDelimited);
  appSettings.blankLineSeparated = 1;
  convert("\"A\",\"First\"\n\n\"B\",\"" + std::string(501, 't') + "\"\n\n\"C\",\"" + std::string(501, 't') + "\"\n");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"reference 2, line 3: title cut at 500 characters",
                                             "reference 3, line 5: title cut at 500 characters"}));
  heard.clear();
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  convert("TI  - First\n\n\nTI  - " + std::string(501, 't') + "\n");
  EXPECT_EQ(heard, std::vector<std::string>{"reference 2, line 4: title cut at 500 characters"});
}

TEST_F(CutReport, CountsReferencesNotCutsAndNeedsNoListener) {
  // Takes back the listener that SetUp registered; the count must work without it.
  setCutListener(nullptr);
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  std::string longTitle = "TI  - " + std::string(501, 't') + "\n";
  // The first reference has two cuts, the second none and the third one: three cuts, but two
  // references.
  convert(longTitle + "AB  - " + std::string(994, 'a') + "\n\nTI  - fits\n\n" + longTitle);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(referencesWithCuts(), 2);
  EXPECT_TRUE(heard.empty());
  convert("TI  - fits\n");
  EXPECT_EQ(referencesWithCuts(), 0) << "each run counts anew";
}

TEST(CutReportWords, EveryKind) {
  // The numbers after the kind are the limit, the field number, the authors left out and the
  // control characters. A zero count of authors drops its clause, and a count of 1 takes the
  // singular.
  struct Wording {
    CutEvent event;
    const char* words;
  } cases[] = {
      {{17, 402, CutKind::Authors, 500, 0, 4, 0},
       "reference 17, line 402: authors full at 500 characters; 4 authors left out"},
      {{1, 9, CutKind::Authors, 500, 0, 0, 0}, "reference 1, line 9: authors full at 500 characters"},
      {{3, 5, CutKind::Field, 999, 2, 0, 0}, "reference 3, line 5: field 2 cut at 999 characters"},
      {{3, 5, CutKind::Pages, 25, 0, 0, 0}, "reference 3, line 5: pages cut at 25 characters"},
      {{1, 2, CutKind::Controls, 0, 0, 0, 1}, "reference 1, line 2: 1 control character dropped"},
      {{4, 7, CutKind::Controls, 0, 0, 0, 3}, "reference 4, line 7: 3 control characters dropped"},
  };
  for (const Wording& c : cases) {
    char text[120];
    describeCut(c.event, text, sizeof text);
    EXPECT_STREQ(text, c.words);
  }
  // Room for 11 characters and the closing zero, so "reference 17" loses its last digit: the text
  // is shortened to fit and still terminated.
  char small[12];
  describeCut(cases[0].event, small, sizeof small);
  EXPECT_STREQ(small, "reference 1");
}
}  // namespace

namespace {
// A zero byte and an escape in every text field of each input format: each
// output gets the text without them, and the report counts them, TAB kept.
TEST_F(CutReport, ControlCharactersAreDroppedFromEveryFieldOfEveryFormat) {
  // The length is needed: built from the literal alone, the string would end at the zero and be
  // empty.
  const std::string z("\0", 1);
  const std::string e = "\x1B";
  // The 5 controls are two in the title and one each in author, journal and keyword; the TAB is
  // not counted. The line is where the reference starts: 3 after a first reference and a blank
  // line, 2 in the comma-delimited input, which has no blank line.
  const struct {
    InputFormat format;
    const char* first;  // the reference before, and a blank line
    std::string reference;
    long controls;
    long line;
  } inputs[] = {
      {InputFormat::Medline, "TI  - A\n\n",
       "TI  - T" + z + "i\tt" + e + "le\nAU  - Sm" + z + "ith J\nSO  - J" + e + " 1990;12:1-2.\nMH  - K" + z + "w\n", 5, 3},
      {InputFormat::Eric, "TI: A\n\n", "TI: T" + z + "i\tt" + e + "le\nAU: Sm" + z + "ith,-J\nJN: J" + e + "; v12 p1-2 1990\nDE: K" + z + "w\n", 5, 3},
      {InputFormat::PsycLit, "TI: A\n\n",
       "TI: T" + z + "i\tt" + e + "le\nAU: Sm" + z + "ith,-J\nJN: J" + e + ", 1990, v12:1-2\nDE: K" + z + "w\n", 5, 3},
      {InputFormat::BrsColleague, "TI  A.\n\n",
       "TI  T" + z + "i\tt" + e + "le.\nAU  Sm" + z + "ith-J.\nSO  J" + e + ". 1990; 12: 1-2.\nMJ  K" + z + "W.\n", 5, 3},
      {InputFormat::CommaDelimited, "\"A\"\n",
       "\"Sm" + z + "ith J\",\"T" + z + "i\tt" + e + "le\",\"J" + e + "\",\"1990\",\"12\",\"\",\"1-2\",\"\",\"\",\"K" + z + "w\"\n", 5, 2},
  };
  const OutputFormat outputs[] = {OutputFormat::CommaDelimited, OutputFormat::Medline, OutputFormat::Ris,
                                  OutputFormat::Bibtex, OutputFormat::Table};
  for (const auto& in : inputs)
    for (OutputFormat output : outputs) {
      std::string where = std::to_string(static_cast<int>(in.format)) + " to " + std::to_string(static_cast<int>(output));
      use(in.format, output);
      heard.clear();
      std::string out = convert(in.first + in.reference);
      EXPECT_EQ(count, 2) << where;
      // Read as unsigned char, since bytes from 0x80 up would be negative in a signed char and
      // pass for controls.
      for (unsigned char c : out) EXPECT_FALSE(c < 0x20 && c != '\t' && c != '\r' && c != '\n') << where << ": " << int{c};
      // Found only if the zero byte between T and i is gone and the TAB has stayed.
      EXPECT_NE(out.find("Ti\tt"), std::string::npos) << where << "\n" << out;
      // The zero byte stood between "Sm" and "ith", so this needs the two parts joined.
      EXPECT_NE(out.find("mith"), std::string::npos) << where << "\n" << out;
      std::string line = "reference 2, line " + std::to_string(in.line) + ": " + std::to_string(in.controls) +
                         " control characters dropped";
      // One event covers the whole reference, although its controls are spread over several
      // fields.
      EXPECT_EQ(heard, std::vector<std::string>{line}) << where;
    }
}
}  // namespace
