#pragma once
// The test backend: input comes from a script that a test fills, the screen
// is read back from video memory. A program that waits for input after the
// script has run out stops with a backtrace naming the call that waited;
// it never hangs.
#include <cstdint>
#include <string>

// Empties the script, the console queue and the counters; the screen becomes
// blanks in 07h, the cursor (25, 1); the mouse counts as present, colours too.
void headlessReset();
// Key codes as the UI sees them: characters positive, extended keys minus
// their scan code (KeyF1 is -ScanF1).
void headlessKey(int keyCode);
void headlessType(const char* text);
// A mouse report at a cell (from 1): buttons bit 0 left, bit 1 right.
void headlessMouse(int buttons, int row, int column);
// Press and release at a cell.
void headlessClick(int buttons, int row, int column);
bool headlessScriptDone();

void headlessSetMonochrome(bool monochrome);

int headlessBellCount();

// Screen read-back, rows and columns from 1.
uint8_t headlessChar(int row, int column);
uint8_t headlessAttr(int row, int column);
// The characters of columns from..to of a row.
std::string headlessText(int row, int fromColumn, int toColumn);
std::string headlessRow(int row);
