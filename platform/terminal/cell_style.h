#pragma once
// How a DOS attribute byte looks on a terminal: background in bits 4-6,
// foreground in bits 0-3 (bit 3 bright), bit 7 blink.
#include <cstdint>

constexpr int defaultColour = -1;  // the terminal's own foreground or background

struct CellStyle {
  int foreground;  // terminal colour number 0-15, or defaultColour
  int background;  // terminal colour number 0-7, or defaultColour
  bool bold;       // stands in for a bright foreground on an 8-colour terminal
  bool blink;
  bool reverse;  // monochrome: a light background
};

// DOS and terminal colour numbers put blue and red the other way round.
int terminalColour(int dosColour);

// terminalColours is what the terminal can show (8, 16, 256...); a monochrome
// display (video mode 7, or a terminal without colours) gets reverse and bold.
// Attribute 07h, the console's normal text, is drawn in the terminal's own
// colours, so a light or a dark theme keeps its look around the program.
CellStyle cellStyle(uint8_t attr, int terminalColours, bool monochrome);
