#pragma once
// Text-mode video as the PC gave it: 4000 bytes of screen memory in the
// hardware layout (row-major, character byte then attribute byte), the
// hardware cursor and the video mode. The UI writes into videoMemory
// directly; a backend sends it to the terminal (see backend.h).
#include <cstdint>

constexpr int screenRows = 25;
constexpr int screenColumns = 80;
constexpr int videoBytes = screenRows * screenColumns * 2;

extern uint8_t videoMemory[videoBytes];

// Video BIOS services. Rows and columns count from 1.
void biosSetCursor(int row, int column);
int biosCursorRow();
int biosCursorColumn();
// 3 (colour text) or 7 (monochrome); the backend decides at start.
int biosVideoMode();
void biosSetVideoMode(int mode);
// The attribute of the cell under the cursor, as interrupt 10h function 08h
// gives it back in AH.
uint8_t biosAttrAtCursor();
