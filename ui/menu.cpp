#include "ui/menu.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "ui/help_hook.h"
#include "ui/input.h"
#include "ui/screen.h"

int16_t menuNav = 1;

static int labelLength(const char* label) { return static_cast<int>(std::strlen(label)); }
static uint8_t firstChar(const char* label) { return static_cast<uint8_t>(label[0]); }

// The first item whose hot letter, the label's first character, is the key
// turned to upper case; -1 when none is.
template <typename Item>
static int itemWithHotKey(int count, const Item* items, int key) {
  for (int i = 0; i < count; ++i)
    if (firstChar(items[i].label) == std::toupper(key)) return i;
  return -1;
}

static void showHelp(int helpContext) {
  if (showHelpHook) showHelpHook(helpContext);
}

// Waits for a key or a click without spinning. onClick turns a pending
// mouse event into a key code, or 0 when the event gives nothing.
template <typename ClickFn>
static int waitMenuKey(bool showOnClick, ClickFn onClick) {
  for (;;) {
    if (mouse.pending) {
      mouse.pending = 0;
      if (showOnClick) showPointer();
      int key = onClick();
      if (key) return key;
    }
    if (consoleKeyWaiting()) return getKey();
    waitForEvent();
  }
}

// The bar: black on light grey with a bright hot letter; the current item
// bright white on black.
static void drawBarItem(const MenuBarItem& item) {
  putText(item.row, item.column, item.label, colors.lightGray * 16 + colors.black);
  putCharRun(item.row, item.column, firstChar(item.label), colors.lightGray * 16 + colors.lightGray + 8, 1);
}

static void highlightBarItem(const MenuBarItem& item) {
  putText(item.row, item.column, item.label, colors.black * 16 + colors.lightGray + 8);
}

static int barClick(int count, const MenuBarItem* items, int* cur, bool* chosen) {
  if (mouse.buttons != 1) return translateClick(mouse.buttons);
  int row = mouseRow(), column = mouseColumn();
  for (int i = 0; i < count; ++i) {
    if (items[i].row == row && column >= items[i].column &&
        column <= items[i].column + labelLength(items[i].label) - 1) {
      *cur = i;
      *chosen = true;
      return KeyEnter;
    }
  }
  *cur = 9999;  // Right turns it into the first item
  return KeyRight;
}

int runMenuBar(int count, const MenuBarItem* items, int helpContext) {
  int cur = 0, prev = 0;
  highlightBarItem(items[0]);
  for (int i = 1; i < count; ++i) drawBarItem(items[i]);
  setCursor(items[0].row, items[0].column);
  mouse.pending = 0;

  for (;;) {
    menuNav = 1;
    bool chosen = false;
    showPointer();
    int key = waitMenuKey(true, [&] { return barClick(count, items, &cur, &chosen); });

    if (key == KeyF1) {
      showHelp(helpContext);
    } else if (key == KeyLeft) {
      --cur;
    } else if (key == KeyRight) {
      ++cur;
    } else if (key < 0) {
      return key;
    } else if (key == KeyEnter) {
      chosen = true;
    } else if (key == KeyEsc) {
      return -27;
    } else {
      int hot = itemWithHotKey(count, items, key);
      if (hot >= 0) {
        cur = hot;
        chosen = true;
      }
    }
    if (cur < 0) cur = count - 1;
    if (cur >= count) cur = 0;

    hidePointer();
    drawBarItem(items[prev]);
    prev = cur;
    highlightBarItem(items[cur]);
    if (chosen) {
      menuNav = 0;
      setCursor(items[cur].row, items[cur].column);
      if (items[cur].handler) items[cur].handler();
      for (int i = 0; i < count; ++i) drawBarItem(items[i]);
    }
    hidePointer();
    highlightBarItem(items[cur]);
    setCursor(items[cur].row, items[cur].column);
    showPointer();
    if (menuNav != 1) break;
  }
  hidePointer();
  putText(items[cur].row, items[cur].column, items[cur].label, colors.lightGray * 16 + colors.black);
  showPointer();
  return cur;
}

static bool isSeparator(const MenuItem& item) { return firstChar(item.label) == 196; }

// One step up or down, once more over a separator; the caller wraps.
static int stepOver(int count, const MenuItem* items, int cur, int step) {
  cur += step;
  if (cur >= 0 && cur < count && isSeparator(items[cur])) cur += step;
  return cur;
}

namespace {
// Where an open pull-down stands: R and C of the cursor it opened at, W
// the widest label.
struct PullDown {
  int row;
  int column;
  int width;
  int count;
  const MenuItem* items;
};
}  // namespace

static void pullDownNormalLook(const PullDown& m, int i) {
  int row = m.row + 2 + i;
  setAttrRun(row, m.column + 1, m.width, colors.lightGray * 16 + colors.black);
  if (!isSeparator(m.items[i]))
    putCharRun(row, m.column + 1, firstChar(m.items[i].label), colors.lightGray * 16 + colors.brown + 8, 1);
}

static int pullDownClick(const PullDown& m, int* cur, bool* chosen) {
  if (mouse.buttons != 1) return translateClick(mouse.buttons);
  int row = mouseRow(), column = mouseColumn();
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
      *cur = i;
      *chosen = true;
      return KeyEnter;
    }
  }
  *cur = 9999;  // Down turns it into the first item
  return KeyDown;
}

static void drawPullDown(const PullDown& m) {
  int bottom = m.row + m.count + 2;
  int hintAttr = colors.lightGray * 16 + colors.brown + 8;
  drawBox(m.row + 1, m.column, bottom, m.column + m.width + 1, "s", "", colors.lightGray * 16 + colors.black);
  if (m.width >= 15) putText(bottom, m.column + 7, "PgUp/PgDn", hintAttr);
  putCharRun(bottom, m.column + 3, 24, hintAttr, 1);
  putCharRun(bottom, m.column + 4, 25, hintAttr, 1);
  for (int r = m.row + 2; r <= m.row + m.count + 1; ++r)
    putCharRun(r, m.column + 1, ' ', colors.lightGray * 16 + colors.black, m.width);
  for (int i = 0; i < m.count; ++i) {
    int row = m.row + 2 + i;
    if (i == 0) {
      putText(row, m.column + 1, m.items[i].label, colors.brown + 8);
      setAttrRun(row, m.column + 1, m.width, colors.brown + 8);
    } else {
      putText(row, m.column + 1, m.items[i].label, colors.lightGray * 16 + colors.black);
      pullDownNormalLook(m, i);
    }
  }
}

int runPullDown(int count, const MenuItem* items, int helpContext) {
  PullDown m = {cursorRow(), cursorColumn(), 0, count, items};
  showPointer();
  for (int i = 0; i < count; ++i)
    if (labelLength(items[i].label) > m.width) m.width = labelLength(items[i].label);
  if (m.column + m.width + 1 > 80) m.column = 76 - m.width;
  if (m.column < 1) m.column = 1;  // a label of 76 characters or more

  int top = m.row + 1, left = m.column, bottom = m.row + count + 2, right = m.column + m.width + 1;
  uint8_t* saved = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count + 2) * (m.width + 2) * 2));
  if (saved == nullptr) return -1;
  saveRect(top, left, bottom, right, saved);
  drawPullDown(m);
  setCursor(m.row + 2, m.column + 1);
  mouse.pending = 0;

  int cur = 0, prev = 0, key = 0;
  for (;;) {
    menuNav = 1;
    bool chosen = false;
    key = waitMenuKey(false, [&] { return pullDownClick(m, &cur, &chosen); });

    if (key == KeyF1) {
      showHelp(helpContext);
    } else if (key == KeyUp) {
      cur = stepOver(count, items, cur, -1);
    } else if (key == KeyDown) {
      cur = stepOver(count, items, cur, 1);
    } else if (key == KeyPgUp) {
      cur = 0;
    } else if (key == KeyPgDn) {
      cur = count - 1;
    } else if (key == KeyLeft || key == KeyRight) {
      key = KeyEsc;
    } else if (key == KeyEnter) {
      chosen = true;
    } else if (key > 0) {
      int hot = itemWithHotKey(count, items, key);
      if (hot >= 0) {
        cur = hot;
        chosen = true;
      }
    }
    if (cur < 0) cur = count - 1;
    if (cur >= count) cur = 0;

    hidePointer();
    pullDownNormalLook(m, prev);
    prev = cur;
    setAttrRun(m.row + 2 + cur, m.column + 1, m.width, colors.brown + 8);
    setCursor(m.row + 2 + cur, m.column + 1);
    if (chosen) {
      if (items[cur].handler) items[cur].handler();
      setCursor(m.row + 2 + cur, m.column + 1);
    }
    showPointer();
    if (key == KeyEsc || menuNav == 0) break;
  }
  hidePointer();
  restoreRect(top, left, bottom, right, saved);
  showPointer();
  std::free(saved);
  return key;
}
