/*
 * Turns an attribute byte into reverse and bold on monochrome, or into mapped colour numbers
 * otherwise.
 */
#include "platform/terminal/cell_style.h"

int terminalColour(int dosColour) {
  // Bits 0 and 2 trade places and the bright bit stays: 12 becomes 9.
  int low = dosColour & 7;
  return ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2) | (dosColour & 8);
}

CellStyle cellStyle(uint8_t attr, int terminalColours, bool monochrome) {
  CellStyle style = {defaultColour, defaultColour, false, (attr & 0x80) != 0, false};
  int foreground = attr & 0x0F;
  int background = (attr >> 4) & 7;
  if (monochrome || terminalColours < 8) {
    style.reverse = background != 0;
    style.bold = (foreground & 8) != 0;
    return style;
  }
  // The mask leaves out blink, so 87h also keeps the terminal's own colours.
  if ((attr & 0x7F) == 0x07) return style;
  style.background = terminalColour(background);
  if (foreground >= 8 && terminalColours < 16) {
    style.foreground = terminalColour(foreground & 7);
    style.bold = true;
  } else {
    style.foreground = terminalColour(foreground);
  }
  return style;
}
