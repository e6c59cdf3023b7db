#include "ui/input.h"

#include "platform/console.h"
#include "platform/mouse_driver.h"

MouseState mouse = {0, 0, 0, 0, 8, 8};

// Where the event handler stores, as installMouseHandler was given them.
static volatile int16_t* pendingAddress = nullptr;
static volatile int16_t* xAddress = nullptr;
static volatile int16_t* yAddress = nullptr;
static volatile int16_t* buttonsAddress = nullptr;

int getKey() {
  int c = consoleReadKey();
  if (c != 0) return c;
  return -consoleReadKey();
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

int waitKeyOrClick() {
  showPointer();
  mouse.pending = 0;
  int code = 0;
  for (;;) {
    if (mouse.pending) {
      mouse.pending = 0;
      code = translateClick(mouse.buttons);
      if (code) break;
    }
    if (consoleKeyWaiting()) break;
    waitForEvent();
  }
  if (!code) code = getKey();
  hidePointer();
  return code;
}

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

int mouseRow() { return mouse.cellHeight ? mouse.mouseY / mouse.cellHeight + 1 : 1; }
int mouseColumn() { return mouse.cellWidth ? mouse.mouseX / mouse.cellWidth + 1 : 1; }
