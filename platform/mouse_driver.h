#pragma once
// The mouse driver's services (interrupt 33h functions 0, 1, 2, 3, 4, 0Ch),
// on a 640 x 200 range of driver units, 8 units to a text cell.

constexpr int mouseRangeX = 640;
constexpr int mouseRangeY = 200;
constexpr int mouseUnitsPerCell = 8;

using MouseEventHandler = void (*)(int buttons, int x, int y);

// Function 0: reset. Returns the status word: non-zero (FFFFh) when present.
// Resetting hides the pointer and removes the event handler.
int mouseDriverReset();
void mouseDriverShowPointer();  // function 1
void mouseDriverHidePointer();  // function 2
void mouseDriverGetPosition(int* x, int* y, int* buttons);  // function 3
void mouseDriverSetPosition(int x, int y);                  // function 4
void mouseDriverSetHandler(MouseEventHandler handler, int eventMask);  // 0Ch

// For the backend when it draws: is the pointer shown, and in which cell.
bool mouseDriverPointerVisible();
void mouseDriverPointerCell(int* row, int* column);

// Called by a backend (or a test) when it decodes a mouse report:
// buttons bit 0 left, bit 1 right; x, y in driver units.
void mouseDriverEvent(int buttons, int x, int y);
// A cell given from 1: the driver units of its top-left corner.
void mouseDriverClickCell(int buttons, int row, int column);
