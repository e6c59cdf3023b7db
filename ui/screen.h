#pragma once
// Screen primitives and the colour scheme. Rows and columns count from 1;
// writes go straight into screen memory and are not clipped: a run past
// column 80 goes on at column 1 of the next row.
#include <cstdint>

struct ColorScheme {
  int16_t black;
  int16_t blue;
  int16_t cyan;
  int16_t red;
  int16_t magenta;
  int16_t brown;
  int16_t lightGray;
};

extern ColorScheme colors;
// The toolkit's own bell switch; start-up sets it to 1.
extern int16_t uiBeep;
// "F1" to "F10", "Esc", "Ins", "Del".
extern const char* const keyNames[13];

void setCursor(int row, int column);
int cursorRow();
int cursorColumn();
void scrollWindowUp(int top, int left, int bottom, int right, int lines, int attr);
void scrollWindowDown(int top, int left, int bottom, int right, int lines, int attr);
void clearScreen();
void putCharRun(int row, int column, int character, int attr, int count);
void putText(int row, int column, const char* text, int attr);
void putTextClipped(int row, int column, const char* text, int attr, int limit);
void putKeyHint(int row, int column, const char* key, const char* text);
void setAttrRun(int row, int column, int count, int attr);
void drawBox(int top, int left, int bottom, int right, const char* style, const char* title, int attr);
void putCentered(int row, const char* text, int attr);
// A saved rectangle is its cells row by row, character then attribute:
// 2 x width x height bytes.
void saveRect(int top, int left, int bottom, int right, uint8_t* buffer);
void restoreRect(int top, int left, int bottom, int right, const uint8_t* buffer);
void saveScreen(uint8_t* buffer);
void restoreScreen(const uint8_t* buffer);
unsigned videoSegment();
void beep(int flag);
void initColorScheme();
