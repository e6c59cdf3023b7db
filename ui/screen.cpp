/*
 * Draws text, boxes and scrolled or saved rectangles straight into videoMemory, where cellOffset
 * finds a cell's character byte and its attribute follows. Writes through putCell and setAttrRun
 * are bounds checked; copyRow, saveRect and restoreRect copy whole row pieces unchecked, so their
 * rectangles must lie on the screen. Attributes are background times 16 plus foreground, mostly
 * built from the shared colors, which initColorScheme has to fill first.
 */
#include "ui/screen.h"

#include <cstring>

#include "settings/app_settings.h"
#include "platform/console.h"
#include "platform/video.h"

ColorScheme colors;
int16_t uiBeep = 0;
const char* const keyNames[13] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7",
                                  "F8", "F9", "F10", "Esc", "Ins", "Del"};

namespace {
// Two bytes per cell: with 80 columns, row 2, column 3 is at 160 + 4 = 164.
int cellOffset(int row, int column) { return (row - 1) * screenColumns * 2 + (column - 1) * 2; }

// Unclipped writes wrap to the next row; past the last cell they stop, as
// that memory belongs to no cell here.
void putCell(int offset, uint8_t character, uint8_t attr) {
  if (offset < 0 || offset + 1 >= videoBytes) return;
  videoMemory[offset] = character;
  videoMemory[offset + 1] = attr;
}
}  // namespace

void setCursor(int row, int column) { biosSetCursor(row, column); }
int cursorRow() { return biosCursorRow(); }
int cursorColumn() { return biosCursorColumn(); }

namespace {
void blankRow(int row, int left, int right, int attr) {
  for (int c = left; c <= right; ++c) putCell(cellOffset(row, c), ' ', static_cast<uint8_t>(attr));
}

void copyRow(int to, int from, int left, int right) {
  std::memmove(videoMemory + cellOffset(to, left), videoMemory + cellOffset(from, left),
               static_cast<size_t>(right - left + 1) * 2);
}
}  // namespace

// Zero lines, or as many as the window is high, blank it all. Rows are copied from the top down so
// that each is read before it is overwritten: rows 5 to 10 by 2 put 7 to 10 into 5 to 8, then
// blank 9 and 10.
void scrollWindowUp(int top, int left, int bottom, int right, int lines, int attr) {
  int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  for (int r = top; r <= bottom - lines; ++r) copyRow(r, r + lines, left, right);
  for (int r = bottom - lines + 1; r <= bottom; ++r) blankRow(r, left, right, attr);
}

// Copies from the bottom up, again to read each row before it is overwritten: rows 5 to 10 by 2
// fill 10 from 8 down to 7 from 5, then blank 5 and 6.
void scrollWindowDown(int top, int left, int bottom, int right, int lines, int attr) {
  int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  for (int r = bottom; r >= top + lines; --r) copyRow(r, r - lines, left, right);
  for (int r = top; r < top + lines; ++r) blankRow(r, left, right, attr);
}

void clearScreen() {
  scrollWindowUp(1, 1, 25, 80, 0, 7);
  setCursor(1, 1);
}

void putCharRun(int row, int column, int character, int attr, int count) {
  int offset = cellOffset(row, column);
  for (; count > 0; --count, offset += 2)
    putCell(offset, static_cast<uint8_t>(character), static_cast<uint8_t>(attr));
}

void putText(int row, int column, const char* text, int attr) {
  int offset = cellOffset(row, column);
  for (const char* p = text; *p; ++p, offset += 2)
    putCell(offset, static_cast<uint8_t>(*p), static_cast<uint8_t>(attr));
}

// Stops at the end of the text without padding, so a caller replacing longer text blanks the cells
// first.
void putTextClipped(int row, int column, const char* text, int attr, int limit) {
  int offset = cellOffset(row, column);
  for (const char* p = text; *p && limit > 0; ++p, --limit, offset += 2)
    putCell(offset, static_cast<uint8_t>(*p), static_cast<uint8_t>(attr));
}

// Adding 8 brightens the key's foreground. The text follows the key directly, so a gap between
// them must be part of text.
void putKeyHint(int row, int column, const char* key, const char* text) {
  putText(row, column, key, colors.cyan * 16 + colors.lightGray + 8);
  putText(row, column + static_cast<int>(std::strlen(key)), text, colors.cyan * 16 + colors.black);
}

// Leaves the characters alone, which lets a menu line be highlighted without redrawing its label.
void setAttrRun(int row, int column, int count, int attr) {
  int offset = cellOffset(row, column);
  for (; count > 0; --count, offset += 2)
    if (offset + 1 < videoBytes && offset >= 0) videoMemory[offset + 1] = static_cast<uint8_t>(attr);
}

// A style starting with 'd' gives double lines, anything else single ones. The inside is not
// touched; popUp fills it separately.
void drawBox(int top, int left, int bottom, int right, const char* style, const char* title, int attr) {
  bool isDouble = style[0] == 'd';
  int topLeft = isDouble ? 201 : 218, topRight = isDouble ? 187 : 191;
  int bottomLeft = isDouble ? 200 : 192, bottomRight = isDouble ? 188 : 217;
  int horizontal = isDouble ? 205 : 196, vertical = isDouble ? 186 : 179;
  int width = right - left - 1;
  putCharRun(top, left, topLeft, attr, 1);
  putCharRun(top, left + 1, horizontal, attr, width);
  putCharRun(top, right, topRight, attr, 1);
  for (int r = top + 1; r <= bottom - 1; ++r) {
    putCharRun(r, left, vertical, attr, 1);
    putCharRun(r, right, vertical, attr, 1);
  }
  putCharRun(bottom, left, bottomLeft, attr, 1);
  putCharRun(bottom, left + 1, horizontal, attr, width);
  putCharRun(bottom, right, bottomRight, attr, 1);
  if (title[0] != '\0') {
    int length = static_cast<int>(std::strlen(title));
    // The frame's foreground, less its brightness, becomes the title's background, and the mask
    // drops the frame's own background: 126 (7 * 16 + 14) gives 118, then 111, bright white on 6.
    int base = attr > 7 ? attr - 8 : attr;
    putText(top, (left + right) / 2 - length / 2 + 1, title, (base * 16 + colors.lightGray + 8) & 0xFF);
  }
}

void putCentered(int row, const char* text, int attr) {
  // Ten characters start at column 36 and end at 45, leaving 35 cells on both sides. From 82
  // characters on the start falls on the row above.
  putText(row, 41 - static_cast<int>(std::strlen(text)) / 2, text, attr);
}

void saveRect(int top, int left, int bottom, int right, uint8_t* buffer) {
  size_t rowBytes = static_cast<size_t>(right - left + 1) * 2;
  for (int r = top; r <= bottom; ++r, buffer += rowBytes)
    std::memcpy(buffer, videoMemory + cellOffset(r, left), rowBytes);
}

void restoreRect(int top, int left, int bottom, int right, const uint8_t* buffer) {
  size_t rowBytes = static_cast<size_t>(right - left + 1) * 2;
  for (int r = top; r <= bottom; ++r, buffer += rowBytes)
    std::memcpy(videoMemory + cellOffset(r, left), buffer, rowBytes);
}

void saveScreen(uint8_t* buffer) { saveRect(1, 1, 25, 80, buffer); }
void restoreScreen(const uint8_t* buffer) { restoreRect(1, 1, 25, 80, buffer); }

// Mode 7 is the monochrome text mode. The segment tells initColorScheme which scheme to use;
// drawing here goes through videoMemory.
unsigned videoSegment() { return biosVideoMode() == 7 ? 0xB000 : 0xB800; }

void beep(int flag) {
  if (flag) consoleBell();
}

// Needs appSettings to be filled in already. In monochrome every colour but black becomes 7, so
// lightGray * 16 + black still gives reverse video (112).
void initColorScheme() {
  if (videoSegment() == 0xB000 || appSettings.monochrome) {
    colors = {0, 7, 7, 7, 7, 7, 7};
  } else {
    colors = {0, 1, 3, 4, 5, 6, 7};
  }
}
