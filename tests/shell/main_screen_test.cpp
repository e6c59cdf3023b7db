/*
 * Draws the main screen onto the headless text screen and compares cells with the expected layout,
 * in colour and in monochrome. The fixture fills appSettings with known values, and draw() then
 * picks the scheme and paints, so a test that wants other settings must change them before calling
 * it. Text is read back by row and inclusive column range, counted from 1; an attribute is one
 * byte, background in the high digit, foreground in the low one. The last test needs no screen: it
 * checks how a memory figure is worded to fit a width.
 */
#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/app_settings.h"
#include "platform/headless/headless.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace {

class MainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    headlessReset();
    appSettings = {};
    std::strcpy(appSettings.inputFileName, "refs.txt");
    std::strcpy(appSettings.outputFileName, "refs.out");
    appSettings.inputFormat = InputFormat::Medline;
    appSettings.outputFormat = OutputFormat::CommaDelimited;
    appSettings.beepOn = 1;
  }
  void draw(bool monochrome) {
    // The setting has to be in place before initColorScheme(), which fills the scheme from it.
    // menuNav is cleared so that finding it at 1 afterwards shows that drawMainScreen() set it.
    appSettings.monochrome = monochrome;
    initColorScheme();
    menuNav = 0;
    drawMainScreen();
  }
};

TEST_F(MainScreen, EveryAreaInColour) {
  draw(false);
  EXPECT_EQ(menuNav, 1);
  EXPECT_EQ(headlessText(1, 1, 31), std::string(31, ' '));
  EXPECT_EQ(headlessText(1, 32, 49), "Nu\xFAvo\xFAro Main Menu");
  EXPECT_EQ(headlessAttr(1, 32), 0x3E);
  EXPECT_EQ(headlessAttr(1, 1), 0x30);
  EXPECT_EQ(headlessAttr(1, 80), 0x30);
  EXPECT_EQ(headlessText(2, 2, 79), std::string(78, ' '));
  EXPECT_EQ(headlessAttr(2, 2), 0x70);
  EXPECT_EQ(headlessAttr(2, 79), 0x70);
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(headlessChar(row, 1), 186);
    EXPECT_EQ(headlessChar(row, 80), 186) << "row " << row;  // nothing runs past column 79
    EXPECT_EQ(headlessAttr(row, 80), 0x03);
  }
  EXPECT_EQ(headlessChar(25, 1), 200);
  EXPECT_EQ(headlessChar(25, 40), 205);
  EXPECT_EQ(headlessChar(25, 80), 188);
  EXPECT_EQ(headlessAttr(25, 40), 0x03);

  // The divider in column 50 is a plain vertical line (179) except in row 16, where the
  // Instructions rule meets it from the left and needs the junction 180.
  for (int row = 3; row <= 24; ++row) EXPECT_EQ(headlessChar(row, 50), row == 16 ? 180 : 179);
  EXPECT_EQ(headlessText(16, 2, 17), std::string(16, '\xC4'));
  EXPECT_EQ(headlessText(16, 18, 31), " Instructions ");
  EXPECT_EQ(headlessAttr(16, 18), 0x3E);
  EXPECT_EQ(headlessText(16, 32, 49), std::string(18, '\xC4'));
  EXPECT_EQ(headlessAttr(16, 2), 0x30);

  EXPECT_EQ(headlessText(4, 18, 29), " File Names ");
  EXPECT_EQ(headlessAttr(4, 18), 0x3E);
  EXPECT_EQ(headlessText(8, 3, 27), "Input filename  \x10refs.txt");
  EXPECT_EQ(headlessText(9, 3, 39), "Input file type \x10MEDLINE             ");
  EXPECT_EQ(headlessText(11, 3, 27), "Output filename \x10refs.out");
  // The literal is split because a hex escape takes in every hex digit that follows, and the C of
  // "Comma" is one. The value is padded to 20 cells, columns 20 to 39.
  EXPECT_EQ(headlessText(12, 3, 39),
            "Output file type\x10"
            "Comma-delimited     ");
  EXPECT_EQ(headlessAttr(8, 20), 0x30);
  EXPECT_EQ(headlessAttr(12, 3), 0x30);

  EXPECT_EQ(headlessText(18, 3, 43), "Press the first letter of the command you");
  EXPECT_EQ(headlessText(19, 5, 43), "wish to invoke, or use the left & right");
  EXPECT_EQ(headlessText(20, 5, 43), "arrow keys to highlight any command and");
  EXPECT_EQ(headlessText(21, 5, 26), "press Enter to invoke.");
  EXPECT_EQ(headlessText(23, 8, 14), "F1=Help");
  EXPECT_EQ(headlessAttr(23, 8), 0x3F);
  EXPECT_EQ(headlessAttr(23, 10), 0x30);
  EXPECT_EQ(headlessText(23, 22, 36), "Esc=Exit Nuvoro");
  EXPECT_EQ(headlessAttr(23, 22), 0x3F);
  EXPECT_EQ(headlessAttr(23, 25), 0x30);

  EXPECT_EQ(headlessText(4, 56, 73), "System Information");
  EXPECT_EQ(headlessAttr(4, 56), 0x3E);
  EXPECT_EQ(headlessText(6, 52, 74), "Error/Warning Beep: Yes");
  EXPECT_EQ(headlessText(7, 52, 66), "Color Mode: Yes");
  EXPECT_EQ(headlessText(8, 52, 71), "Total memory (RAM): ");
  EXPECT_EQ(headlessText(9, 52, 69), "Memory available: ");
  EXPECT_NE(headlessChar(8, 72), ' ');
  EXPECT_NE(headlessChar(9, 70), ' ');
  EXPECT_EQ(headlessText(16, 55, 75), " " + std::string(19, '\xC4') + " ");
  EXPECT_EQ(headlessText(18, 59, 70), "Nu\xFAvo\xFAro(tm)");
  EXPECT_EQ(headlessAttr(18, 59), 0x3E);
  EXPECT_EQ(headlessAttr(18, 67), 0x30);
  // The field is 23 cells wide, 8 for the label and 15 for the version: a five-character version
  // gets ten trailing spaces. The subtraction is unsigned, so the version must not exceed 15
  // characters.
  EXPECT_EQ(headlessText(20, 52, 74), (std::string("Version ") + NUVORO_VERSION).append(15 - std::strlen(NUVORO_VERSION), ' '));
  EXPECT_NE(headlessChar(21, 52), ' ');
  EXPECT_NE(headlessText(23, 57, 79).find(" Version: "), std::string::npos);
  EXPECT_NE(headlessChar(24, 55), ' ');
  EXPECT_EQ(headlessAttr(24, 55), 0x30);
}

TEST_F(MainScreen, MonochromeIsLightGreyFrameOverReverseVideoPanels) {
  draw(true);
  EXPECT_EQ(headlessAttr(25, 40), 0x07);
  EXPECT_EQ(headlessAttr(3, 1), 0x07);
  EXPECT_EQ(headlessAttr(1, 1), 0x70);
  EXPECT_EQ(headlessAttr(1, 32), 0x7F);
  EXPECT_EQ(headlessAttr(2, 2), 0x70);
  EXPECT_EQ(headlessAttr(8, 20), 0x70);
  EXPECT_EQ(headlessAttr(5, 60), 0x70);
  EXPECT_EQ(headlessText(7, 52, 66), "Color Mode: No ");
}

TEST_F(MainScreen, SettingsShowOnTheInformationPanel) {
  appSettings.beepOn = 0;
  draw(false);
  EXPECT_EQ(headlessText(6, 72, 74), "No ");
  EXPECT_EQ(headlessText(7, 64, 66), "Yes");
}

TEST_F(MainScreen, LongFileNamesStopAtColumn49) {
  std::strcpy(appSettings.inputFileName, std::string(40, 'i').c_str());
  std::strcpy(appSettings.outputFileName, std::string(77, 'o').c_str());
  draw(false);
  // Columns 20 to 49 hold 30 characters, so 30 of the 40 or 77 letters appear, and column 50 must
  // still show the divider (B3h, 179).
  EXPECT_EQ(headlessText(8, 20, 50), std::string(30, 'i') + "\xB3");
  EXPECT_EQ(headlessText(11, 20, 50), std::string(30, 'o') + "\xB3");
}

// The line may take 28 characters. With the 20-character label 99999 kb fills it exactly; 100000
// kb would need 29, so the figure is divided by 1024 and cut to 97 MB. The shorter label leaves
// room for two more digits. 2000000000000 kb is 1953125000 MB, still 31 characters, so it is
// divided again to 1907348 GB.
TEST(MemoryLine, TheFigureChangesUnitUntilItFits) {
  const struct {
    const char* label;
    unsigned long kb;
    const char* line;
  } cases[] = {
      {"Total memory (RAM): ", 640, "Total memory (RAM): 640 kb"},
      {"Total memory (RAM): ", 99999, "Total memory (RAM): 99999 kb"},
      {"Total memory (RAM): ", 100000, "Total memory (RAM): 97 MB"},
      {"Total memory (RAM): ", 16384000, "Total memory (RAM): 16000 MB"},
      {"Memory available: ", 9999999, "Memory available: 9999999 kb"},
      {"Memory available: ", 10000000, "Memory available: 9765 MB"},
      {"Memory available: ", 2000000000000ul, "Memory available: 1907348 GB"},
  };
  for (const auto& c : cases) {
    char line[64];
    formatMemoryLine(line, sizeof line, c.label, c.kb, 28);
    EXPECT_STREQ(line, c.line);
  }
}

}  // namespace
