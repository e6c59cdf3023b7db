/*
 * Runs the menu bar and the pull-down menu on scripted keys and mouse clicks, and checks which
 * handler ran, what was returned and how the screen looked. The handlers are stubs that log their
 * call and then set menuNav from navAfter. That global is the agreement between menu and handler:
 * nonzero on return keeps the menu open, zero closes it. As in any scripted run, the input is
 * queued before the menu starts, and the menu reads it until something makes it return. Both menus
 * work from the cursor: the bar puts it on the current item, and the pull-down opens on the row
 * below it.
 */
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/ui_fixture.h"
#include "ui/help_hook.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
// What the handlers saw, and what they leave in menuNav.
struct HandlerCall {
  int index;
  // Read before the handler changes it: the bar calls with 0, the pull-down with 1.
  int menuNavAtCall;
  int cursorRow;
  int cursorColumn;
};
std::vector<HandlerCall> calls;
// Zero makes the menu return after the handler has run, nonzero makes it go on reading input.
int16_t navAfter = 0;
std::vector<int> helpAsked;

// Handlers take no arguments, so each table entry gets a function of its own, and N tells the log
// which one ran. The call must be logged before menuNav is overwritten.
template <int N>
void handler() {
  calls.push_back({N, menuNav, cursorRow(), cursorColumn()});
  menuNav = navAfter;
}

void recordHelp(int context) { helpAsked.push_back(context); }

// Rows and columns count from 1. Each entry's handler number equals its index, so the numbers in
// calls can be compared directly with the result of runMenuBar.
const MenuBarItem bar[] = {
    {2, 3, "File", handler<0>},   {2, 10, "Go", handler<1>},   {2, 15, "Conversion type", handler<2>},
    {2, 33, "Defaults/options", handler<3>}, {2, 52, "Exit", handler<4>}, {2, 75, "Help", handler<5>},
};

class Menu : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    calls.clear();
    helpAsked.clear();
    // Some tests set this to 1, which would keep the menus of the next test open.
    navAfter = 0;
    setShowHelpHook(recordHelp);
  }
  void TearDown() override { setShowHelpHook(nullptr); }
};

// The bar's looks: current bright white on black, others black on light grey
// with a bright hot letter.
void expectBarHighlight(const Frame& f, int current) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(bar[i].label);
    int row = bar[i].row, column = bar[i].column;
    if (i == current) {
      // The current item has no separate colour for its hot letter, so its first two cells look
      // the same. On the others the first cell is bright and the second is not.
      EXPECT_EQ(f.attr(row, column), 0x0F);
      EXPECT_EQ(f.attr(row, column + 1), 0x0F);
    } else {
      EXPECT_EQ(f.attr(row, column), 0x7F);
      EXPECT_EQ(f.attr(row, column + 1), 0x70);
    }
  }
  EXPECT_EQ(f.cursorRow, bar[current].row);
  EXPECT_EQ(f.cursorColumn, bar[current].column);
}

// The bar starts on item 0. Left wraps to 5, Right wraps back to 0 and another Right goes to 1,
// one frame for each stop. Esc comes back negated, as -27, so it cannot be taken for an item
// index.
TEST_F(Menu, BarDrawsItsItemsAndWrapsAtBothEnds) {
  snapshot();
  headlessKey(KeyLeft);
  snapshot();
  headlessKey(KeyRight);
  snapshot();
  headlessKey(KeyRight);
  snapshot();
  headlessKey(KeyEsc);
  EXPECT_EQ(runMenuBar(std::size(bar), bar, 224), -27);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].text(2, 15, 29), "Conversion type");
  expectBarHighlight(frames[0], 0);
  expectBarHighlight(frames[1], 5);
  expectBarHighlight(frames[2], 0);
  expectBarHighlight(frames[3], 1);
  EXPECT_TRUE(calls.empty());
}

// The result is the item's index when a handler ran, the key itself for Down and F10, and -27 for
// Esc or a right click. A label is hit only on its own cells: "Go" covers columns 10 and 11, so 12
// misses. A missed click runs nothing but moves the highlight to the first item, as the Enter
// after it shows.
TEST_F(Menu, BarKeysAndClicks) {
  // A step is a click when buttons is set and a key otherwise. 1 is the left button, 2 the right
  // one and 3 both.
  struct Step { int key; int buttons = 0; int row = 0; int column = 0; };
  struct Case { const char* what; std::vector<Step> steps; int result; std::vector<int> ran; } cases[] = {
      {"a lower-case hot letter runs its item", {{'g'}}, 1, {1}},
      {"an upper-case one too", {{'E'}}, 4, {4}},
      {"Enter runs the current item", {{KeyRight}, {KeyRight}, {KeyEnter}}, 2, {2}},
      {"an unknown letter changes nothing", {{'z'}, {KeyEsc}}, -27, {}},
      {"Down goes back to the caller", {{KeyDown}}, KeyDown, {}},
      {"F10 goes back to the caller", {{KeyF10}}, KeyF10, {}},
      {"a right click is Esc", {{0, 2, 10, 10}}, -27, {}},
      {"a click on a label runs it", {{0, 1, 2, 29}}, 2, {2}},
      {"a click on the last cell of a label", {{0, 1, 2, 78}}, 5, {5}},
      {"one cell past a label is not on it", {{0, 1, 2, 12}, {KeyEnter}}, 0, {0}},
      {"a click between labels goes to the first", {{KeyRight}, {0, 1, 2, 8}, {KeyEnter}}, 0, {0}},
      {"a click on another row goes to the first", {{KeyLeft}, {0, 1, 3, 3}, {KeyEnter}}, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table runs inside one test, so the log of the previous case has to go first.
    calls.clear();
    for (const Step& s : c.steps) {
      if (s.buttons) headlessClick(s.buttons, s.row, s.column);
      else headlessKey(s.key);
    }
    EXPECT_EQ(runMenuBar(std::size(bar), bar, 224), c.result);
    std::vector<int> ran;
    for (const HandlerCall& call : calls) ran.push_back(call.index);
    EXPECT_EQ(ran, c.ran);
  }
}

TEST_F(Menu, BarHandlersSeeMenuNavZeroAndKeepTheBarWithOne) {
  navAfter = 1;
  headlessKey('d');
  snapshot();
  headlessKey(KeyF1);
  headlessMouse(3, 20, 20);  // both buttons: help as well
  headlessMouse(0, 20, 20);
  headlessKey(KeyEsc);
  EXPECT_EQ(runMenuBar(std::size(bar), bar, 224), -27);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].index, 3);
  // The bar clears menuNav before the call, so a handler that leaves it alone ends the bar.
  EXPECT_EQ(calls[0].menuNavAtCall, 0);
  // The cursor already stands on the chosen item, which is where a pull-down started from the
  // handler would open.
  EXPECT_EQ(calls[0].cursorRow, 2);
  EXPECT_EQ(calls[0].cursorColumn, 33);
  ASSERT_EQ(frames.size(), 1u);
  expectBarHighlight(frames[0], 3);
  EXPECT_EQ(helpAsked, (std::vector<int>{224, 224}));

  // A handler that ends the bar leaves its item in the plain look.
  navAfter = 0;
  headlessKey('h');
  EXPECT_EQ(runMenuBar(std::size(bar), bar, 224), 5);
  // Column 75 is the hot letter of "Help", and even that has lost its bright colour, while "File"
  // still shows its own.
  EXPECT_EQ(headlessAttr(2, 75), 0x70);
  EXPECT_EQ(headlessAttr(2, 76), 0x70);
  EXPECT_EQ(headlessAttr(2, 3), 0x7F);
}

// The labels are padded to the same 17 columns.
const MenuItem fileMenu[] = {
    {"Input filename  \x10", handler<0>},
    {"Output filename \x10", handler<1>},
    {"Quit this menu   ", handler<2>},
};

// With the cursor at (2, 3) the box starts one row below it. Its size is the content plus the
// frame: 3 items + 2 = 5 rows and 17 + 2 = 19 columns.
TEST_F(Menu, PullDownDrawsUnderTheCursorAndRestoresWhatItCovered) {
  fillScreen();
  setCursor(2, 3);
  std::vector<uint8_t> before = screenCopy();
  snapshot();
  headlessKey(KeyEsc);
  EXPECT_EQ(runPullDown(std::size(fileMenu), fileMenu, 225), 27);
  ASSERT_EQ(frames.size(), 1u);
  const Frame& f = frames[0];
  // Box rows 3 to 7, columns 3 to 21; items from (4, 4).
  EXPECT_EQ(f.ch(3, 3), 218);
  EXPECT_EQ(f.ch(7, 21), 217);
  EXPECT_EQ(f.attr(3, 3), 0x70);
  EXPECT_EQ(f.text(7, 10, 18), "PgUp/PgDn");
  EXPECT_EQ(f.attr(7, 10), 0x7E);
  EXPECT_EQ(f.ch(7, 6), 24);
  EXPECT_EQ(f.ch(7, 7), 25);
  EXPECT_EQ(f.attr(7, 6), 0x7E);
  EXPECT_EQ(f.text(4, 4, 20), "Input filename  \x10");
  // The highlight covers the whole width of the item, padding included.
  for (int c = 4; c <= 20; ++c) EXPECT_EQ(f.attr(4, c), 0x0E) << c;
  EXPECT_EQ(f.attr(5, 4), 0x7E);
  EXPECT_EQ(f.attr(5, 5), 0x70);
  EXPECT_EQ(f.cursorRow, 4);
  EXPECT_EQ(f.cursorColumn, 4);
  EXPECT_EQ(screenCopy(), before);
  EXPECT_TRUE(calls.empty());
}

// From column 70 a box of 19 columns would end in column 88. It is moved left to columns 59 to 77
// instead. Left and Right both close the menu with 27, the same result as Esc.
TEST_F(Menu, PullDownNearTheRightEdgeMovesLeftAndClosesOnLeftOrRight) {
  for (int key : {KeyLeft, KeyRight}) {
    setCursor(2, 70);
    snapshot();
    headlessKey(key);
    EXPECT_EQ(runPullDown(std::size(fileMenu), fileMenu, 225), 27);
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].ch(3, 59), 218);
  EXPECT_EQ(frames[0].ch(3, 77), 191);
  EXPECT_EQ(frames[0].cursorColumn, 60);
}

// The second entry is a separator, a label made of line characters. It has a handler all the same,
// so that handler<1> would appear in the log if the separator could ever be chosen.
const MenuItem narrowMenu[] = {
    {"Alpha         ", handler<0>},
    {"\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4", handler<1>},
    {"Beta", handler<2>},
    {"Gamma", handler<3>},
};

TEST_F(Menu, PullDownNavigation) {
  // Opened at (10, 20), width 14: items on rows 12 to 15 from column 21,
  // the bottom line on row 16 with its arrows at columns 23 and 24.
  struct Step { int key; int buttons = 0; int row = 0; int column = 0; };
  // Enter and a click return 13, a hot letter returns itself, and closing returns 27. The frame
  // cells beside an item, columns 20 and 35, count as part of it. A click outside the box selects
  // the first item, but one on the bottom line away from the arrows moves nothing: after PgDn and
  // a click at column 28, Enter still runs item 3.
  struct Case { const char* what; std::vector<Step> steps; int result; std::vector<int> ran; } cases[] = {
      {"Down skips the separator", {{KeyDown}, {KeyEnter}}, 13, {2}},
      {"Up over the separator", {{KeyPgDn}, {KeyUp}, {KeyUp}, {KeyEnter}}, 13, {0}},
      {"Up on the first wraps", {{KeyUp}, {KeyEnter}}, 13, {3}},
      {"Down on the last wraps", {{KeyPgDn}, {KeyDown}, {KeyEnter}}, 13, {0}},
      {"PgDn and PgUp", {{KeyPgDn}, {KeyPgUp}, {KeyEnter}}, 13, {0}},
      {"a letter runs its item and is returned", {{'g'}}, 'g', {3}},
      {"an unknown letter does nothing", {{'x'}, {KeyEsc}}, 27, {}},
      {"other extended keys do nothing", {{KeyHome}, {KeyEnter}}, 13, {0}},
      {"a right click closes", {{0, 2, 1, 1}}, 27, {}},
      {"a click on an item's frame cell runs it", {{0, 1, 14, 20}}, 13, {2}},
      {"a click on the far frame cell", {{0, 1, 15, 35}}, 13, {3}},
      {"a click outside goes to the first", {{KeyPgDn}, {0, 1, 20, 20}, {KeyEnter}}, 13, {0}},
      {"the down arrow", {{0, 1, 16, 24}, {KeyEnter}}, 13, {2}},
      {"the up arrow", {{0, 1, 16, 23}, {KeyEnter}}, 13, {3}},
      {"no PgDn hint below 15 columns", {{0, 1, 16, 33}, {KeyEnter}}, 13, {0}},
      {"no PgUp hint below 15 columns", {{KeyPgDn}, {0, 1, 16, 28}, {KeyEnter}}, 13, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    // The menu opens at the cursor, so the coordinates in the table hold only if it is put back
    // for each case.
    setCursor(10, 20);
    for (const Step& s : c.steps) {
      if (s.buttons) headlessClick(s.buttons, s.row, s.column);
      else headlessKey(s.key);
    }
    EXPECT_EQ(runPullDown(std::size(narrowMenu), narrowMenu, 226), c.result);
    std::vector<int> ran;
    for (const HandlerCall& call : calls) ran.push_back(call.index);
    EXPECT_EQ(ran, c.ran);
  }
}

TEST_F(Menu, PullDownHintClicksWorkFromFifteenColumns) {
  // Opened at (2, 3), width 17: PgUp at columns 10 to 13, PgDn at 15 to 18.
  struct Case { int column; int ran; } cases[] = {{10, 0}, {13, 0}, {15, 2}, {18, 2}, {14, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    calls.clear();
    setCursor(2, 3);
    // Starts from the middle item, so that a hint that works moves visibly either way: PgUp to 0,
    // PgDn to 2.
    headlessKey(KeyDown);
    headlessClick(1, 7, c.column);
    // Column 14 is the slash between the hints. If the click had moved to the first item, Up would
    // wrap to 2; if it had moved to the last, Up would stop on 1. Only an unmoved highlight gives
    // 0.
    if (c.column == 14) headlessKey(KeyUp);  // nothing moved: Up from the second
    headlessKey(KeyEnter);
    EXPECT_EQ(runPullDown(std::size(fileMenu), fileMenu, 225), 13);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].index, c.ran);
  }
}

TEST_F(Menu, PullDownStaysOpenWhileHandlersKeepMenuNav) {
  navAfter = 1;
  setCursor(10, 20);
  headlessKey('b');
  snapshot();
  headlessKey(KeyF1);
  headlessKey(KeyEsc);
  EXPECT_EQ(runPullDown(std::size(narrowMenu), narrowMenu, 226), 27);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].index, 2);
  // Here menuNav is 1 before the call, the opposite of the bar, so a handler that leaves it alone
  // keeps the pull-down open.
  EXPECT_EQ(calls[0].menuNavAtCall, 1);
  EXPECT_EQ(calls[0].cursorRow, 14);
  EXPECT_EQ(calls[0].cursorColumn, 21);
  ASSERT_EQ(frames.size(), 1u);
  const Frame& f = frames[0];
  EXPECT_EQ(f.attr(14, 21), 0x0E);
  // "Beta" has four letters, but its highlight runs to column 34, the full width of the menu.
  EXPECT_EQ(f.attr(14, 34), 0x0E);
  EXPECT_EQ(f.attr(12, 21), 0x7E);  // Alpha back to normal, hot letter bright
  EXPECT_EQ(f.attr(12, 22), 0x70);
  EXPECT_EQ(f.attr(13, 21), 0x70);  // a separator has no hot letter
  EXPECT_EQ(f.ch(16, 23), 24);
  EXPECT_EQ(f.text(16, 27, 34), std::string(8, '\xC4'));  // no hint
  EXPECT_EQ(f.cursorRow, 14);
  EXPECT_EQ(helpAsked, std::vector<int>{226});
}
}  // namespace
