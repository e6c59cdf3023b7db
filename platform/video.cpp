#include "platform/video.h"

uint8_t videoMemory[videoBytes];

namespace {
// A fresh console: blanks in light grey on black, the cursor on the last row,
// where a command processor leaves it after starting a program.
struct InitialVideo {
  InitialVideo() {
    for (int i = 0; i < videoBytes; i += 2) {
      videoMemory[i] = ' ';
      videoMemory[i + 1] = 0x07;
    }
  }
} initialVideo;

int cursorRowValue = screenRows;
int cursorColumnValue = 1;
int videoModeValue = 3;
}  // namespace

void biosSetCursor(int row, int column) {
  cursorRowValue = row;
  cursorColumnValue = column;
}

int biosCursorRow() { return cursorRowValue; }
int biosCursorColumn() { return cursorColumnValue; }
int biosVideoMode() { return videoModeValue; }
void biosSetVideoMode(int mode) { videoModeValue = mode; }

namespace {
int cursorOffset() {
  int row = cursorRowValue < 1 ? 1 : (cursorRowValue > screenRows ? screenRows : cursorRowValue);
  int col = cursorColumnValue < 1 ? 1 : (cursorColumnValue > screenColumns ? screenColumns : cursorColumnValue);
  return (row - 1) * screenColumns * 2 + (col - 1) * 2;
}
}  // namespace

uint8_t biosAttrAtCursor() { return videoMemory[cursorOffset() + 1]; }
