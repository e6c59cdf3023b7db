/*
 * Runs the beep, colour mode and command processor commands against the main screen, with the
 * user's answers queued beforehand as a script. A snapshot() queued ahead of a key stores the
 * screen while the question or message is still showing; checks made after the command see what it
 * left behind. The shell tests steer dosShellCommand() through the SHELL variable, pointing it at
 * a probe program that logs how it was started, or at something that cannot be run.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "settings/app_settings.h"
#include "platform/child_program.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "shell/entry.h"
#include "shell/main_screen.h"
#include "tests/support/ui_fixture.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/popup.h"
#include "ui/screen.h"

namespace {

class Options : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    drawMainScreen();
    setCursor(4, 34);  // the pull-down's first item
  }
};

TEST_F(Options, BeepOffShowsAtOnceAndSilencesOnlyTheExitQuestion) {
  // The snapshot has to be queued before the answer: the script is consumed in order, so the frame
  // catches the question still open.
  snapshot();
  headlessType("n");
  beepCommand();
  EXPECT_EQ(appSettings.beepOn, 0);
  EXPECT_EQ(headlessText(6, 72, 74), "No ");
  // The instruction text that drawMainScreen() put in row 19 is not back: the command leaves this
  // stretch of the row blank.
  EXPECT_EQ(headlessText(19, 3, 49), std::string(47, ' '));
  EXPECT_EQ(menuNav, 1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].text(19, 5, 36), "Choose \"Yes\" to turn beeping on,");
  EXPECT_EQ(frames[0].text(20, 7, 36), "or choose \"No\" to turn it off.");

  headlessType("n");
  EXPECT_EQ(confirm("Nuvoro"), 0);
  EXPECT_EQ(headlessBellCount(), 0);

  headlessKey(KeyEsc);
  beepCommand();
  EXPECT_EQ(appSettings.beepOn, 0);
  headlessType("y");
  beepCommand();
  EXPECT_EQ(appSettings.beepOn, 1);
  EXPECT_EQ(headlessText(6, 72, 74), "Yes");
}

TEST_F(Options, ColourModeSwitchesTheSchemeAndTheScreenFollowsAtTheRedraw) {
  snapshot();
  headlessType("n");
  colorModeCommand();
  EXPECT_EQ(appSettings.monochrome, 1);
  EXPECT_EQ(colors.cyan, 7);
  EXPECT_EQ(headlessText(7, 64, 66), "No ");
  EXPECT_EQ(headlessAttr(7, 64), 0x70);
  EXPECT_EQ(headlessAttr(25, 40), 0x03);  // the rest waits for the redraw
  EXPECT_EQ(frames[0].text(19, 5, 39), "Choose \"Yes\" to turn color mode on,");
  drawMainScreen();
  EXPECT_EQ(headlessAttr(25, 40), 0x07);

  headlessType("y");
  colorModeCommand();
  EXPECT_EQ(appSettings.monochrome, 0);
  EXPECT_EQ(colors.cyan, 3);
  EXPECT_EQ(headlessText(7, 64, 66), "Yes");
  EXPECT_EQ(headlessAttr(7, 64), 0x30);

  // Without a choice the setting stays, and the scheme is refilled from it.
  appSettings.monochrome = 1;
  headlessKey(KeyEsc);
  colorModeCommand();
  EXPECT_EQ(appSettings.monochrome, 1);
  // cyan was 3 after the previous step, so the 7 shows that the scheme was filled again although
  // Esc chose nothing.
  EXPECT_EQ(colors.cyan, 7);
}

// Keeps a copy of the freshly drawn screen to compare with once the command has returned, and puts
// SHELL back after each test, because the tests change it for the whole process. An original SHELL
// that was empty is restored as unset.
class Shell : public Options {
 protected:
  void SetUp() override {
    Options::SetUp();
    startupAttr = 0x07;
    saved = screenCopy();
    const char* shell = std::getenv("SHELL");
    if (shell) oldShell = shell;
  }
  void TearDown() override {
    if (oldShell.empty())
      unsetenv("SHELL");
    else
      setenv("SHELL", oldShell.c_str(), 1);
  }
  // A file that is there but not a program.
  static std::string textFile() {
    // The file is created without execute permission, so the path exists but cannot be started,
    // which is a different failure from a name that is not found. The process id keeps parallel
    // runs apart.
    std::string path = ::testing::TempDir() + "nuvoro-not-a-program-" + std::to_string(getpid());
    std::ofstream(path) << "text\n";
    return path;
  }
  std::vector<uint8_t> saved;
  std::string oldShell;
};

// Starts the probe through dosShellCommand() and returns what it logged. The old log is removed
// first, so a probe that never ran gives an empty string and not the text of an earlier run. SHELL
// stays set to the probe until the fixture's TearDown() restores it.
static std::string runProbe(bool interrupt) {
  std::string log = ::testing::TempDir() + "nuvoro-shell-args-" + std::to_string(getpid());
  std::remove(log.c_str());
  setenv("NUVORO_PROBE_LOG", log.c_str(), 1);
  if (interrupt)
    setenv("NUVORO_PROBE_INTERRUPT", "1", 1);
  else
    unsetenv("NUVORO_PROBE_INTERRUPT");
  setenv("SHELL", ARGV_PROBE, 1);
  dosShellCommand();
  unsetenv("NUVORO_PROBE_INTERRUPT");
  std::ifstream in(log);
  std::stringstream seen;
  seen << in.rdbuf();
  return seen.str();
}

TEST_F(Shell, TheCommandProcessorIsShellOrElseBinSh) {
  const struct {
    const char* shell;  // null: unset
    const char* chosen;
  } cases[] = {{nullptr, "/bin/sh"}, {"", "/bin/sh"}, {"/usr/bin/zsh", "/usr/bin/zsh"}};
  for (const auto& c : cases) {
    if (c.shell)
      setenv("SHELL", c.shell, 1);
    else
      unsetenv("SHELL");
    EXPECT_STREQ(commandProcessor(), c.chosen) << (c.shell ? c.shell : "unset");
  }
}

TEST_F(Shell, TheCommandProcessorGetsItsOwnNameAndTheScreenComesBack) {
  setCursor(6, 34);
  EXPECT_EQ(runProbe(false), std::string("1 ") + ARGV_PROBE + "\n");
  EXPECT_TRUE(headlessScriptDone());
  EXPECT_EQ(screenCopy(), saved);
  EXPECT_EQ(menuNav, 1);
}

// Ctrl+C at the command prompt goes to the whole foreground group: it ends
// the child, which starts with the default action, and not this program.
TEST_F(Shell, AnInterruptMeantForTheCommandProcessorLeavesUsRunning) {
  EXPECT_EQ(runProbe(true), std::string("1 ") + ARGV_PROBE + "\n");
  EXPECT_EQ(screenCopy(), saved);
}

TEST_F(Shell, AFailedStartSaysWhyUntilAKeyIsPressed) {
  const struct {
    std::string shell;
    int column;
    const char* text;
  } cases[] = {
      {"/nonexistent/nuvoro-shell", 30, "  Command Processor Not Found!  "},
      {"nuvoro-no-such-shell-anywhere", 30, "  Command Processor Not Found!  "},
      {textFile(), 25, "  Error in Command Processor Execution!  "},
  };
  for (const auto& c : cases) {
    // Frames pile up from case to case; without clearing them the count would pass one and
    // frames[0] would still show the first case.
    frames.clear();
    setenv("SHELL", c.shell.c_str(), 1);
    snapshot();
    headlessKey('x');
    dosShellCommand();
    EXPECT_TRUE(headlessScriptDone());
    EXPECT_EQ(screenCopy(), saved) << c.shell;
    ASSERT_EQ(frames.size(), 1u);
    const Frame& f = frames[0];
    // The end column is worked out from the text: the 41 characters of the last message, starting
    // at column 25, end at column 65.
    int length = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(f.text(1, c.column, c.column + length - 1), c.text) << c.shell;
    EXPECT_EQ(f.attr(1, c.column), 0x88) << c.shell;  // banner 08h, blinking
    EXPECT_EQ(f.text(1, 1, c.column - 1), std::string(c.column - 1, ' '));
    EXPECT_EQ(f.attr(1, 1), 0x08);
    EXPECT_EQ(f.attr(1, 80), 0x08);
    EXPECT_EQ(f.text(3, 30, 57), " Press any key to continue. ");
    EXPECT_EQ(f.attr(3, 30), 0x07);
    EXPECT_EQ(f.text(12, 1, 80), std::string(80, ' '));
    EXPECT_EQ(f.attr(12, 1), 0x07);
    EXPECT_EQ(f.cursorRow, 3);
    EXPECT_EQ(f.cursorColumn, 57);
  }
}

}  // namespace
