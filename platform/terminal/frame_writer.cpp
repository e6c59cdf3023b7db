#include "platform/terminal/frame_writer.h"

#include "platform/terminal/cell_style.h"
#include "platform/terminal/cp437.h"
// Last: terminfo's capability macros would rename words of the headers above.
#include <term.h>

namespace {
// What the terminal is doing while the changes are written.
struct Pen {
  int row = -1;  // where the next glyph lands, from 0; -1 unknown
  int column = -1;
  int attr = -1;  // the attribute the terminal draws in; -1 unknown
};

void append(std::string& out, const char* capability) {
  if (capability) out += capability;
}

void appendParameterised(std::string& out, const char* capability, int a, int b = 0) {
  if (!capability || !*capability) return;
  // tiparm takes the capability as a plain char pointer; it does not write to it.
  if (const char* expanded = tiparm(const_cast<char*>(capability), a, b)) out += expanded;
}

void setAttr(const TerminalStrings& strings, bool monochrome, uint8_t attr, Pen& pen, std::string& out) {
  if (pen.attr == attr) return;
  CellStyle style = cellStyle(attr, strings.colours, monochrome);
  append(out, strings.resetAttributes);
  if (style.bold) append(out, strings.bold);
  if (style.blink) append(out, strings.blink);
  if (style.reverse) append(out, strings.reverse);
  if (style.foreground != defaultColour) appendParameterised(out, strings.setForeground, style.foreground);
  if (style.background != defaultColour) appendParameterised(out, strings.setBackground, style.background);
  pen.attr = attr;
}

void moveTo(const TerminalStrings& strings, int row, int column, Pen& pen, std::string& out) {
  if (pen.row == row && pen.column == column) return;
  appendParameterised(out, strings.cursorAddress, row, column);
  pen.row = row;
  pen.column = column;
}

bool cursorOnScreen(const Frame& frame) {
  return frame.cursorRow >= 1 && frame.cursorRow <= screenRows && frame.cursorColumn >= 1 &&
         frame.cursorColumn <= screenColumns;
}
}  // namespace

void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void writeFrameChanges(const TerminalStrings& strings, bool monochrome, const Frame& wanted, Frame& sent,
                       std::string& out) {
  Pen pen;
  bool cursorMoved = false;
  if (!sent.valid) {
    // A cleared terminal shows blanks in its own colours, which is how
    // attribute 07h is drawn; only the other cells need sending.
    append(out, strings.resetAttributes);
    append(out, strings.clearScreen);
    pen.attr = 0x07;
    for (FrameCell& cell : sent.cells) cell = frameCell(' ', 0x07);
    sent.cursorRow = 0;
    sent.valid = true;
  }
  for (int row = 0; row < screenRows; ++row) {
    for (int column = 0; column < screenColumns; ++column) {
      int i = row * screenColumns + column;
      FrameCell cell = wanted.cells[i];
      if (cell == sent.cells[i]) continue;
      moveTo(strings, row, column, pen, out);
      setAttr(strings, monochrome, static_cast<uint8_t>(cell >> 8), pen, out);
      appendUtf8(cp437ToUnicode(static_cast<uint8_t>(cell & 0xFF)), out);
      sent.cells[i] = cell;
      // After the last column the terminal's cursor position is its own affair.
      pen.column = column + 1 < screenColumns ? column + 1 : -1;
      cursorMoved = true;
    }
  }
  bool visible = cursorOnScreen(wanted);
  bool wasVisible = cursorOnScreen(sent);
  if (visible &&
      (cursorMoved || wanted.cursorRow != sent.cursorRow || wanted.cursorColumn != sent.cursorColumn))
    moveTo(strings, wanted.cursorRow - 1, wanted.cursorColumn - 1, pen, out);
  if (visible && !wasVisible) append(out, strings.cursorVisible);
  if (!visible && wasVisible) append(out, strings.cursorInvisible);
  sent.cursorRow = wanted.cursorRow;
  sent.cursorColumn = wanted.cursorColumn;
}
