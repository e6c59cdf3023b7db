/*
 * Drives the input and output format choosers with scripted keys and checks the settings and the
 * text screen they leave. Keys and snapshots are queued first; the chooser then works through that
 * queue in one call, and a snapshot stores a frame at the point where it stands in the script. The
 * results are read afterwards from appSettings, from the frames and from the final screen. The
 * fixture sets up a known starting state, and the table tests call it again before each row.
 */
#include "shell/format_choice.h"

#include <gtest/gtest.h>

#include "formats/format_table.h"

#include <cstring>
#include <functional>
#include <string>

#include "settings/app_settings.h"
#include "record/record.h"
#include "platform/headless/headless.h"
#include "shell/main_screen.h"
#include "tests/support/ui_fixture.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace {

class FormatChoice : public UiTest {
 protected:
  // Also called by hand inside the tests, so it has to bring back the starting state after a
  // finished case. All four separators start equal, so that a write to the wrong one can show up
  // in the checks.
  void SetUp() override {
    UiTest::SetUp();
    appSettings.inputFormat = InputFormat::Medline;
    appSettings.outputFormat = OutputFormat::Medline;
    for (char* sep : {appSettings.inAuthorSep, appSettings.inKeywordSep, appSettings.outAuthorSep,
                      appSettings.outKeywordSep})
      std::strcpy(sep, "; ");
    drawMainScreen();
    setCursor(4, 16);  // the pull-down's "Input" item
  }
};

// The script ends with the command: a question asked that the case does not
// answer stops the test with the call that waited.
TEST_F(FormatChoice, InputFormatsAndTheirSeparators) {
  const struct {
    const char* name;
    InputFormat before;
    std::function<void()> keys;
    InputFormat after;
    const char* authorSep;
    const char* keywordSep;
  } cases[] = {
      {"BRS asks nothing more", InputFormat::Medline, [] { headlessType("b"); }, InputFormat::BrsColleague,
       "; ", "; "},
      {"PsycLit asks nothing more", InputFormat::CommaDelimited, [] { headlessType("p"); },
       InputFormat::PsycLit, "; ", "; "},
      {"a table asks nothing more", InputFormat::Medline, [] { headlessType("s"); }, InputFormat::Table, "; ",
       "; "},
      {"Detect automatically asks nothing more", InputFormat::CommaDelimited, [] { headlessType("d"); },
       InputFormat::Detect, "; ", "; "},
      {"RIS by its letter", InputFormat::Medline, [] { headlessType("r"); }, InputFormat::Ris, "; ", "; "},
      {"Ovid by its letter", InputFormat::Medline, [] { headlessType("o"); }, InputFormat::Ovid, "; ", "; "},
      {"Web of Science by its letter", InputFormat::Medline, [] { headlessType("w"); }, InputFormat::WebOfScience,
       "; ", "; "},
      {"the list's last item by the arrow keys", InputFormat::Medline,
       [] {
         headlessKey(KeyPgDn);
         headlessKey(KeyEnter);
       },
       InputFormat::Detect, "; ", "; "},
      {"comma-delimited asks both", InputFormat::Medline,
       [] {
         // The letter chooses without Enter, so the ";" already belongs to the author prompt,
         // where the first typed character replaces the offered "; ".
         headlessType("c;");
         headlessKey(KeyEnter);
         // The plus sign is not taken into the separator: typing -+x stores "-x".
         headlessType("-+x");
         headlessKey(KeyEnter);
       },
       InputFormat::CommaDelimited, ";", "-x"},
      {"Esc in the list still asks while comma-delimited", InputFormat::CommaDelimited,
       [] {
         // Esc leaves the format at comma-delimited, and the two prompts depend on the format now
         // in force, not on a choice having been made.
         headlessKey(KeyEsc);
         headlessType("/");
         headlessKey(KeyEnter);
         headlessType("|");
         // Tab ends the prompt as Enter does and does not become part of the separator.
         headlessKey(KeyTab);
       },
       InputFormat::CommaDelimited, "/", "|"},
      {"Esc in the author prompt keeps it and asks the keywords", InputFormat::Medline,
       [] {
         headlessType("c");
         // The typed zz is dropped by Esc and "; " stays, yet the keyword prompt still follows.
         headlessType("zz");
         headlessKey(KeyEsc);
         headlessKey(16);  // Ctrl-P: the next key as it is
         // Taken literally after Ctrl-P, so the stored separator is one tab character; without the
         // prefix Tab would close the prompt.
         headlessKey(KeyTab);
         headlessKey(KeyEnter);
       },
       InputFormat::CommaDelimited, "; ", "\t"},
      {"Esc in the list keeps another format", InputFormat::Eric, [] { headlessKey(KeyEsc); },
       InputFormat::Eric, "; ", "; "},
      // Today's formats whose names begin with an old format's letter have labels of their own.
      {"x chooses EndNote XML", InputFormat::Medline, [] { headlessType("x"); }, InputFormat::EndnoteXml, "; ", "; "},
      {"n chooses PubMed XML", InputFormat::Medline, [] { headlessType("n"); }, InputFormat::PubmedXml, "; ", "; "},
      {"l chooses BibTeX", InputFormat::Medline, [] { headlessType("l"); }, InputFormat::Bibtex, "; ", "; "},
      {"an empty separator is stored", InputFormat::Medline,
       [] {
         headlessType("c");
         // The cursor starts on the first character of the offered text, so deleting to the end
         // leaves nothing. The first Enter stores "", the second accepts the keyword separator ";
         // " unchanged.
         headlessKey(KeyCtrlEnd);
         headlessKey(KeyEnter);
         headlessKey(KeyEnter);
       },
       InputFormat::CommaDelimited, "", "; "},
  };
  for (const auto& c : cases) {
    SetUp();
    appSettings.inputFormat = c.before;
    c.keys();
    chooseInputFormat();
    // Fails when the chooser returned early and left keys unread, the opposite of the unanswered
    // question that stops the test.
    EXPECT_TRUE(headlessScriptDone()) << c.name;
    EXPECT_EQ(appSettings.inputFormat, c.after) << c.name;
    EXPECT_STREQ(appSettings.inAuthorSep, c.authorSep) << c.name;
    EXPECT_STREQ(appSettings.inKeywordSep, c.keywordSep) << c.name;
    EXPECT_STREQ(appSettings.outAuthorSep, "; ") << c.name;
    EXPECT_EQ(menuNav, 1);
    std::string shown = inputFormatName(c.after);
    // Padding to the 20 columns from 20 to 39 also catches remains of a longer name: a
    // three-letter name must be followed by 17 blanks.
    shown.resize(20, ' ');
    EXPECT_EQ(headlessText(9, 20, 39), shown) << c.name;
    // Row 19 carried the bottom edge of the list, so blanks here show that the list was taken off
    // the screen.
    EXPECT_EQ(headlessText(19, 3, 49), std::string(47, ' ')) << c.name;
  }
}

TEST_F(FormatChoice, TheListAndTheSeparatorWindowsStandBesideThePullDown) {
  // Read before any window opens, to be compared with the third frame, where the author window
  // must already be gone.
  std::string underAuthorWindow = headlessText(8, 18, 54);
  // The three snapshots fall while the list, the author prompt and the keyword prompt wait, in
  // that order, since each is queued just before the key that answers.
  snapshot();
  headlessType("c");
  snapshot();
  headlessKey(KeyEnter);
  snapshot();
  headlessKey(KeyEnter);
  chooseInputFormat();
  ASSERT_EQ(frames.size(), 3u);
  const Frame& list = frames[0];
  // The Input list reaches row 19: its instructions stand below its frame.
  EXPECT_EQ(list.ch(19, 16), 192);
  EXPECT_EQ(list.text(20, 5, 42), "Choose the format type that your Input");
  EXPECT_EQ(list.text(21, 7, 25), "file currently has.");
  EXPECT_EQ(list.attr(20, 5), 0x30);
  EXPECT_EQ(list.text(6, 18, 32), "Comma-delimited");
  EXPECT_EQ(list.text(10, 18, 24), "PsycLit");
  EXPECT_EQ(list.text(11, 18, 33), "XML from EndNote");
  EXPECT_EQ(list.text(12, 18, 31), "NLM PubMed XML");
  EXPECT_EQ(list.text(13, 18, 20), "RIS");
  EXPECT_EQ(list.text(14, 18, 21), "Ovid");
  EXPECT_EQ(list.text(15, 18, 31), "Web of Science");
  EXPECT_EQ(list.text(16, 18, 34), "Spreadsheet table");
  EXPECT_EQ(list.text(17, 18, 29), "LaTeX BibTeX");
  EXPECT_EQ(list.text(18, 18, 37), "Detect automatically");
  const Frame& author = frames[1];
  EXPECT_EQ(author.ch(7, 18), 218);
  EXPECT_EQ(author.ch(9, 54), 217);
  EXPECT_EQ(author.text(8, 20, 52), "Multiple authors separated by: ; ");
  EXPECT_EQ(author.attr(8, 20), 0x70);
  // The field begins after the 31 characters of the prompt: 20 + 31 = 51, where the colour changes
  // and the cursor waits.
  EXPECT_EQ(author.attr(8, 51), 0x7E);
  EXPECT_EQ(author.cursorRow, 8);
  EXPECT_EQ(author.cursorColumn, 51);
  const Frame& keyword = frames[2];
  EXPECT_EQ(keyword.ch(9, 18), 218);
  EXPECT_EQ(keyword.ch(11, 55), 217);
  EXPECT_EQ(keyword.text(10, 20, 53), "Multiple keywords separated by: ; ");
  EXPECT_EQ(keyword.cursorColumn, 52);
  // The author window is closed before the keyword window opens.
  EXPECT_EQ(keyword.text(8, 18, 54), underAuthorWindow);
}

TEST_F(FormatChoice, OutputFormats) {
  headlessType("m");
  chooseOutputFormat();
  EXPECT_EQ(appSettings.outputFormat, OutputFormat::Medline);

  SetUp();
  snapshot();
  headlessType("c,");
  headlessKey(KeyEnter);
  headlessType("&");
  headlessKey(KeyEnter);
  chooseOutputFormat();
  EXPECT_EQ(appSettings.outputFormat, OutputFormat::CommaDelimited);
  EXPECT_STREQ(appSettings.outAuthorSep, ",");
  EXPECT_STREQ(appSettings.outKeywordSep, "&");
  EXPECT_STREQ(appSettings.inAuthorSep, "; ");
  EXPECT_EQ(frames[0].text(19, 5, 44), "Choose the format type that you want the");
  EXPECT_EQ(frames[0].text(20, 7, 26), "Output file to have.");
  EXPECT_EQ(headlessText(12, 20, 34), "Comma-delimited");
}

// The whole-reference outputs follow the two old ones; their hot letters
// choose them, and no separator is asked: they keep every author and
// keyword as a value of its own.
TEST_F(FormatChoice, TheFullRecordOutputsAskNoSeparators) {
  const struct {
    OutputFormat before;
    std::function<void()> keys;
    OutputFormat after;
    const char* shown;
  } cases[] = {
      {OutputFormat::Medline, [] { headlessType("r"); }, OutputFormat::Ris, "RIS"},
      {OutputFormat::CommaDelimited, [] { headlessType("B"); }, OutputFormat::Bibtex, "BibTeX"},
      {OutputFormat::Medline, [] { headlessType("s"); }, OutputFormat::Table, "Spreadsheet table"},
      {OutputFormat::Medline,
       [] {
         // The bar starts on the first item, not on the current format: four steps down from
         // "Comma-delimited" reach the fifth item, "Spreadsheet table".
         for (int i = 0; i < 4; ++i) headlessKey(KeyDown);
         headlessKey(KeyEnter);
       },
       OutputFormat::Table, "Spreadsheet table"},
      {OutputFormat::Ris,
       [] {
         headlessKey(KeyPgDn);
         headlessKey(KeyUp);
         headlessKey(KeyEnter);
       },
       OutputFormat::Bibtex, "BibTeX"},
      {OutputFormat::Table, [] { headlessKey(KeyEsc); }, OutputFormat::Table, "Spreadsheet table"},
  };
  for (const auto& c : cases) {
    SetUp();
    appSettings.outputFormat = c.before;
    // Differs from the "; " that SetUp writes, so the later check would notice the separator being
    // reset to that default.
    std::strcpy(appSettings.outAuthorSep, "+");
    snapshot();
    c.keys();
    chooseOutputFormat();
    EXPECT_TRUE(headlessScriptDone()) << c.shown;
    EXPECT_EQ(appSettings.outputFormat, c.after) << c.shown;
    EXPECT_STREQ(appSettings.outAuthorSep, "+") << c.shown;
    std::string shown = c.shown;
    shown.resize(20, ' ');
    EXPECT_EQ(headlessText(12, 20, 39), shown) << c.shown;
    EXPECT_EQ(headlessText(19, 3, 49), std::string(47, ' ')) << c.shown;
  }
  // The list under the pull-down holds all five, the longest name in full.
  const Frame& list = frames.back();
  EXPECT_EQ(list.text(6, 18, 32), "Comma-delimited");
  EXPECT_EQ(list.text(7, 18, 24), "MEDLINE");
  EXPECT_EQ(list.text(8, 18, 20), "RIS");
  EXPECT_EQ(list.text(9, 18, 23), "BibTeX");
  EXPECT_EQ(list.text(10, 18, 34), "Spreadsheet table");
}

}  // namespace
