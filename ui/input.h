#pragma once
// Keyboard, mouse and waits: one stream of key codes. Ordinary characters
// are positive, extended keys minus their scan code, 0 means no key.
#include <cstdint>

enum KeyCode : int {
  KeyShiftTab = -15, KeyF1 = -59, KeyHome = -71, KeyUp = -72, KeyPgUp = -73, KeyLeft = -75,
  KeyRight = -77, KeyEnd = -79, KeyDown = -80, KeyPgDn = -81, KeyIns = -82, KeyDel = -83,
  KeyCtrlLeft = -115, KeyCtrlRight = -116, KeyCtrlEnd = -117,
  KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27,
};

struct MouseState {
  volatile int16_t pending;
  volatile int16_t buttons;
  volatile int16_t mouseX;
  volatile int16_t mouseY;
  int16_t cellWidth;
  int16_t cellHeight;
};

extern MouseState mouse;

int getKey();
int waitKeyOrClick();
int pollKeyOrClick();
int mouseDetect();
void mouseReset();
void showPointer();
void hidePointer();
void calibrateMouse();
void installMouseHandler();
void mouseEventHandler(int buttons, int x, int y);

// The pointer's text position by the toolkit's formulas.
int mouseRow();
int mouseColumn();
// Buttons 3 give F1, 2 Esc, 1 Enter; anything else 0 (no code).
int translateClick(int buttons);
// Sleeps until a key is waiting or a mouse event is pending: the waits of
// the toolkit loop on this instead of spinning.
void waitForEvent();
