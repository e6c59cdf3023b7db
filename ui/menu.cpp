/*
 * Runs a horizontal bar and vertical pull-downs as two similar loops: wait for a key or click,
 * move the current item, wrap it, repaint, then call the chosen handler. The click functions get
 * the running menu as context and either return a key code or first set cur and chosen themselves.
 * A bar handler can open a pull-down, which hangs from the cursor that the bar has just put on its
 * item. Both loops share menuNav, through which a handler deep inside can end them.
 */
#include "ui/menu.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "ui/help_hook.h"
#include "ui/input.h"
#include "ui/screen.h"

int16_t menuNav = 1;

namespace {
int labelLength(const char* label) { return static_cast<int>(std::strlen(label)); }
uint8_t firstChar(const char* label) { return static_cast<uint8_t>(label[0]); }

// The first item whose hot letter, the label's first character, is the key
// turned to upper case; -1 when none is.
template <typename Item>
int itemWithHotKey(int count, const Item* items, int key) {
  // Labels must start with a capital to be found by letter: typed f is compared as F. Callers pass
  // positive keys only, as extended keys have been dealt with before.
  for (int i = 0; i < count; ++i)
    if (firstChar(items[i].label) == std::toupper(key)) return i;
  return -1;
}

// The bar: black on light grey with a bright hot letter; the current item
// bright white on black.
void drawBarItem(const MenuBarItem& item) {
  // An attribute is background * 16 + foreground, and 8 more makes the foreground bright: light
  // grey 7 and black 0 give 7 * 16 + 0 = 112.
  putText(item.row, item.column, item.label, colors.lightGray * 16 + colors.black);
  putCharRun(item.row, item.column, firstChar(item.label), colors.lightGray * 16 + colors.lightGray + 8, 1);
}

void highlightBarItem(const MenuBarItem& item) {
  putText(item.row, item.column, item.label, colors.black * 16 + colors.lightGray + 8);
}

// The running bar: its items, the current one and whether it was chosen.
struct Bar {
  int count;
  const MenuBarItem* items;
  int cur;
  bool chosen;
};

// The bar shows the pointer again on every mouse event, a release included.
int barClick(void* context) {
  Bar& bar = *static_cast<Bar*>(context);
  showPointer();
  // A release has no buttons down and translates to 0, so the wait goes on.
  if (mouse.buttons != 1) return translateClick(mouse.buttons);
  int row = mouseRow(), column = mouseColumn();
  for (int i = 0; i < bar.count; ++i) {
    const MenuBarItem& item = bar.items[i];
    // A label of 4 characters at column 10 is hit from column 10 to 13.
    if (item.row == row && column >= item.column && column <= item.column + labelLength(item.label) - 1) {
      bar.cur = i;
      bar.chosen = true;
      return KeyEnter;
    }
  }
  bar.cur = 9999;  // Right turns it into the first item
  return KeyRight;
}
}  // namespace

int runMenuBar(int count, const MenuBarItem* items, int helpContext) {
  Bar bar = {count, items, 0, false};
  int prev = 0;
  highlightBarItem(items[0]);
  for (int i = 1; i < count; ++i) drawBarItem(items[i]);
  setCursor(items[0].row, items[0].column);
  mouse.pending = 0;

  for (;;) {
    menuNav = 1;
    bar.chosen = false;
    showPointer();
    int key = waitKeyOrClick(barClick, &bar);

    if (key == KeyF1) {
      openHelp(helpContext);
    } else if (key == KeyLeft) {
      --bar.cur;
    } else if (key == KeyRight) {
      ++bar.cur;
    } else if (key < 0) {
      // Left, Right and F1 were taken above, so this ends the bar for the remaining extended keys
      // and leaves the pointer shown.
      return key;
    } else if (key == KeyEnter) {
      bar.chosen = true;
    } else if (key == KeyEsc) {
      // Negative, because a positive 27 would read as an item index.
      return -27;
    } else {
      int hot = itemWithHotKey(count, items, key);
      if (hot >= 0) {
        bar.cur = hot;
        bar.chosen = true;
      }
    }
    if (bar.cur < 0) bar.cur = count - 1;
    // Right from the last item comes round to the first, and so does a click beside the items:
    // 9999 + 1 = 10000 is past any count.
    if (bar.cur >= count) bar.cur = 0;

    hidePointer();
    // The old item is repainted before the new one is highlighted; when both are the same, the
    // highlight must come last.
    drawBarItem(items[prev]);
    prev = bar.cur;
    highlightBarItem(items[bar.cur]);
    if (bar.chosen) {
      // An item without a handler leaves this 0 in place, so choosing it ends the bar with its
      // index.
      menuNav = 0;
      setCursor(items[bar.cur].row, items[bar.cur].column);
      if (items[bar.cur].handler) items[bar.cur].handler();
      // The handler may have drawn over the bar, so all items are painted again.
      for (int i = 0; i < count; ++i) drawBarItem(items[i]);
    }
    // Hidden a second time because a handler can return with the pointer shown, as runPullDown
    // does.
    hidePointer();
    highlightBarItem(items[bar.cur]);
    setCursor(items[bar.cur].row, items[bar.cur].column);
    showPointer();
    if (menuNav != 1) break;
  }
  hidePointer();
  putText(items[bar.cur].row, items[bar.cur].column, items[bar.cur].label,
          colors.lightGray * 16 + colors.black);
  showPointer();
  return bar.cur;
}

namespace {
bool isSeparator(const MenuItem& item) { return firstChar(item.label) == 196; }

// One step up or down, once more over a separator; the caller wraps.
int stepOver(int count, const MenuItem* items, int cur, int step) {
  // Only one separator is skipped, so two must not stand together. With a separator at 2, a step
  // down from 1 lands on 3; the result may be -1 or count.
  cur += step;
  if (cur >= 0 && cur < count && isSeparator(items[cur])) cur += step;
  return cur;
}

// Where an open pull-down stands: R and C of the cursor it opened at, W
// the widest label; then the current item and whether it was chosen.
struct PullDown {
  int row;
  int column;
  int width;
  int count;
  const MenuItem* items;
  int cur;
  bool chosen;
};

void pullDownNormalLook(const PullDown& m, int i) {
  // The top border is at m.row + 1, so item i stands at m.row + 2 + i. Changing attributes alone
  // keeps the label's text.
  int row = m.row + 2 + i;
  setAttrRun(row, m.column + 1, m.width, colors.lightGray * 16 + colors.black);
  if (!isSeparator(m.items[i]))
    putCharRun(row, m.column + 1, firstChar(m.items[i].label), colors.lightGray * 16 + colors.brown + 8, 1);
}

int pullDownClick(void* context) {
  PullDown& m = *static_cast<PullDown*>(context);
  if (mouse.buttons != 1) return translateClick(mouse.buttons);
  int row = mouseRow(), column = mouseColumn();
  // The bottom border works as buttons, at the offsets where drawPullDown puts them: arrows at 3
  // and 4, PgUp at 7 to 10, PgDn at 12 to 15. The words need a width of 15 to stay inside the
  // right border.
  if (row == m.row + m.count + 2) {
    int offset = column - m.column;
    if (offset == 3) return KeyUp;
    if (offset == 4) return KeyDown;
    if (m.width >= 15 && offset >= 7 && offset <= 10) return KeyPgUp;
    if (m.width >= 15 && offset >= 12 && offset <= 15) return KeyPgDn;
    return 0;
  }
  for (int i = 0; i < m.count; ++i) {
    if (row == m.row + 2 + i && column >= m.column && column <= m.column + m.width + 1) {
      m.cur = i;
      m.chosen = true;
      return KeyEnter;
    }
  }
  m.cur = 9999;  // Down turns it into the first item
  return KeyDown;
}

void drawPullDown(const PullDown& m) {
  int bottom = m.row + m.count + 2;
  int hintAttr = colors.lightGray * 16 + colors.brown + 8;
  drawBox(m.row + 1, m.column, bottom, m.column + m.width + 1, "s", "", colors.lightGray * 16 + colors.black);
  if (m.width >= 15) putText(bottom, m.column + 7, "PgUp/PgDn", hintAttr);
  putCharRun(bottom, m.column + 3, 24, hintAttr, 1);
  putCharRun(bottom, m.column + 4, 25, hintAttr, 1);
  // Labels shorter than the widest leave cells that would show the old screen, so the inside is
  // blanked first.
  for (int r = m.row + 2; r <= m.row + m.count + 1; ++r)
    putCharRun(r, m.column + 1, ' ', colors.lightGray * 16 + colors.black, m.width);
  for (int i = 0; i < m.count; ++i) {
    int row = m.row + 2 + i;
    // Item 0 starts as the current one and is drawn highlighted over the full width.
    if (i == 0) {
      putText(row, m.column + 1, m.items[i].label, colors.brown + 8);
      setAttrRun(row, m.column + 1, m.width, colors.brown + 8);
    } else {
      putText(row, m.column + 1, m.items[i].label, colors.lightGray * 16 + colors.black);
      pullDownNormalLook(m, i);
    }
  }
}
}  // namespace

int runPullDown(int count, const MenuItem* items, int helpContext) {
  PullDown m = {cursorRow(), cursorColumn(), 0, count, items, 0, false};
  showPointer();
  for (int i = 0; i < count; ++i)
    if (labelLength(items[i].label) > m.width) m.width = labelLength(items[i].label);
  // A box past column 80 moves left: at column 70 with width 20 the right border would be at 91,
  // so the column becomes 56 and the border 77.
  if (m.column + m.width + 1 > 80) m.column = 76 - m.width;
  if (m.column < 1) m.column = 1;  // a label of 76 characters or more

  int top = m.row + 1, left = m.column, bottom = m.row + count + 2, right = m.column + m.width + 1;
  // Two bytes a cell, borders included: 5 items of width 20 take 7 * 22 * 2 = 308 bytes. The size
  // must match the rectangle given to saveRect and restoreRect.
  uint8_t* saved = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count + 2) * (m.width + 2) * 2));
  if (saved == nullptr) return -1;
  saveRect(top, left, bottom, right, saved);
  drawPullDown(m);
  setCursor(m.row + 2, m.column + 1);
  mouse.pending = 0;

  int prev = 0, key = 0;
  for (;;) {
    // This also replaces the 0 the bar set before its handler opened this menu, so closing with
    // Esc returns to a running bar.
    menuNav = 1;
    m.chosen = false;
    key = waitKeyOrClick(pullDownClick, &m);

    if (key == KeyF1) {
      openHelp(helpContext);
    } else if (key == KeyUp) {
      m.cur = stepOver(count, items, m.cur, -1);
    } else if (key == KeyDown) {
      m.cur = stepOver(count, items, m.cur, 1);
    } else if (key == KeyPgUp) {
      m.cur = 0;
    } else if (key == KeyPgDn) {
      m.cur = count - 1;
    } else if (key == KeyLeft || key == KeyRight) {
      // Reported as Esc, which ends the loop below; the caller can't tell the direction.
      key = KeyEsc;
    } else if (key == KeyEnter) {
      m.chosen = true;
    } else if (key > 0) {
      int hot = itemWithHotKey(count, items, key);
      if (hot >= 0) {
        m.cur = hot;
        m.chosen = true;
      }
    }
    // Up from item 0 gives -1 and wraps to the last item.
    if (m.cur < 0) m.cur = count - 1;
    if (m.cur >= count) m.cur = 0;

    hidePointer();
    pullDownNormalLook(m, prev);
    prev = m.cur;
    setAttrRun(m.row + 2 + m.cur, m.column + 1, m.width, colors.brown + 8);
    setCursor(m.row + 2 + m.cur, m.column + 1);
    if (m.chosen) {
      // The handler runs with the menu still on screen. Without one nothing happens and the menu
      // stays open.
      if (items[m.cur].handler) items[m.cur].handler();
      setCursor(m.row + 2 + m.cur, m.column + 1);
    }
    showPointer();
    if (key == KeyEsc || menuNav == 0) break;
  }
  hidePointer();
  // Puts back the area as it was at opening, so anything a handler drew there is lost.
  restoreRect(top, left, bottom, right, saved);
  showPointer();
  std::free(saved);
  return key;
}
