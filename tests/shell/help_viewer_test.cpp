/*
 * Runs the help viewer on help files written into a work directory and checks what it puts on the
 * screen. A test writes the file, queues snapshots and keys or mouse events, and calls showHelp;
 * the viewer works through that queue until a key or click closes it. The frames then tell which
 * topic line stood at the top after each step, and a screen copy taken beforehand tells whether
 * the old screen came back.
 */
#include "shell/help_viewer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/paths.h"
#include "tests/support/work_dir.h"
#include "tests/support/ui_fixture.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
// A topic header: byte 7, the context number, then the first line.
std::string header(int context) { return std::string("\x07") + static_cast<char>(context); }

// A topic of n lines "line 0" ... "line n-1".
std::string numberedTopic(int context, int n) {
  std::string text = header(context);
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text + "\r\n";
}

class HelpViewer : public UiTest {
 protected:
  WorkDir dir;
  // The topic line on a text row of a frame, without the blanks after it.
  static std::string shown(const Frame& frame, int row) {
    std::string text = frame.text(row, 4, 51);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(HelpViewer, WindowIsDrawnAsTheTableSaysAndTheScreenComesBackExactly) {
  dir.write("Nuvoro.Hlp", numberedTopic(224, 3));
  fillScreen();
  setCursor(7, 9);
  std::vector<uint8_t> before = screenCopy();
  snapshot();
  headlessKey(KeyEsc);
  showHelp(224);
  ASSERT_EQ(frames.size(), 1u);
  const Frame& f = frames[0];
  EXPECT_EQ(f.text(4, 3, 50), std::string(17, '\xCD') + " Nuvoro Help " + std::string(18, '\xCD'));
  EXPECT_EQ(f.attr(4, 3), 0x79);
  EXPECT_EQ(f.attr(4, 25), 0x79);
  EXPECT_EQ(shown(f, 5), "line 0");
  EXPECT_EQ(shown(f, 7), "line 2");
  EXPECT_EQ(f.attr(5, 4), 0x70);
  EXPECT_EQ(f.attr(20, 3), 0x70);
  EXPECT_EQ(f.text(23, 4, 49), " \x18\x19   PgUp/PgDn   Home/End          Esc=Exit  ");
  EXPECT_EQ(f.attr(23, 4), 0x3F);
  EXPECT_EQ(f.attr(23, 40), 0x3F);
  EXPECT_EQ(f.attr(23, 43), 0x30);
  for (int row = 5; row <= 23; ++row) EXPECT_EQ(f.attr(row, 51), 0x00) << row;
  EXPECT_EQ(f.text(24, 4, 51), std::string(48, '\xDF'));
  EXPECT_EQ(f.attr(24, 4), 0x30);
  EXPECT_EQ(f.cursorRow, 23);
  EXPECT_EQ(f.cursorColumn, 48);
  EXPECT_EQ(screenCopy(), before);
  EXPECT_EQ(cursorRow(), 7);
  EXPECT_EQ(cursorColumn(), 9);
  EXPECT_TRUE(headlessScriptDone());
}

// Keys and the line then on row 5 (and, where given, on rows 6 and 22).
struct ScrollStep {
  int key;
  const char* row5;
  // nullptr means the row is not compared, while "" demands a blank row.
  const char* row6;
  const char* row22;
};

// The steps share one showHelp call, so each starts from the position the step before left.
struct ScrollCase {
  int lines;
  std::vector<ScrollStep> steps;
};

TEST_F(HelpViewer, KeysScrollByTheRulesOfTheTopicLength) {
  // Rows 5 to 22 show 18 lines. Down stops once the last line is on row 22: with 18 lines it does
  // nothing, with 19 it moves once. PgDn moves by 17 and is ignored when that would pass the last
  // line: with 40 lines the top goes 0, 17, 34 and stays, as 51 is too far. End puts the last line
  // on row 22, so the top is 40 - 18 = 22; PgUp then gives 22 - 17 = 5, and from 4 it stops at 0.
  const ScrollCase cases[] = {
      {18,
       {{KeyDown, "line 0", "line 1", "line 17"},
        {KeyPgDn, "line 17", "", ""},
        {KeyEnd, "line 0", nullptr, "line 17"},
        {KeyUp, "line 0", nullptr, nullptr}}},
      {19,
       {{KeyDown, "line 1", nullptr, "line 18"},
        {KeyDown, "line 1", nullptr, "line 18"},
        {KeyHome, "line 0", nullptr, "line 17"},
        {KeyPgDn, "line 17", "line 18", ""},
        {KeyPgDn, "line 17", "line 18", ""},
        {KeyUp, "line 16", "line 17", ""}}},
      {40,
       {{KeyPgDn, "line 17", nullptr, nullptr},
        {KeyPgDn, "line 34", nullptr, ""},
        {KeyPgDn, "line 34", nullptr, ""},
        {KeyEnd, "line 22", nullptr, "line 39"},
        {KeyPgUp, "line 5", nullptr, nullptr},
        {KeyUp, "line 4", "line 5", "line 21"},
        {KeyPgUp, "line 0", nullptr, nullptr},
        {'x', "line 0", nullptr, "line 17"}}},
  };
  for (const ScrollCase& c : cases) {
    dir.write("Nuvoro.Hlp", numberedTopic(226, c.lines));
    frames.clear();
    for (const ScrollStep& step : c.steps) {
      headlessKey(step.key);
      snapshot();
    }
    headlessKey(KeyEsc);
    showHelp(226);
    ASSERT_EQ(frames.size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const ScrollStep& s = c.steps[i];
      EXPECT_EQ(shown(frames[i], 5), s.row5) << c.lines << " lines, step " << i;
      if (s.row6) {
        EXPECT_EQ(shown(frames[i], 6), s.row6) << c.lines << " lines, step " << i;
      }
      if (s.row22) {
        EXPECT_EQ(shown(frames[i], 22), s.row22) << c.lines << " lines, step " << i;
      }
    }
  }
}

TEST_F(HelpViewer, ClicksOnTheHintLineActAsTheirKeysAndTheRightButtonCloses) {
  dir.write("Nuvoro.Hlp", numberedTopic(225, 40));
  // On the hint line the arrows stand in columns 5 and 6, PgUp/PgDn in 10 to 18 and Home/End in 22
  // to 29. The position carries over: Down gives 1, PgDn 1 + 17 = 18, Up 17, PgUp 0, End 22, Home
  // 0, and column 8 is a gap that changes nothing.
  const struct {
    int column;
    const char* row5;
  } clicks[] = {{6, "line 1"},   {15, "line 18"}, {5, "line 17"}, {11, "line 0"},
                {28, "line 22"}, {24, "line 0"},  {8, "line 0"}};
  for (const auto& click : clicks) {
    headlessClick(1, 23, click.column);
    snapshot();
  }
  headlessClick(1, 10, 10);  // inside the text: nothing
  snapshot();
  headlessMouse(2, 3, 70);  // the right button, anywhere
  showHelp(225);
  ASSERT_EQ(frames.size(), 8u);
  for (size_t i = 0; i < 7; ++i)
    EXPECT_EQ(shown(frames[i], 5), clicks[i].row5) << "column " << clicks[i].column;
  EXPECT_EQ(shown(frames[7], 5), "line 0");
  EXPECT_TRUE(headlessScriptDone());

  // The Esc hint closes as well.
  headlessMouse(1, 23, 45);
  showHelp(225);
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(HelpViewer, BarsSwitchEmphasisAndTakeNoColumn) {
  dir.write("Nuvoro.Hlp", header(224) + "one|two|three\r\n|lit\r\n");
  snapshot();
  headlessKey(KeyEsc);
  showHelp(224);
  const Frame& f = frames.at(0);
  EXPECT_EQ(shown(f, 5), "onetwothree");
  // With the bars removed, "one" fills columns 4 to 6, "two" 7 to 9, and "three" starts at 10, so
  // the colour must change exactly at 7 and 10.
  EXPECT_EQ(f.attr(5, 6), 0x70);
  EXPECT_EQ(f.attr(5, 7), 0x79);
  EXPECT_EQ(f.attr(5, 9), 0x79);
  EXPECT_EQ(f.attr(5, 10), 0x70);
  // Emphasis starts off on every line.
  EXPECT_EQ(shown(f, 6), "lit");
  EXPECT_EQ(f.attr(6, 4), 0x79);
}

TEST_F(HelpViewer, TopicsAreFoundByTheirNumberAndEndAtABlankLineOrTheNextHeader) {
  // A line is read in pieces of at most 58 characters: the 60 here give 58 and then "bb" on a row
  // of its own. The helper shown() reads 48 columns, so the rest of a piece is not compared. A
  // line of exactly 58 leaves an empty piece behind, which ends the topic like a blank line, so
  // "not shown" stays out.
  std::string longLine(60, 'a');
  longLine[58] = 'b';
  longLine[59] = 'b';
  dir.write("Nuvoro.Hlp", "text before the first header\n" + header(224) + "wrong topic\n" + header(225) +
                              "first\n" + longLine + "\n" + std::string(58, 'c') + "\nnot shown\n" +
                              header(225) + "a second 225 is never read\n" + header(226) + "next\n\n" +
                              header(227) + "last line without a line end");
  const struct {
    // Only the low byte counts: 225 + 256 = 481 finds topic 225, and the first header with that
    // number wins.
    int context;
    std::vector<const char*> lines;
  } cases[] = {
      {225 + 256,
       {"first", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bb",
        "cccccccccccccccccccccccccccccccccccccccccccccccc", ""}},
      {226, {"next", ""}},
      {227, {"last line without a line end", ""}},
  };
  for (const auto& c : cases) {
    frames.clear();
    snapshot();
    headlessKey(KeyEsc);
    showHelp(c.context);
    ASSERT_EQ(frames.size(), 1u);
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(shown(frames[0], 5 + static_cast<int>(i)), c.lines[i]) << c.context << " row " << 5 + i;
  }
}

TEST_F(HelpViewer, AMissingTopicClosesAtOnceAndAnEmptyOneAtTheFirstEsc) {
  dir.write("Nuvoro.Hlp", header(224) + "\r\nline after an empty topic\r\n");
  fillScreen();
  std::vector<uint8_t> before = screenCopy();
  // No key is queued, so the viewer has to return without waiting for one.
  showHelp(227);
  EXPECT_EQ(screenCopy(), before);

  snapshot();
  headlessKey(KeyDown);
  headlessKey(KeyEnd);
  headlessKey(KeyEsc);
  showHelp(224);
  EXPECT_EQ(shown(frames.at(0), 5), "");
  EXPECT_EQ(screenCopy(), before);
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(HelpViewer, TheFileBesideTheProgramIsFoundAndAMissingOneIsNamed) {
  dir.write("bin/Nuvoro.Hlp", numberedTopic(224, 1));
  snapshot();
  headlessKey(KeyEsc);
  showHelp(224);
  EXPECT_EQ(shown(frames.at(0), 5), "line 0");

  // With this copy gone the viewer shows a message instead, which any key closes and after which
  // the screen is restored as usual.
  std::filesystem::remove(dir.path("bin/Nuvoro.Hlp"));
  fillScreen();
  std::vector<uint8_t> before = screenCopy();
  snapshot();
  headlessKey('q');
  showHelp(224);
  const Frame& f = frames.at(1);
  std::string name = dir.path("bin/Nuvoro.Hlp");
  EXPECT_EQ(f.text(16, 4, 3 + static_cast<int>(name.size())), name);
  EXPECT_EQ(f.attr(16, 4), 0x70);
  EXPECT_EQ(f.text(17, 4, 41), "not found.  Press any key to continue.");
  EXPECT_EQ(f.attr(17, 4), 0x79);
  EXPECT_EQ(f.cursorRow, 17);
  EXPECT_EQ(f.cursorColumn, 42);
  EXPECT_EQ(screenCopy(), before);
  EXPECT_TRUE(headlessScriptDone());
}

// The installed copy in share/nuvoro beside the program's bin directory comes
// first, then the current directory's, then the one beside the program.
TEST_F(HelpViewer, TheInstalledFileComesFirstThenTheCurrentDirectoryThenBesideTheProgram) {
  std::filesystem::create_directories(dir.path("share/nuvoro"));
  struct Case {
    bool installed, current, beside;
    const char* shown;
  };
  const Case cases[] = {
      {true, true, true, "installed"},
      {true, false, false, "installed"},
      {false, true, true, "current"},
      {false, false, true, "beside"},
  };
  for (const Case& c : cases) {
    // Clears what the case before wrote; remove returns false for a file that does not exist and
    // does not throw.
    for (const char* name : {"share/nuvoro/Nuvoro.Hlp", "Nuvoro.Hlp", "bin/Nuvoro.Hlp"})
      std::filesystem::remove(dir.path(name));
    if (c.installed) dir.write("share/nuvoro/Nuvoro.Hlp", header(224) + "installed\r\n");
    if (c.current) dir.write("Nuvoro.Hlp", header(224) + "current\r\n");
    if (c.beside) dir.write("bin/Nuvoro.Hlp", header(224) + "beside\r\n");
    frames.clear();
    snapshot();
    headlessKey(KeyEsc);
    showHelp(224);
    EXPECT_EQ(shown(frames.at(0), 5), c.shown) << c.installed << c.current << c.beside;
    EXPECT_TRUE(headlessScriptDone());
  }
}

// A huge help file is read only as far as its topic, and never past the
// limit: a topic beyond it gets the message instead of a long wait.
TEST_F(HelpViewer, AHugeHelpFileIsReadOnlyAsFarAsTheTopicAndTheLimit) {
  const struct {
    long fillerBefore;    // bytes of other text before the topic
    // 0 leaves the length as written; 1 << 30 stretches the file to 1 GiB behind a topic that
    // stands at its start.
    std::uintmax_t size;  // the file made this long (sparse) after it
    const char* row5;
    const char* row17;
  } cases[] = {
      {0, std::uintmax_t{1} << 30, "line 0", ""},
      {helpFileLimit + 200000, 0, "", "Help file too large.  Press any key."},
      {helpFileLimit - 200000, 0, "line 0", ""},
  };
  for (const auto& c : cases) {
    // Each filler line has 30 bytes, so the loop overshoots by at most 29, which is little beside
    // the 200000 bytes kept from the limit on either side.
    std::string filler;
    while (static_cast<long>(filler.size()) < c.fillerBefore) filler += "filler text of another topic\r\n";
    dir.write("Nuvoro.Hlp", filler + numberedTopic(224, 2) + header(225) + "next\r\n");
    if (c.size) std::filesystem::resize_file(dir.path("Nuvoro.Hlp"), c.size);
    frames.clear();
    snapshot();
    headlessKey(KeyEsc);
    showHelp(224);
    EXPECT_EQ(shown(frames.at(0), 5), c.row5) << c.fillerBefore;
    EXPECT_EQ(shown(frames.at(0), 17), c.row17) << c.fillerBefore;
    EXPECT_TRUE(headlessScriptDone());
  }
}

// A program installed deep down the tree still finds its help file, though
// the path is longer than a file name typed on the main screen may be.
TEST_F(HelpViewer, TheFileBesideAProgramInADeepDirectoryIsFound) {
  std::string deep = std::string(40, 'd') + "/" + std::string(40, 'e') + "/bin";
  std::filesystem::create_directories(dir.path(deep));
  dir.write(deep + "/Nuvoro.Hlp", numberedTopic(224, 1));
  // The viewer takes the directory from this path, so it has to be set before showHelp; no program
  // file needs to exist there.
  std::strcpy(programPath, dir.path(deep + "/nuvoro").c_str());
  snapshot();
  headlessKey(KeyEsc);
  showHelp(224);
  EXPECT_EQ(shown(frames.at(0), 5), "line 0");
  EXPECT_TRUE(headlessScriptDone());
}
}  // namespace
