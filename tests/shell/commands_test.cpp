/*
 * Runs the File menu's commands against a scripted keyboard and checks the settings, streams and
 * screen they leave behind. Keys and snapshots are queued in order before the command is called;
 * the command then works through them, and each snapshot keeps the screen as it was at that point
 * in the script. A script must therefore end with the keys that leave the command.
 */
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "settings/app_settings.h"
#include "platform/headless/headless.h"
#include "platform/text_stream.h"
#include "shell/main_screen.h"
#include "tests/support/ui_fixture.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {

class FileMenu : public UiTest {
 protected:
  // The base set-up runs first, and the names are in place before the main screen is drawn from
  // the settings.
  void SetUp() override {
    UiTest::SetUp();
    std::strcpy(appSettings.inputFileName, "refs.txt");
    std::strcpy(appSettings.outputFileName, "old.out");
    drawMainScreen();
    setCursor(2, 3);  // where the bar leaves it for "File"
  }
};

TEST_F(FileMenu, ANameTypedUnderTheInputItemShowsOnTheRedrawnScreen) {
  headlessKey(KeyEnter);  // the first item, "Input filename"
  snapshot();
  headlessType("dir/new.txt");
  snapshot();
  headlessKey(KeyEnter);
  snapshot();
  headlessKey(KeyEsc);  // closes the pull-down
  // Cleared so that the 1 checked below can only come from this run.
  menuNav = 0;
  fileMenuCommand();

  EXPECT_TRUE(headlessScriptDone());
  EXPECT_EQ(menuNav, 1);
  EXPECT_STREQ(appSettings.inputFileName, "dir/new.txt");
  // Thirteen cells for eleven characters: the two blanks show that the name ends there.
  EXPECT_EQ(headlessText(8, 20, 32), "dir/new.txt  ");
  ASSERT_EQ(frames.size(), 3u);
  // The pull-down's item is on row 4: the window covers rows 5 to 8.
  const Frame& asking = frames[0];
  EXPECT_EQ(asking.ch(5, 1), 218);
  EXPECT_EQ(asking.ch(8, 80), 217);
  EXPECT_EQ(asking.text(6, 2, 30), "Enter new Input file name:   ");
  EXPECT_EQ(asking.attr(6, 2), 0x7E);
  EXPECT_EQ(asking.text(7, 2, 9), "refs.txt");
  EXPECT_EQ(asking.attr(7, 2), 0x70);
  EXPECT_EQ(asking.attr(7, 61), 0x70);  // a window of 60 cells on the name
  EXPECT_EQ(asking.cursorRow, 7);
  EXPECT_EQ(asking.cursorColumn, 2);
  // The first typed character replaces the old name instead of adding to it; otherwise "refs.txt"
  // would still show here.
  EXPECT_EQ(frames[1].text(7, 2, 13), "dir/new.txt ");
  // Accepted: the window is gone and the pull-down is open again.
  EXPECT_EQ(frames[2].text(7, 2, 30), std::string(29, ' '));
  EXPECT_EQ(frames[2].attr(7, 2), 0x30);
  EXPECT_EQ(frames[2].text(4, 4, 20), "Input filename  \x10");
}

TEST_F(FileMenu, EscKeepsWhatWasTypedAndARefusedCharacterOnlyBeeps) {
  headlessType("O");  // the second item by its hot letter
  headlessType("a");
  headlessKey(130);  // a typed e acute, in code page 437
  headlessKey(0xE1);
  headlessType("b");
  // The first Esc leaves the name field, the second closes the pull-down.
  headlessKey(KeyEsc);
  headlessKey(KeyEsc);
  fileMenuCommand();
  EXPECT_STREQ(appSettings.outputFileName, "ab");
  EXPECT_STREQ(appSettings.inputFileName, "refs.txt");
  // One bell for each of the two refused codes, 130 and 0xE1; neither reaches the name.
  EXPECT_EQ(headlessBellCount(), 2);
  // The blank after "ab" shows that the longer old name was wiped from the screen.
  EXPECT_EQ(headlessText(11, 20, 22), "ab ");
}

TEST_F(FileMenu, ALongNameWithBlanksIsKeptWholeInAScrollingField) {
  // 21 + 170 + 19 characters make 210, far wider than the window, so the field has to scroll.
  std::string path = "/home/u/My Downloads/" + std::string(170, 'p') + "/pubmed-set (1).txt";
  ASSERT_GT(path.size(), 200u);
  headlessKey(KeyEnter);
  headlessType(path.c_str());
  snapshot();
  headlessKey(KeyHome);
  snapshot();
  headlessKey(KeyEnter);
  headlessKey(KeyEsc);
  fileMenuCommand();
  EXPECT_EQ(std::string(appSettings.inputFileName), path);
  ASSERT_EQ(frames.size(), 2u);
  // A window of 60 columns over the name; the cursor after its end.
  EXPECT_EQ(frames[0].text(7, 2, 61), path.substr(path.size() - 59) + " ");
  EXPECT_EQ(frames[0].cursorColumn, 61);
  EXPECT_EQ(frames[1].text(7, 2, 61), path.substr(0, 60));
  EXPECT_EQ(frames[1].cursorColumn, 2);
  EXPECT_EQ(headlessText(8, 20, 49), path.substr(0, 30));
}

TEST_F(FileMenu, AStreamIsClosedBeforeItsFileIsRenamedAndAnUnopenedOneIsLeftAlone) {
  // The process id keeps test processes running side by side from sharing the file.
  std::string path = ::testing::TempDir() + "nuvoro-commands-input-" + std::to_string(getpid()) + ".txt";
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // ReadExisting needs the file to be there, hence the empty one made above.
  openStream(inputStream, path.c_str(), OpenMode::ReadExisting);
  ASSERT_TRUE(inputStream.isOpen());

  // The command is called without the menu, so the cursor is put on the item's row by hand.
  setCursor(4, 4);
  headlessKey(KeyEsc);
  inputFileCommand();
  EXPECT_FALSE(inputStream.isOpen());
  EXPECT_TRUE(streamGood(inputStream));

  // Nothing here opens the output stream, so the command meets a closed one and must leave it in a
  // good state.
  setCursor(5, 4);
  headlessKey(KeyEsc);
  outputFileCommand();
  EXPECT_FALSE(outputStream.isOpen());
  EXPECT_TRUE(streamGood(outputStream));
  std::remove(path.c_str());
}

TEST(MenuTables, LabelsPositionsAndHelpContexts) {
  // Sized by mainMenuCount: an item added to the menu meets a null label here and fails, and one
  // taken away stops the initialiser from compiling.
  const struct {
    int row, column;
    const char* label;
  } bar[mainMenuCount] = {
      {2, 3, "File"},  {2, 10, "Go"},  {2, 15, "Conversion type"}, {2, 33, "Defaults/options"},
      {2, 52, "Exit"}, {2, 75, "Help"}};
  for (int i = 0; i < mainMenuCount; ++i) {
    EXPECT_EQ(mainMenu[i].row, bar[i].row);
    EXPECT_EQ(mainMenu[i].column, bar[i].column);
    EXPECT_STREQ(mainMenu[i].label, bar[i].label);
    EXPECT_NE(mainMenu[i].handler, nullptr);
  }
  EXPECT_EQ(mainMenuHelp, 224);
  EXPECT_EQ(fileMenuHelp, 225);
  EXPECT_EQ(conversionMenuHelp, 226);
  EXPECT_EQ(optionsMenuHelp, 227);
}

}  // namespace
