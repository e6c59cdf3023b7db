/*
 * Checks the drawing primitives below the menus and dialogs, cell by cell on the headless screen:
 * text, boxes, saved rectangles, scrolling, the colour scheme and the bell. The tests call them
 * directly, with no scripted input. They share appSettings.monochrome and the colors table, which
 * initColorScheme derives from it, so a change of the flag takes effect only after that call.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/app_settings.h"
#include "platform/headless/headless.h"

namespace {
class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    headlessReset();
    // The flag has to be set before initColorScheme, which reads it.
    appSettings.monochrome = 0;
    initColorScheme();
  }
};

TEST_F(Screen, TextWrapsPastColumn80AndClippingStopsAtTheLimit) {
  // Six characters fit in columns 75 to 80, and the other four continue at column 1 of the next
  // row.
  putText(3, 75, "0123456789", 0x1E);
  EXPECT_EQ(headlessText(3, 75, 80), "012345");
  EXPECT_EQ(headlessText(4, 1, 4), "6789");
  EXPECT_EQ(headlessAttr(4, 4), 0x1E);

  putTextClipped(6, 1, "abcd", 0x30, 4);
  putTextClipped(7, 1, "abcd", 0x30, 3);
  EXPECT_EQ(headlessText(6, 1, 5), "abcd ");
  EXPECT_EQ(headlessText(7, 1, 4), "abc ");
  // The fourth cell keeps its old attribute: clipping writes nothing there, not even a blank.
  EXPECT_EQ(headlessAttr(7, 4), 0x07);

  putCharRun(8, 1, 'x', 0x30, 0);
  EXPECT_EQ(headlessRow(8), std::string(80, ' '));
}

TEST_F(Screen, BoxTitleTakesItsAttributeFromTheFrame) {
  drawBox(10, 23, 12, 57, "s", " Confirm! ", 0x7E);
  EXPECT_EQ(headlessChar(10, 23), 218);
  EXPECT_EQ(headlessChar(10, 57), 191);
  EXPECT_EQ(headlessChar(11, 23), 179);
  EXPECT_EQ(headlessChar(12, 24), 196);
  EXPECT_EQ(headlessChar(12, 57), 217);
  EXPECT_EQ(headlessText(10, 36, 45), " Confirm! ");
  // In both boxes the low three bits of the frame's attribute become the background of the title,
  // under bright white: 0x7E gives 0x6F, and 3 gives 0x3F.
  EXPECT_EQ(headlessAttr(10, 36), 0x6F);
  EXPECT_EQ(headlessAttr(10, 35), 0x7E);
  EXPECT_EQ(headlessChar(11, 30), ' ');  // the interior is left alone

  drawBox(1, 1, 2, 10, "d", " Hi ", 3);
  EXPECT_EQ(headlessChar(1, 1), 201);
  EXPECT_EQ(headlessChar(2, 10), 188);
  EXPECT_EQ(headlessAttr(1, 5), 0x3F);
}

// Ten characters leave 70 columns, 35 on each side, so the text starts in column 36. With 79
// characters the one spare column goes to the left.
TEST_F(Screen, CentringAndSavedAreasRoundTrip) {
  putCentered(2, "0123456789", 0x07);
  EXPECT_EQ(headlessChar(2, 36), '0');
  putCentered(3, std::string(79, 'x').c_str(), 0x07);
  EXPECT_EQ(headlessChar(3, 2), 'x');
  EXPECT_EQ(headlessChar(3, 1), ' ');

  // Two bytes per cell, five columns, three rows.
  std::vector<uint8_t> saved(2 * 5 * 3);
  putText(5, 10, "hello", 0x4F);
  saveRect(5, 10, 7, 14, saved.data());
  EXPECT_EQ(saved[0], 'h');
  EXPECT_EQ(saved[1], 0x4F);
  // A count of 0 clears the whole window to the given attribute.
  scrollWindowUp(1, 1, 25, 80, 0, 0x30);
  EXPECT_EQ(headlessAttr(5, 10), 0x30);
  restoreRect(5, 10, 7, 14, saved.data());
  EXPECT_EQ(headlessText(5, 10, 14), "hello");
  EXPECT_EQ(headlessAttr(6, 10), 0x07);
  EXPECT_EQ(headlessAttr(5, 15), 0x30);
}

TEST_F(Screen, ScrollingMovesRowsInsideTheRectangleOnly) {
  putText(1, 1, "row1", 7);
  putText(2, 1, "row2", 7);
  putText(3, 1, "row3", 7);
  scrollWindowUp(1, 1, 3, 3, 1, 0x30);
  // Only columns 1 to 3 scroll. The "row" here has come up from row 2, while the digit in column 4
  // has stayed.
  EXPECT_EQ(headlessText(1, 1, 4), "row1");  // column 4 is outside
  EXPECT_EQ(headlessText(1, 1, 3), "row");
  EXPECT_EQ(headlessText(2, 1, 4), "row2");
  EXPECT_EQ(headlessText(3, 1, 4), "   3");
  // This rectangle includes column 4, so the digits move too: row 1 lands on row 3, and the two
  // rows above are cleared.
  scrollWindowDown(1, 1, 3, 4, 2, 0x30);
  EXPECT_EQ(headlessText(3, 1, 4), "row1");
  EXPECT_EQ(headlessText(1, 1, 4), "    ");
}

// Either the display mode or the flag is enough. Cyan, for example, changes from 3 to 7, so black
// on cyan goes from 0x30 to 0x70. The + 8 for bright colours still works on top of that.
TEST_F(Screen, MonochromeMakesEveryColourButBlackLightGray) {
  struct Case { bool mode7; int16_t flag; bool mono; } cases[] = {
      {false, 0, false}, {false, 1, true}, {true, 0, true}};
  for (const Case& c : cases) {
    headlessSetMonochrome(c.mode7);
    appSettings.monochrome = c.flag;
    initColorScheme();
    SCOPED_TRACE(c.mode7 * 10 + c.flag);
    EXPECT_EQ(colors.black, 0);
    EXPECT_EQ(colors.cyan * 16 + colors.black, c.mono ? 0x70 : 0x30);
    EXPECT_EQ(colors.cyan * 16 + colors.brown + 8, c.mono ? 0x7F : 0x3E);
    EXPECT_EQ(colors.lightGray * 16 + colors.blue + 8, c.mono ? 0x7F : 0x79);
    EXPECT_EQ(colors.red * 16 + colors.black, c.mono ? 0x70 : 0x40);
    EXPECT_EQ(colors.brown + 8, c.mono ? 0x0F : 0x0E);
  }
  appSettings.monochrome = 0;
}

TEST_F(Screen, BeepFollowsItsFlagAndKeyHintsUseTheScheme) {
  beep(0);
  EXPECT_EQ(headlessBellCount(), 0);
  beep(1);
  EXPECT_EQ(headlessBellCount(), 1);
  putKeyHint(24, 3, keyNames[0], "=Help");
  EXPECT_EQ(headlessText(24, 3, 9), "F1=Help");
  // The key name "F1" is bright in columns 3 and 4, and the label after it is black on the same
  // background.
  EXPECT_EQ(headlessAttr(24, 4), 0x3F);
  EXPECT_EQ(headlessAttr(24, 5), 0x30);
}
}  // namespace
