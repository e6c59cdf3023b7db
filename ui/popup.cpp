#include "ui/popup.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "settings/app_settings.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
// The save area takes one more row and column for the shadow, cut at the
// screen's edge; its size is always that of the uncut rectangle.
int savedBottom(int bottom) { return bottom + 1 < 25 ? bottom + 1 : 25; }
int savedRight(int right) { return right + 1 < 80 ? right + 1 : 80; }

void drawShadow(int top, int left, int bottom, int right) {
  // Nothing falls off the screen: a run past column 80 would wrap onto the
  // next row.
  if (bottom < 25) {
    int width = right - left + 1;
    if (left + width > 80) width = 80 - left;
    putCharRun(bottom + 1, left + 1, 223, colors.cyan * 16 + colors.black, width);
  }
  if (right < 80)
    for (int r = top + 1; r <= bottom; ++r) putCharRun(r, right + 1, ' ', 0, 1);
}
}  // namespace

int popUp(int top, int left, int bottom, int right, uint8_t** saved, int mode) {
  if (mode == -1) {
    if (*saved == nullptr) return 1;
    restoreRect(top, left, savedBottom(bottom), savedRight(right), *saved);
    std::free(*saved);
    *saved = nullptr;
    return 1;
  }
  if (mode < 0) return 1;
  size_t size = static_cast<size_t>(right - left + 2) * static_cast<size_t>(bottom - top + 2) * 2;
  *saved = static_cast<uint8_t*>(std::malloc(size));
  if (*saved == nullptr) return 0;
  saveRect(top, left, savedBottom(bottom), savedRight(right), *saved);
  drawBox(top, left, bottom, right, "s", "", colors.lightGray * 16 + colors.brown + 8);
  for (int r = top + 1; r <= bottom - 1; ++r)
    putCharRun(r, left + 1, ' ', colors.lightGray * 16 + colors.black, right - left - 1);
  if (mode == 1) drawShadow(top, left, bottom, right);
  return 1;
}

namespace {
// A left click on the "y" of "(y/n)" answers yes, anywhere else Enter.
int confirmClick(void* context) {
  int questionLength = *static_cast<int*>(context);
  if (mouse.buttons != 1) return translateClick(mouse.buttons);
  return mouseRow() == 11 && mouseColumn() == questionLength + 19 ? int{'y'} : int{KeyEnter};
}
}  // namespace

int confirm(const char* name) {
  int oldRow = cursorRow();
  int oldColumn = cursorColumn();
  beep(appSettings.beepOn);
  uint8_t* saved = nullptr;
  if (!popUp(10, 23, 12, 57, &saved, 1)) return 0;
  drawBox(10, 23, 12, 57, "s", " Confirm! ", colors.lightGray * 16 + colors.brown + 8);
  char question[40];
  std::snprintf(question, sizeof question, "Terminate %s? (y/n) n", name);
  int length = static_cast<int>(std::strlen(question));
  putText(11, 25, question, colors.lightGray * 16 + colors.black);
  setCursor(11, 25 + length);

  showPointer();
  mouse.pending = 0;
  int code = waitKeyOrClick(confirmClick, &length);
  if (code > 0) code = std::tolower(code);
  hidePointer();
  popUp(10, 23, 12, 57, &saved, -1);
  setCursor(oldRow, oldColumn);
  return code == 'y';
}

namespace {
// The hot letter of an option: its first character that is not a lower-case
// letter. A label of lower-case letters only has none (index at its end).
int hotIndex(const char* label) {
  int i = 0;
  while (label[i] >= 'a' && label[i] <= 'z') ++i;
  return i;
}

bool isSeparator(const char* label) { return static_cast<uint8_t>(label[0]) == 196; }

void optionNormalLook(const char* const* labels, int i, int row, int column, int width) {
  setAttrRun(row, column - 1, width + 2, colors.lightGray * 16 + colors.black);
  int hot = hotIndex(labels[i]);
  if (!isSeparator(labels[i]) && labels[i][hot] != '\0')
    putCharRun(row, column + hot, static_cast<uint8_t>(labels[i][hot]), colors.lightGray * 16 + colors.brown + 8, 1);
}

// One step up or down, over a separator, wrapping at both ends.
int stepOver(const char* const* labels, int count, int cur, int step) {
  cur += step;
  if (cur >= 0 && cur < count && isSeparator(labels[cur])) cur += step;
  return cur;
}

// An open option list: R and C, the number of labels and the widest; then
// the current label and whether it was chosen.
struct Chooser {
  int top;
  int left;
  int count;
  int width;
  int cur;
  bool chosen;
};

int chooserClick(void* context) {
  Chooser& c = *static_cast<Chooser*>(context);
  if (mouse.buttons != 1) return translateClick(mouse.buttons);
  int row = mouseRow(), col = mouseColumn();
  if (row == c.top + c.count + 2) {
    if (col == c.left + 1) return KeyUp;
    if (col == c.left + 2) return KeyDown;
    return 0;
  }
  for (int i = 0; i < c.count; ++i) {
    if (row == c.top + 2 + i && col >= c.left + 1 && col <= c.left + c.width + 2) {
      c.cur = i;
      c.chosen = true;
      return KeyEnter;
    }
  }
  c.cur = 9999;  // Down turns it into the first label
  return KeyDown;
}
}  // namespace

int chooseOption(const char* const* labels) {
  int top = cursorRow();
  int left = cursorColumn();
  showPointer();
  int count = 0, width = 0;
  for (; labels[count][0] != '\0'; ++count) {
    int length = static_cast<int>(std::strlen(labels[count]));
    if (length > width) width = length;
  }
  if (left + width + 3 > 80) left = 76 - width;
  uint8_t* saved = nullptr;
  int bottom = top + count + 2, right = left + width + 3;
  if (!popUp(top + 1, left, bottom, right, &saved, 0)) return -1;
  putCharRun(bottom, left + 1, 24, colors.lightGray * 16 + colors.black, 1);
  putCharRun(bottom, left + 2, 25, colors.lightGray * 16 + colors.black, 1);

  int labelColumn = left + 2;
  for (int i = 0; i < count; ++i) {
    int row = top + 2 + i;
    if (i == 0) {
      putText(row, labelColumn, labels[i], colors.brown + 8);
      setAttrRun(row, left + 1, width + 2, colors.brown + 8);
    } else {
      putText(row, labelColumn, labels[i], colors.lightGray * 16 + colors.black);
      optionNormalLook(labels, i, row, labelColumn, width);
    }
  }
  setCursor(top + 2, labelColumn);
  mouse.pending = 0;

  Chooser c = {top, left, count, width, 0, false};
  int prev = 0, key = 0;
  do {
    c.chosen = false;
    key = waitKeyOrClick(chooserClick, &c);
    if (key == KeyUp) c.cur = stepOver(labels, count, c.cur, -1);
    else if (key == KeyDown) c.cur = stepOver(labels, count, c.cur, 1);
    else if (key == KeyPgUp) c.cur = 0;
    else if (key == KeyPgDn) c.cur = count - 1;
    else if (key == KeyEnter) c.chosen = true;
    else if (key > 0) {
      for (int i = 0; i < count; ++i) {
        int hot = hotIndex(labels[i]);
        if (labels[i][hot] != '\0' && static_cast<uint8_t>(labels[i][hot]) == std::toupper(key)) {
          c.cur = i;
          c.chosen = true;
          break;
        }
      }
    }
    if (c.cur < 0) c.cur = count - 1;
    if (c.cur >= count) c.cur = 0;

    hidePointer();
    optionNormalLook(labels, prev, top + 2 + prev, labelColumn, width);
    prev = c.cur;
    setAttrRun(top + 2 + c.cur, left + 1, width + 2, colors.brown + 8);
    setCursor(top + 2 + c.cur, labelColumn);
    showPointer();
  } while (!c.chosen && key != KeyEsc && key != KeyTab && key != KeyShiftTab);

  hidePointer();
  popUp(top + 1, left, bottom, right, &saved, -1);
  showPointer();
  if (key == KeyEsc || key == KeyTab) return -1;
  if (key == KeyShiftTab) return -2;
  return c.cur;
}
