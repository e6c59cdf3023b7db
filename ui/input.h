#pragma once
// Keyboard, mouse and waits: one stream of key codes. Ordinary characters
// are positive, extended keys minus their scan code, 0 means no key.
#include <cstdint>

#include "platform/scan_codes.h"

enum KeyCode : int {
  KeyShiftTab = -ScanShiftTab,
  KeyF1 = -ScanF1,
  KeyF2 = -ScanF2,
  KeyF3 = -ScanF3,
  KeyF4 = -ScanF4,
  KeyF5 = -ScanF5,
  KeyF6 = -ScanF6,
  KeyF7 = -ScanF7,
  KeyF8 = -ScanF8,
  KeyF9 = -ScanF9,
  KeyF10 = -ScanF10,
  KeyF11 = -ScanF11,
  KeyF12 = -ScanF12,
  KeyHome = -ScanHome,
  KeyUp = -ScanUp,
  KeyPgUp = -ScanPgUp,
  KeyLeft = -ScanLeft,
  KeyRight = -ScanRight,
  KeyEnd = -ScanEnd,
  KeyDown = -ScanDown,
  KeyPgDn = -ScanPgDn,
  KeyIns = -ScanIns,
  KeyDel = -ScanDel,
  KeyCtrlLeft = -ScanCtrlLeft,
  KeyCtrlRight = -ScanCtrlRight,
  KeyCtrlEnd = -ScanCtrlEnd,
  KeyBackspace = 8,
  KeyTab = 9,
  KeyEnter = 13,
  KeyEsc = 27,
};

// 1 to 12 for the keys F1 to F12, 0 for any other key code.
int functionKeyNumber(int key);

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
// Turns the pending mouse event (mouse.buttons at mouseRow, mouseColumn)
// into a key code, or 0 when it stands for none. context is the caller's:
// what a click is tested against and what it selects.
using ClickTranslator = int (*)(void* context);
// Sleeps until a key is waiting or a mouse event translates into a key
// code; each event is taken off pending before it is translated, and a
// waiting key is read with getKey. The pointer and events older than the
// wait are the caller's to look after.
int waitKeyOrClick(ClickTranslator translate, void* context);
// The plain wait: buttons translated by translateClick, with the pointer
// shown and an earlier event dropped.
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
// The wait of an open that waits for the other end of a FIFO (the stream
// layer's wait hook): the screen is sent, Esc or the right button ends the
// wait (true), and once it is over (waitMs -1) what was typed meanwhile is
// dropped, so that it does not act on what comes next.
bool waitDuringOpen(int waitMs);
