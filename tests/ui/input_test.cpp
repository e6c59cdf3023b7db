/*
 * Checks how queued keys and mouse reports come out as key codes. A test usually puts its input
 * into the headless script first and only then calls a reading function, which consumes the script
 * in order; the code it returns shows what was translated, ignored or dropped. The waiting call is
 * tried both with its built-in click translation and with a translator supplied by the test. The
 * tests work on one global mouse state, which the fixture prepares before each of them.
 */
#include "ui/input.h"

#include <gtest/gtest.h>

#include <vector>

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
  EXPECT_EQ(getKey(), KeyF1);
  EXPECT_EQ(getKey(), 97);
  EXPECT_EQ(getKey(), KeyUp);
}

TEST_F(Input, CalibrationGivesEightUnitsACell) {
  EXPECT_EQ(mouse.cellWidth, 8);
  EXPECT_EQ(mouse.cellHeight, 8);
  mouse.mouseX = 0;
  mouse.mouseY = 0;
  EXPECT_EQ(mouseRow(), 1);
  EXPECT_EQ(mouseColumn(), 1);
  // 632 / 8 = 79 and cells count from 1, so this is column 80, the last one.
  mouse.mouseX = 632;
  EXPECT_EQ(mouseColumn(), 80);
}

TEST_F(Input, ClicksTranslateAndMovesAreIgnoredWhileWaiting) {
  struct Case { int buttons; int code; } cases[] = {{1, KeyEnter}, {2, KeyEsc}, {3, KeyF1}};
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
  // Stored before the wait begins: a right button, which would come back as Esc if the wait still
  // used it. Without a translator the wait drops it and returns the key.
  mouseEventHandler(2, 0, 0);
  headlessKey('k');
  EXPECT_EQ(waitKeyOrClick(), 'k');
}

// What a click translator saw of each event it was given.
struct SeenEvent {
  int buttons;
  int row;
  int column;
  int pending;
  bool operator==(const SeenEvent&) const = default;
};

struct Translator {
  std::vector<int> answers;  // one per event, in turn
  std::vector<SeenEvent> seen;
};

int recordClick(void* context) {
  Translator& t = *static_cast<Translator*>(context);
  t.seen.push_back({mouse.buttons, mouseRow(), mouseColumn(), mouse.pending});
  // The event just pushed has index size - 1, so answers run parallel to events. An event without
  // an answer makes at() throw, which fails the test instead of reading past the end.
  return t.answers.at(t.seen.size() - 1);
}

TEST_F(Input, TheWaitHandsEveryEventToItsTranslatorUntilOneIsAKey) {
  // The pointer starts parked on row 2, column 2, where a report is no event.
  struct Step {
    bool isMouse;
    int value;  // buttons or key code
    int row;
    int column;
  };
  const struct Case {
    const char* name;
    bool eventBeforeWait;  // right button at row 3, column 2
    std::vector<Step> script;
    std::vector<int> answers;
    int key;
    std::vector<SeenEvent> seen;
    bool scriptLeft;
  } cases[] = {
      {"a click that is a key ends the wait, the release stays", false, {{true, 1, 4, 9}, {true, 0, 4, 9}},
       {KeyF6}, KeyF6, {{1, 4, 9, 0}}, true},
      {"an event that is no key: the wait goes on to the next one", false, {{true, 0, 2, 3}, {true, 2, 5, 7}},
       {0, KeyEsc}, KeyEsc, {{0, 2, 3, 0}, {2, 5, 7, 0}}, false},
      {"a key is read whole, both bytes of an extended key", false, {{true, 0, 2, 3}, {false, KeyF6, 0, 0}},
       {0}, KeyF6, {{0, 2, 3, 0}}, false},
      {"an event from before the wait is translated, not dropped", true, {{false, 'k', 0, 0}},
       {KeyEnter}, KeyEnter, {{2, 3, 2, 0}}, true},
  };
  for (const Case& c : cases) {
    headlessReset();
    mouseDetect();
    installMouseHandler();
    calibrateMouse();
    // The cases share one mouse state, so each starts with no stored event; only the next line may
    // add one, with x = 8 as column 2 and y = 16 as row 3.
    mouse.pending = 0;
    if (c.eventBeforeWait) mouseEventHandler(2, 8, 16);
    for (const Step& step : c.script) {
      if (step.isMouse) {
        headlessMouse(step.value, step.row, step.column);
      } else {
        headlessKey(step.value);
      }
    }
    Translator t{c.answers, {}};
    EXPECT_EQ(waitKeyOrClick(recordClick, &t), c.key) << c.name;
    EXPECT_EQ(t.seen, c.seen) << c.name;
    EXPECT_EQ(!headlessScriptDone(), c.scriptLeft) << c.name;
    EXPECT_EQ(mouse.pending, 0) << c.name;
    EXPECT_FALSE(mouseDriverPointerVisible()) << c.name;  // the pointer is the caller's
  }
}

TEST_F(Input, FunctionKeysAreNumberedAndNoOtherKeyIs) {
  const struct {
    int key;
    int number;
  } cases[] = {
      {KeyF1, 1},   {KeyF2, 2},   {KeyF9, 9}, {KeyF10, 10}, {KeyF11, 11}, {KeyF12, 12},
      {-58, 0},     {-69, 0},     {-132, 0},  {-135, 0},    {KeyHome, 0},  {KeyShiftTab, 0},
      {KeyEnter, 0}, {';', 0},    {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(functionKeyNumber(c.key), c.number) << c.key;
}

TEST_F(Input, PollingNeverWaitsAndLeavesThePointerHidden) {
  EXPECT_EQ(pollKeyOrClick(), 0);
  headlessClick(2, 3, 3);
  int code = 0;
  // A poll may return 0 though input is queued, as for a button release, so the test polls again,
  // but at most four times so that a failure cannot loop for ever.
  for (int i = 0; i < 4 && code == 0; ++i) code = pollKeyOrClick();
  EXPECT_EQ(code, 27);
  headlessKey(KeyDel);
  code = 0;
  for (int i = 0; i < 4 && code == 0; ++i) code = pollKeyOrClick();  // the release gives nothing
  EXPECT_EQ(code, KeyDel);
  EXPECT_FALSE(mouseDriverPointerVisible());
}
}  // namespace
