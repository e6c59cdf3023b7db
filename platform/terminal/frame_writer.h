#pragma once
// Turns a wanted 80 x 25 picture into the bytes that bring the terminal from
// what was sent last to it: only the cells that changed, each in its glyph
// and colours, then the cursor. No terminal is needed to run it, so the
// output can be checked byte for byte.
#include <cstdint>
#include <string>

#include "platform/video.h"

// The terminal's capability strings, as terminfo gives them; parameterised
// ones are expanded with tiparm. A missing capability is an empty string.
struct TerminalStrings {
  const char* clearScreen;
  const char* cursorAddress;  // row, column from 0
  const char* setForeground;  // colour number
  const char* setBackground;
  const char* resetAttributes;
  const char* bold;
  const char* blink;
  const char* reverse;
  const char* cursorVisible;
  const char* cursorInvisible;
  int colours;  // what the terminal can show; under 8 means none
};

// A cell as sent: character in the low byte, attribute in the high one.
using FrameCell = uint16_t;

struct Frame {
  FrameCell cells[screenRows * screenColumns];
  int cursorRow;  // from 1; outside the screen means no cursor
  int cursorColumn;
  bool valid;  // false: the terminal shows something else; start from a clear screen
};

inline FrameCell frameCell(uint8_t character, uint8_t attr) {
  return static_cast<FrameCell>(character | (attr << 8));
}

// Appends to out what turns `sent` into `wanted` on the terminal, and makes
// `sent` equal to `wanted`. Appends nothing when they are equal.
void writeFrameChanges(const TerminalStrings& strings, bool monochrome, const Frame& wanted, Frame& sent,
                       std::string& out);

// The UTF-8 bytes of a code point.
void appendUtf8(char32_t codePoint, std::string& out);
