/*
 * Merges the keyboard and the mouse into one stream of key codes. The driver calls
 * mouseEventHandler, which stores buttons and position in the shared mouse state and then raises
 * pending; the waits and polls clear pending, translate the buttons and otherwise read a key with
 * getKey. installMouseHandler has to come before the first event, as the handler stores through
 * pointers that are null until then.
 */
#include "ui/input.h"

#include <iterator>

#include "platform/console.h"
#include "platform/mouse_driver.h"

MouseState mouse = {0, 0, 0, 0, 8, 8};

namespace {
// Where the event handler stores, as installMouseHandler was given them.
volatile int16_t* pendingAddress = nullptr;
volatile int16_t* xAddress = nullptr;
volatile int16_t* yAddress = nullptr;
volatile int16_t* buttonsAddress = nullptr;
}  // namespace

// A first read of 0 announces an extended key, and the second read gives its scan code: 0 then 15
// becomes -15, Shift-Tab.
int getKey() {
  int c = consoleReadKey();
  if (c != 0) return c;
  return -consoleReadKey();
}

namespace {
constexpr KeyCode functionKeys[] = {KeyF1, KeyF2, KeyF3, KeyF4,  KeyF5,  KeyF6,
                                    KeyF7, KeyF8, KeyF9, KeyF10, KeyF11, KeyF12};
}  // namespace

int functionKeyNumber(int key) {
  for (size_t i = 0; i < std::size(functionKeys); ++i)
    if (functionKeys[i] == key) return static_cast<int>(i) + 1;
  return 0;
}

int translateClick(int buttons) {
  switch (buttons) {
    case 3: return KeyF1;
    case 2: return KeyEsc;
    case 1: return KeyEnter;
    default: return 0;
  }
}

void waitForEvent() {
  if (!mouse.pending) consoleWaitInput();
}

bool waitDuringOpen(int waitMs) {
  if (waitMs < 0) {
    while (consoleKeyWaiting()) consoleReadKey();
    mouse.pending = 0;
    return false;
  }
  consoleWaitInputFor(waitMs);
  // Empties the queue up to an Esc; other keys and clicks are discarded.
  for (int key; (key = pollKeyOrClick()) != 0;)
    if (key == KeyEsc) return true;
  return false;
}

int waitKeyOrClick(ClickTranslator translate, void* context) {
  for (;;) {
    if (mouse.pending) {
      // Cleared before translating, so an event that arrives meanwhile raises it again and is not
      // lost.
      mouse.pending = 0;
      int key = translate(context);
      if (key) return key;
    }
    if (consoleKeyWaiting()) return getKey();
    // Tested after the waiting keys, so those are still delivered; ended input then acts as Esc
    // instead of looping forever.
    if (consoleInputEnded()) return KeyEsc;
    waitForEvent();
  }
}

namespace {
int buttonsKey(void*) { return translateClick(mouse.buttons); }
}  // namespace

int waitKeyOrClick() {
  showPointer();
  mouse.pending = 0;
  int code = waitKeyOrClick(buttonsKey, nullptr);
  hidePointer();
  return code;
}

// A click goes before a key, but buttons that translate to 0 let a waiting key through.
int pollKeyOrClick() {
  int code = 0;
  if (mouse.pending) {
    mouse.pending = 0;
    showPointer();
    code = translateClick(mouse.buttons);
    hidePointer();
  }
  if (!code && consoleKeyWaiting()) return getKey();
  return code;
}

int mouseDetect() { return mouseDriverReset(); }
void mouseReset() { mouseDriverReset(); }
void showPointer() { mouseDriverShowPointer(); }
void hidePointer() { mouseDriverHidePointer(); }

// Asks for a far corner and takes the position read back as the last cell's: 632 by 192 gives
// cells of 8 by 8.
void calibrateMouse() {
  mouseDriverSetPosition(10000, 10000);
  int x, y, buttons;
  mouseDriverGetPosition(&x, &y, &buttons);
  mouse.cellWidth = static_cast<int16_t>(static_cast<unsigned>(x) / 79);
  mouse.cellHeight = static_cast<int16_t>(static_cast<unsigned>(y) / 24);
  mouseDriverSetPosition(mouse.cellWidth, mouse.cellHeight);
}

void installMouseHandler() {
  pendingAddress = &mouse.pending;
  xAddress = &mouse.mouseX;
  yAddress = &mouse.mouseY;
  buttonsAddress = &mouse.buttons;
  mouseDriverSetHandler(mouseEventHandler, 0x1F);
}

void mouseEventHandler(int buttons, int x, int y) {
  *buttonsAddress = static_cast<int16_t>(buttons);
  *xAddress = static_cast<int16_t>(x);
  *yAddress = static_cast<int16_t>(y);
  *pendingAddress = 1;
}

// Positions count from 0, rows from 1: 16 with a height of 8 is row 3. A zero cell size gives 1
// instead of a division by zero.
int mouseRow() { return mouse.cellHeight ? mouse.mouseY / mouse.cellHeight + 1 : 1; }
int mouseColumn() { return mouse.cellWidth ? mouse.mouseX / mouse.cellWidth + 1 : 1; }
