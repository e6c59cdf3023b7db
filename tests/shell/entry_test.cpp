/*
 * These tests follow the program from its command line and startup colour through the welcome
 * screen and main loop to the exit question and the screen it hands back. Input is queued first,
 * the entry function then runs until it has used it, and the headless screen and the globals are
 * inspected. appSettings, startupAttr, uiBeep and menuNav are shared state that outlives a call,
 * so cases set what they depend on before they start.
 */
#include "shell/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/app_settings.h"
#include "platform/headless/headless.h"
#include "platform/program.h"
#include "shell/main_screen.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace {

class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    headlessReset();
    ASSERT_TRUE(platformStart());
    appSettings.monochrome = 0;
    appSettings.beepOn = 1;
    initColorScheme();
  }
  static std::string screenText() {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += headlessRow(row) + "\n";
    return text;
  }
};

TEST_F(Entry, CommandLineOptionsAreFoundAnywhereInAnUpperCasedArgument) {
  // The switch counts wherever it stands in the argument: "X/AY" contains "/A". Without the slash,
  // "-A" and "A" are reported instead. A reported argument does not stop the scan, so "/B" is
  // reported and the "/G" after it still takes effect.
  const struct {
    std::vector<std::string> arguments;
    bool monochrome;
    std::vector<std::string> reported;
  } cases[] = {
      {{"/a"}, true, {}},      {{"/g"}, true, {}},    {{"X/AY"}, true, {}},         {{"/ag"}, true, {}},
      {{"-A"}, false, {"-A"}}, {{"A"}, false, {"A"}}, {{"/B", "/G"}, true, {"/B"}}, {{"/x"}, false, {"/X"}},
  };
  for (const auto& c : cases) {
    headlessReset();
    // Without this, a 1 left by the previous case would hide a switch that was not recognised.
    appSettings.monochrome = 0;
    std::vector<std::string> storage = {"nuvoro"};
    storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    // The pointers refer into storage, so it must be complete first: adding a string later could
    // move the others.
    for (std::string& s : storage) argv.push_back(s.data());
    readCommandLine(static_cast<int>(argv.size()), argv.data());

    std::string arguments = c.arguments[0];
    EXPECT_EQ(appSettings.monochrome, c.monochrome ? 1 : 0) << arguments;
    std::string text = screenText();
    size_t reports = 0;
    for (size_t at = 0; (at = text.find("Invalid command line option: ", at)) != std::string::npos; ++at)
      ++reports;
    EXPECT_EQ(reports, c.reported.size()) << arguments << "\n" << text;
    // The space after the argument, supplied by the blank rest of the row, keeps a longer argument
    // from matching.
    for (const std::string& r : c.reported)
      EXPECT_NE(text.find("Invalid command line option: " + r + " "), std::string::npos) << text;
  }
}

TEST_F(Entry, StartupAttrIsReadFromTheRowAboveTheCursor) {
  putCharRun(11, 1, 'x', 0x1E, 1);
  setCursor(12, 40);
  readStartupAttr();
  EXPECT_EQ(startupAttr, 0x1E);
  EXPECT_EQ(cursorRow(), 12);
  EXPECT_EQ(cursorColumn(), 1);

  // Row 1 has no row above it, so the fallback 0x30 is expected. The 0x1E cell on the cursor's own
  // row shows that it is not read instead.
  putCharRun(1, 1, 'x', 0x1E, 1);
  setCursor(1, 5);
  readStartupAttr();
  EXPECT_EQ(startupAttr, 0x30);
  EXPECT_EQ(cursorRow(), 1);
}

TEST_F(Entry, TheLastPictureIsHandedBackInTheStartupColour) {
  for (uint8_t attr : {0x07, 0x30}) {
    startupAttr = attr;
    drawMainScreen();
    std::vector<std::string> rows;
    // Row 25 is left out because handing back the screen blanks it; the other rows must keep their
    // text and change only in colour.
    for (int row = 1; row <= 24; ++row) rows.push_back(headlessRow(row));
    handBackScreen();
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(headlessRow(row), rows[row - 1]) << "row " << row;
    EXPECT_EQ(headlessRow(25), std::string(80, ' '));
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(headlessAttr(row, column), attr) << row << "," << column;
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorColumn(), 1);
  }
}

TEST_F(Entry, StartUpSetsTheDefaultsAndWaitsOnTheWelcomeScreenForAKeyOrAClick) {
  for (bool click : {false, true}) {
    headlessReset();
    // Values that differ from the defaults are planted first, so the checks below prove that
    // startUp sets them.
    appSettings.beepOn = 0;
    appSettings.inAuthorSep[0] = '\0';
    appSettings.outKeywordSep[0] = '\0';
    uiBeep = 0;
    if (click)
      headlessClick(1, 10, 10);
    else
      headlessKey(KeyF1);  // both bytes of an extended key are taken
    startUp();
    if (!click) {
      EXPECT_TRUE(headlessScriptDone());  // the key's second byte is gone too
    }
    EXPECT_EQ(appSettings.beepOn, 1);
    EXPECT_EQ(uiBeep, 1);
    EXPECT_STREQ(appSettings.inAuthorSep, "; ");
    EXPECT_STREQ(appSettings.inKeywordSep, "; ");
    EXPECT_STREQ(appSettings.outAuthorSep, "; ");
    EXPECT_STREQ(appSettings.outKeywordSep, "; ");
    EXPECT_EQ(headlessText(24, 46, 70), "Press any key to continue");
    EXPECT_EQ(cursorRow(), 24);
    // The prompt ends in column 70, and the cursor rests right behind it.
    EXPECT_EQ(cursorColumn(), 71);
  }
}

TEST_F(Entry, ExitAsksAndOnlyYesEndsTheMenu) {
  // A menuNav of 0 ends the menu and 1 keeps it going; Enter and Esc count as a no.
  const struct {
    int key;
    int menuNav;
  } cases[] = {{'y', 0}, {'Y', 0}, {'n', 1}, {KeyEnter, 1}, {KeyEsc, 1}};
  for (const auto& c : cases) {
    headlessReset();
    drawMainScreen();
    putText(20, 5, "scribble", 0x1F);  // a "no" redraws the main screen
    headlessKey(c.key);
    exitCommand();
    EXPECT_EQ(menuNav, c.menuNav) << "key " << c.key;
    if (c.menuNav == 1) {
      // "scribble" covered exactly these eight columns, so the original text can be back only if
      // the screen was redrawn.
      EXPECT_EQ(headlessText(20, 5, 12), "arrow ke");
    }
    EXPECT_EQ(headlessBellCount(), 1);
  }
}

// The script holds exactly the keys each way out needs: a question asked
// once too often would wait for a key that never comes.
TEST_F(Entry, TheMainLoopEndsOnlyOnAConfirmedExit) {
  const struct {
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      {"Exit on the bar asks once", {'e', 'y'}},
      {"Esc asks, no goes on", {KeyEsc, 'n', KeyEsc, 'y'}},
      {"a key the bar does not take asks",
       {KeyDown, KeyEnter, KeyRight, KeyRight, KeyRight, KeyRight, KeyEnter, 'y'}},
  };
  for (const auto& c : cases) {
    // Each case starts afresh, so neither keys nor screen contents carry over from the one before.
    headlessReset();
    for (int key : c.keys) headlessKey(key);
    runMainLoop();
    EXPECT_EQ(menuNav, 0) << c.name;
    EXPECT_TRUE(headlessScriptDone()) << c.name;
  }
}

}  // namespace
