/*
 * Checks the layout of the welcome screen, in colour and in monochrome, and the greeting chosen
 * from the hour. The fixture's draw() resets the headless screen, fills the colour scheme from the
 * setting and paints for hour 15, so the greeting shown is the afternoon one whatever the clock
 * says. Artwork is tested by the kinds of block character allowed in a region or by where it
 * starts, while fixed wording is compared exactly.
 */
#include "shell/welcome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/app_settings.h"
#include "platform/headless/headless.h"
#include "ui/screen.h"

namespace {

TEST(Welcome, GreetingFollowsTheHourAlone) {
  // The cases sit on both sides of each change, 11 and 12, 17 and 18, and at the first and last
  // hour of the day.
  const struct {
    int hour;
    const char* greeting;
  } cases[] = {{0, "Good Morning"},    {11, "Good Morning"}, {12, "Good Afternoon"},
               {17, "Good Afternoon"}, {18, "Good Evening"}, {23, "Good Evening"}};
  for (const auto& c : cases) EXPECT_STREQ(greetingForHour(c.hour), c.greeting) << "hour " << c.hour;
}

class WelcomeScreen : public ::testing::Test {
 protected:
  void draw(bool monochrome) {
    headlessReset();
    appSettings.monochrome = monochrome;
    initColorScheme();
    drawWelcome(15);
  }
};

TEST_F(WelcomeScreen, LayoutInColour) {
  draw(false);
  EXPECT_EQ(headlessText(4, 3, 17), "Good Afternoon ");
  EXPECT_EQ(headlessText(5, 3, 17), "and Welcome to ");
  for (int column = 3; column <= 16; ++column) {
    EXPECT_EQ(headlessAttr(4, column), 0x70);
    EXPECT_EQ(headlessAttr(5, column), 0x70);
  }
  // The band: shade or logo blocks across columns 1 to 78, nothing after.
  for (int column = 1; column <= 78; ++column) {
    uint8_t c = headlessChar(3, column);
    EXPECT_TRUE(c == 177 || c == 219 || c == 220 || c == 223) << "column " << column;
    EXPECT_EQ(headlessAttr(3, column), 0x40) << "column " << column;
  }
  EXPECT_EQ(headlessText(3, 79, 80), "  ");
  EXPECT_EQ(headlessAttr(3, 79), 0x70);
  for (int row : {2, 4, 5, 6})
    for (int column = 1; column <= 80; ++column) {
      uint8_t c = headlessChar(row, column);
      // The two greeting lines are the one place in these rows where letters may stand. Elsewhere
      // a cell is blank or part of a block drawing: 219 is the full block, 220 its lower half and
      // 223 its upper half.
      bool text = (row == 4 || row == 5) && column >= 3 && column <= 16;
      EXPECT_TRUE(text || c == ' ' || c == 219 || c == 220 || c == 223) << row << "," << column;
    }

  EXPECT_EQ(headlessText(7, 1, 25), std::string(25, ' '));
  EXPECT_EQ(headlessText(7, 26, 67), "Nuvoro:  A MEDLINE File Conversion Utility");
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(headlessChar(8, column), column == 43 ? 194 : 196) << "column " << column;
  for (int row = 9; row <= 25; ++row) {
    EXPECT_EQ(headlessChar(row, 43), 179) << "row " << row;  // no panel text runs into the line
    EXPECT_EQ(headlessAttr(row, 43), 0x70);
  }
  EXPECT_NE(headlessChar(9, 8), ' ');
  EXPECT_EQ(headlessText(9, 3, 7), "     ");
  EXPECT_NE(headlessChar(10, 3), ' ');

  EXPECT_EQ(headlessText(9, 57, 68), "Nu\xFAvo\xFAro(tm)");
  EXPECT_EQ(headlessAttr(9, 57), 0x79);
  // The name takes eight cells from column 57, so column 65 is where "(tm)" begins, and the
  // highlight has ended there.
  EXPECT_EQ(headlessAttr(9, 65), 0x70);
  // The program's own version, the one --version prints.
  EXPECT_EQ(headlessText(10, 50, 72), (std::string("Version ") + NUVORO_VERSION).append(15 - std::strlen(NUVORO_VERSION), ' '));
  EXPECT_EQ(headlessAttr(10, 50), 0x79);
  const int blockColumns[] = {47, 49, 52, 52};
  // A blank just before the column and something in it pin down where each line begins: row 11 at
  // 47, row 12 at 49, rows 13 and 14 at 52.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(headlessChar(11 + i, blockColumns[i] - 1), ' ');
    EXPECT_NE(headlessChar(11 + i, blockColumns[i]), ' ');
  }
  EXPECT_NE(headlessChar(16, 51), ' ');
  EXPECT_EQ(headlessText(16, 44, 50), std::string(7, ' '));
  EXPECT_NE(headlessChar(23, 63), ' ');
  EXPECT_EQ(headlessText(24, 46, 70), "Press any key to continue");
  EXPECT_EQ(headlessAttr(24, 46), 0x79);
  EXPECT_EQ(headlessText(24, 71, 80), std::string(10, ' '));
}

TEST_F(WelcomeScreen, MonochromeTurnsTheBandAndTheBrightTextsToReverseVideo) {
  draw(true);
  EXPECT_EQ(headlessAttr(3, 1), 0x70);
  EXPECT_EQ(headlessAttr(3, 78), 0x70);
  EXPECT_EQ(headlessAttr(9, 57), 0x7F);
  EXPECT_EQ(headlessAttr(10, 50), 0x7F);
  EXPECT_EQ(headlessAttr(24, 46), 0x7F);
  EXPECT_EQ(headlessAttr(4, 3), 0x70);
}

}  // namespace
