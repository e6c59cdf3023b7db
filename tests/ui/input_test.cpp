#include "ui/input.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"

namespace {
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    headlessReset();
    ASSERT_NE(mouseDetect(), 0);
    installMouseHandler();
    calibrateMouse();
  }
};

TEST_F(Input, KeysArriveAsCodesAndExtendedKeysNegative) {
  headlessKey(KeyF1);
  headlessKey('a');
  headlessKey(KeyUp);
  EXPECT_EQ(getKey(), -59);
  EXPECT_EQ(getKey(), 97);
  EXPECT_EQ(getKey(), -72);
}

TEST_F(Input, CalibrationGivesEightUnitsACell) {
  EXPECT_EQ(mouse.cellWidth, 8);
  EXPECT_EQ(mouse.cellHeight, 8);
  mouse.mouseX = 0;
  mouse.mouseY = 0;
  EXPECT_EQ(mouseRow(), 1);
  EXPECT_EQ(mouseColumn(), 1);
  mouse.mouseX = 632;
  EXPECT_EQ(mouseColumn(), 80);
}

TEST_F(Input, ClicksTranslateAndMovesAreIgnoredWhileWaiting) {
  struct Case { int buttons; int code; } cases[] = {{1, 13}, {2, 27}, {3, -59}};
  for (const Case& c : cases) {
    headlessMouse(0, 5, 5);  // a move: nothing, the wait goes on
    headlessClick(c.buttons, 5, 6);
    EXPECT_EQ(waitKeyOrClick(), c.code) << c.buttons;
  }
  headlessMouse(0, 7, 7);
  headlessKey('q');
  EXPECT_EQ(waitKeyOrClick(), 'q');
  EXPECT_EQ(mouseRow(), 7);
}

TEST_F(Input, AnEventFromBeforeTheWaitIsDropped) {
  mouseEventHandler(2, 0, 0);
  headlessKey('k');
  EXPECT_EQ(waitKeyOrClick(), 'k');
}

TEST_F(Input, PollingNeverWaitsAndLeavesThePointerHidden) {
  EXPECT_EQ(pollKeyOrClick(), 0);
  headlessClick(2, 3, 3);
  int code = 0;
  for (int i = 0; i < 4 && code == 0; ++i) code = pollKeyOrClick();
  EXPECT_EQ(code, 27);
  headlessKey(KeyDel);
  code = 0;
  for (int i = 0; i < 4 && code == 0; ++i) code = pollKeyOrClick();  // the release gives nothing
  EXPECT_EQ(code, -83);
  EXPECT_FALSE(mouseDriverPointerVisible());
}
}  // namespace
