/*
 * Keeps the mouse state that the program queries and the backend updates. Reports arrive through
 * mouseDriverEvent, which rounds the position down to a cell corner, works out what changed since
 * the last report and calls the handler when its mask asks for one of those changes. Presence is
 * sampled at reset, so the pointer stays invisible until mouseDriverReset has run.
 */
#include "platform/mouse_driver.h"

#include "platform/backend.h"

namespace {
// The largest position the driver gives in text mode: the top-left unit of
// the last cell.
constexpr int maxX = mouseRangeX - mouseUnitsPerCell;
constexpr int maxY = mouseRangeY - mouseUnitsPerCell;

bool present = false;
int showCounter = 0;  // shown while above 0
int pointerX = 0;
int pointerY = 0;
int buttonState = 0;
MouseEventHandler handler = nullptr;
int handlerMask = 0;

int clampCell(int value, int max) {
  if (value < 0) value = 0;
  if (value > max) value = max;
  // Rounds down to a multiple of 8: 100 becomes 96, the thirteenth row.
  return value - value % mouseUnitsPerCell;
}
}  // namespace

int mouseDriverReset() {
  present = backendMousePresent();
  showCounter = 0;
  handler = nullptr;
  handlerMask = 0;
  buttonState = 0;
  pointerX = clampCell(mouseRangeX / 2, maxX);
  pointerY = clampCell(mouseRangeY / 2, maxY);
  return present ? 0xFFFF : 0;
}

// Shows stop at 1 but hides pile up: after two hides from 1 the counter is -1, and two shows are
// needed.
void mouseDriverShowPointer() {
  if (showCounter < 1) ++showCounter;
}

void mouseDriverHidePointer() { --showCounter; }

void mouseDriverGetPosition(int* x, int* y, int* buttons) {
  *x = pointerX;
  *y = pointerY;
  *buttons = buttonState;
}

void mouseDriverSetPosition(int x, int y) {
  pointerX = clampCell(x, maxX);
  pointerY = clampCell(y, maxY);
}

void mouseDriverSetHandler(MouseEventHandler newHandler, int eventMask) {
  handler = newHandler;
  handlerMask = eventMask;
}

bool mouseDriverPointerVisible() { return present && showCounter > 0; }

void mouseDriverPointerCell(int* row, int* column) {
  *row = pointerY / mouseUnitsPerCell + 1;
  *column = pointerX / mouseUnitsPerCell + 1;
}

void mouseDriverEvent(int buttons, int x, int y) {
  // Event mask bits: 0 moved, 1 left pressed, 2 left released,
  // 3 right pressed, 4 right released.
  int kinds = 0;
  int newX = clampCell(x, maxX);
  int newY = clampCell(y, maxY);
  // Both positions are cell corners, so movement inside one cell is no event.
  if (newX != pointerX || newY != pointerY) kinds |= 1;
  // Going from buttons 1 to 3 gives changed 2, hence a right press (8) and nothing for the left.
  int changed = buttons ^ buttonState;
  if (changed & 1) kinds |= (buttons & 1) ? 2 : 4;
  if (changed & 2) kinds |= (buttons & 2) ? 8 : 16;
  // Stored before the handler runs, so a position query made inside it agrees with its arguments.
  pointerX = newX;
  pointerY = newY;
  buttonState = buttons & 3;
  if (handler && (kinds & handlerMask)) handler(buttonState, pointerX, pointerY);
}

void mouseDriverClickCell(int buttons, int row, int column) {
  mouseDriverEvent(buttons, (column - 1) * mouseUnitsPerCell, (row - 1) * mouseUnitsPerCell);
}
