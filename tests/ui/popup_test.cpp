/*
 * Covers the pop-up window and the two dialogs, confirm and chooseOption. popUp works as a pair of
 * calls with the same rectangle and the same pointer: mode 1 or 0 saves the screen and draws the
 * box with or without a shadow, and -1 puts the saved cells back. The tests fill the screen first
 * and compare a copy of it byte by byte afterwards, so a single cell left behind fails them. The
 * dialogs take scripted keys and clicks, which must be queued before the call.
 */
#include "ui/popup.h"

#include <gtest/gtest.h>

#include "settings/app_settings.h"
#include "platform/headless/headless.h"
#include "tests/support/ui_fixture.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
using Popup = UiTest;

// The box covers rows 10 to 12 and columns 23 to 57. Its shadow is shifted by one row and one
// column: row 13 from column 24 to 58, and column 58 on rows 11 and 12. The save has to include
// both, or closing would leave the shadow behind.
TEST_F(Popup, ShadowedWindowSavesOneMoreRowAndColumnAndRestoresThem) {
  fillScreen();
  std::vector<uint8_t> before = screenCopy();
  uint8_t* saved = nullptr;
  ASSERT_EQ(popUp(10, 23, 12, 57, &saved, 1), 1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(headlessChar(10, 23), 218);
  EXPECT_EQ(headlessAttr(10, 23), 0x7E);
  EXPECT_EQ(headlessChar(12, 57), 217);
  EXPECT_EQ(headlessText(11, 24, 56), std::string(33, ' '));
  EXPECT_EQ(headlessAttr(11, 40), 0x70);
  for (int c = 24; c <= 58; ++c) {
    // The lower shadow is the upper-half block, code 223, so it looks half a row high. The one at
    // the right is a blank on black.
    EXPECT_EQ(headlessChar(13, c), 223) << c;
    EXPECT_EQ(headlessAttr(13, c), 0x30) << c;
  }
  for (int r = 11; r <= 12; ++r) {
    EXPECT_EQ(headlessChar(r, 58), ' ');
    EXPECT_EQ(headlessAttr(r, 58), 0x00);
  }
  // Outside the save area nothing changed.
  EXPECT_EQ(headlessChar(13, 23), before[((13 - 1) * 80 + 22) * 2]);
  // The copy holds two bytes per cell, the character and then the attribute, in rows of 80. Row r,
  // column c is therefore at ((r - 1) * 80 + c - 1) * 2.
  EXPECT_EQ(headlessChar(10, 58), before[((10 - 1) * 80 + 57) * 2]);
  EXPECT_EQ(headlessChar(14, 40), before[((14 - 1) * 80 + 39) * 2]);

  EXPECT_EQ(popUp(10, 23, 12, 57, &saved, -1), 1);
  // Closing resets the pointer, so the same variable can serve the next window.
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(screenCopy(), before);
}

// In a linear screen buffer the cell after column 80 is column 1 of the next row, so a shadow that
// is not clipped would show up at the left edge.
TEST_F(Popup, AWindowAtTheScreenEdgeSavesAndShadesOnlyTheScreen) {
  fillScreen();
  std::vector<uint8_t> before = screenCopy();
  uint8_t* saved = nullptr;
  ASSERT_EQ(popUp(20, 70, 25, 80, &saved, 1), 1);
  // No shadow wraps onto the left edge or runs past the last row.
  EXPECT_EQ(headlessChar(21, 1), before[(20 * 80) * 2]);
  EXPECT_EQ(headlessChar(25, 80), 217);
  popUp(20, 70, 25, 80, &saved, -1);
  EXPECT_EQ(screenCopy(), before);

  // This box touches only the right edge: its lower shadow on row 7 still appears, but is cut off
  // at column 80.
  ASSERT_EQ(popUp(3, 60, 6, 80, &saved, 1), 1);
  EXPECT_EQ(headlessChar(7, 61), 223);
  EXPECT_EQ(headlessChar(7, 80), 223);
  EXPECT_EQ(headlessChar(8, 1), before[(7 * 80) * 2]);
  popUp(3, 60, 6, 80, &saved, -1);
  EXPECT_EQ(screenCopy(), before);
}

TEST_F(Popup, WithoutShadowAndOtherNegativeModes) {
  fillScreen();
  std::vector<uint8_t> before = screenCopy();
  uint8_t* saved = nullptr;
  ASSERT_EQ(popUp(10, 23, 12, 57, &saved, 0), 1);
  EXPECT_EQ(headlessChar(13, 30), before[((13 - 1) * 80 + 29) * 2]);
  // The + 1 picks the attribute byte of the cell.
  EXPECT_EQ(headlessAttr(11, 58), before[((11 - 1) * 80 + 57) * 2 + 1]);
  popUp(10, 23, 12, 57, &saved, -1);
  EXPECT_EQ(screenCopy(), before);
  // No window is open at this point and saved is null. The call still reports 1 and leaves the
  // screen alone.
  EXPECT_EQ(popUp(10, 23, 12, 57, &saved, -2), 1);
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(screenCopy(), before);
}

// The frame is taken before any key is read, so the 'n' at the end of the question is the preset
// answer, with the cursor waiting right behind it. Afterwards both the screen and the cursor
// position must be as they were.
TEST_F(Popup, ConfirmDrawsTheQuestionAndLeavesTheScreenAsItWas) {
  fillScreen();
  setCursor(3, 7);
  std::vector<uint8_t> before = screenCopy();
  snapshot();
  headlessKey('n');
  EXPECT_EQ(confirm("Nuvoro"), 0);
  ASSERT_EQ(frames.size(), 1u);
  const Frame& f = frames[0];
  EXPECT_EQ(f.text(11, 25, 49), "Terminate Nuvoro? (y/n) n");
  EXPECT_EQ(f.attr(11, 25), 0x70);
  EXPECT_EQ(f.text(10, 36, 45), " Confirm! ");
  EXPECT_EQ(f.attr(10, 36), 0x6F);
  EXPECT_EQ(f.attr(10, 23), 0x7E);
  EXPECT_EQ(f.ch(13, 24), 223);
  EXPECT_EQ(f.cursorRow, 11);
  EXPECT_EQ(f.cursorColumn, 50);
  EXPECT_EQ(screenCopy(), before);
  EXPECT_EQ(cursorRow(), 3);
  EXPECT_EQ(cursorColumn(), 7);
  EXPECT_EQ(headlessBellCount(), 1);

  appSettings.beepOn = 0;
  headlessKey('y');
  EXPECT_EQ(confirm("input"), 1);
  // The count is still 1: with beepOn at 0 the second question did not ring.
  EXPECT_EQ(headlessBellCount(), 1);
}

// The question starts in column 25 and its 'y' is the 20th character, so column 44 is the only
// cell where a click means yes. The cell beside it, another row, another button or any other key
// in the table answers 0.
TEST_F(Popup, ConfirmAnswersYesOnlyToYOrAClickOnIt) {
  struct Case { const char* what; int key; int buttons; int row; int column; int answer; } cases[] = {
      {"y", 'y', 0, 0, 0, 1},           {"Y", 'Y', 0, 0, 0, 1},
      {"n", 'n', 0, 0, 0, 0},           {"Enter", KeyEnter, 0, 0, 0, 0},
      {"Esc", KeyEsc, 0, 0, 0, 0},      {"F1", KeyF1, 0, 0, 0, 0},
      {"click on y", 0, 1, 11, 44, 1},  {"click beside y", 0, 1, 11, 45, 0},
      {"click off row", 0, 1, 12, 44, 0}, {"right click", 0, 2, 11, 44, 0},
      {"both buttons", 0, 3, 11, 44, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.buttons) headlessClick(c.buttons, c.row, c.column);
    else headlessKey(c.key);
    EXPECT_EQ(confirm("Nuvoro"), c.answer);
  }
}
// The empty string ends the list. The position of a label in it is the answer chooseOption
// returns.
const char* const yesNo[] = {"No ", "Yes", ""};

// The box needs 7 columns: 3 for the labels, a blank on either side and the frame. From column 77
// it would pass the edge, so it is moved to columns 73 to 79.
TEST_F(Popup, ChooserMovesLeftAtTheRightEdgeAndDrawsItsList) {
  fillScreen();
  setCursor(5, 77);
  std::vector<uint8_t> before = screenCopy();
  snapshot();
  headlessKey('y');
  EXPECT_EQ(chooseOption(yesNo), 1);
  ASSERT_EQ(frames.size(), 1u);
  const Frame& f = frames[0];
  EXPECT_EQ(f.ch(6, 73), 218);
  EXPECT_EQ(f.ch(9, 79), 217);
  EXPECT_EQ(f.text(7, 75, 77), "No ");
  EXPECT_EQ(f.text(8, 75, 77), "Yes");
  for (int c = 74; c <= 78; ++c) {
    EXPECT_EQ(f.attr(7, c), 0x0E) << c;
    // The highlight bar covers the blanks around the label as well. On the other rows only the hot
    // letter, in column 75, stands out.
    EXPECT_EQ(f.attr(8, c), c == 75 ? 0x7E : 0x70) << c;
  }
  EXPECT_EQ(f.ch(9, 74), 24);
  EXPECT_EQ(f.ch(9, 75), 25);
  EXPECT_EQ(f.attr(9, 74), 0x70);
  EXPECT_EQ(f.cursorRow, 7);
  EXPECT_EQ(f.cursorColumn, 75);
  EXPECT_EQ(screenCopy(), before);
}

// Leaving without a choice is negative, so it cannot be mistaken for an index. Shift-Tab has its
// own value, -2, which lets a caller tell backwards from forwards.
TEST_F(Popup, ChooserEndsOnAChoiceOrOnTheLeavingKeys) {
  struct Case { const char* what; int key; int buttons; int answer; } cases[] = {
      {"y", 'y', 0, 1},   {"n", 'n', 0, 0},   {"Enter", KeyEnter, 0, 0},
      {"Esc", KeyEsc, 0, -1}, {"Tab", KeyTab, 0, -1}, {"Shift-Tab", KeyShiftTab, 0, -2},
      {"right click", 0, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setCursor(5, 77);
    if (c.buttons) headlessClick(c.buttons, 12, 12);
    else headlessKey(c.key);
    EXPECT_EQ(chooseOption(yesNo), c.answer);
  }
}

TEST_F(Popup, ChooserNavigationSkipsSeparatorsAndWraps) {
  // Opened at (2, 10): the box spans rows 3 to 8, columns 10 to 18; labels
  // stand on rows 4 to 7 from column 12; the arrows on row 8, columns 11, 12.
  static const char* const list[] = {"Alpha", "\xC4\xC4\xC4", "Beta", "Gamma", ""};
  struct Step { int key; int buttons = 0; int row = 0; int column = 0; };
  // The answer is the index in the list with the separator counted, so "Beta" is 2. Traced: PgDn
  // goes to 3, Up to 2, the next Up passes over 1 to 0, and Enter returns 0. Unlike in the
  // pull-down menu, the frame beside a label does not belong to it: a click there goes to the
  // first option.
  struct Case { const char* what; std::vector<Step> steps; int answer; } cases[] = {
      {"Down skips the separator", {{KeyDown}, {KeyEnter}}, 2},
      {"Up from the first wraps", {{KeyUp}, {KeyEnter}}, 3},
      {"Up onto the separator skips it", {{KeyPgDn}, {KeyUp}, {KeyUp}, {KeyEnter}}, 0},
      {"PgDn does not choose", {{KeyPgDn}, {KeyEsc}}, -1},
      {"PgDn then Enter", {{KeyPgDn}, {KeyEnter}}, 3},
      {"PgUp", {{KeyDown}, {KeyDown}, {KeyPgUp}, {KeyEnter}}, 0},
      {"hot letters", {{'g'}}, 3},
      {"hot letter upper case", {{'B'}}, 2},
      {"an unknown letter changes nothing", {{'z'}, {KeyEnter}}, 0},
      {"F1 and both buttons do nothing", {{KeyDown}, {KeyF1}, {0, 3, 6, 12}, {KeyEnter}}, 2},
      {"a click on a label chooses it", {{0, 1, 6, 11}}, 2},
      {"a click on the far bar cell", {{0, 1, 7, 17}}, 3},
      {"a click on the frame goes to the first", {{KeyDown}, {0, 1, 6, 10}, {KeyEnter}}, 0},
      {"the down arrow", {{0, 1, 8, 12}, {KeyEnter}}, 2},
      {"the up arrow", {{0, 1, 8, 11}, {KeyEnter}}, 3},
      {"the rest of the bottom line", {{KeyPgDn}, {0, 1, 8, 13}, {KeyEnter}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setCursor(2, 10);
    for (const Step& s : c.steps) {
      if (s.buttons) headlessClick(s.buttons, s.row, s.column);
      else headlessKey(s.key);
    }
    EXPECT_EQ(chooseOption(list), c.answer);
  }
}

// PgDn moves from "Alpha" on row 4 to "Gamma" on row 7. The row left behind must get back its
// normal colours, including the bright hot letter.
TEST_F(Popup, ChooserHighlightFollowsTheCurrentOption) {
  static const char* const list[] = {"Alpha", "\xC4\xC4\xC4", "Beta", "Gamma", ""};
  setCursor(2, 10);
  headlessKey(KeyPgDn);
  snapshot();
  headlessKey(KeyEsc);
  EXPECT_EQ(chooseOption(list), -1);
  ASSERT_EQ(frames.size(), 1u);
  const Frame& f = frames[0];
  EXPECT_EQ(f.attr(7, 11), 0x0E);
  EXPECT_EQ(f.attr(7, 17), 0x0E);
  EXPECT_EQ(f.attr(4, 11), 0x70);
  EXPECT_EQ(f.attr(4, 12), 0x7E);  // the hot letter A again
  EXPECT_EQ(f.attr(4, 13), 0x70);
  EXPECT_EQ(f.attr(5, 12), 0x70);  // a separator has none
  EXPECT_EQ(f.cursorRow, 7);
  EXPECT_EQ(f.cursorColumn, 12);
}
}  // namespace
