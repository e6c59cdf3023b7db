/*
 * Checks how a PC text attribute, one byte of background and foreground, becomes a terminal's
 * colours and flags. The first test pins the colour renumbering on its own; the second runs whole
 * attributes through cellStyle(), where the colour count and the monochrome flag decide the form.
 */
#include "platform/terminal/cell_style.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
TEST(TerminalColours, BlueAndRedSwapPlacesBrightKeepsItsBit) {
  // Bits 0 and 2 change places and the others stay: 3 (011) becomes 6 (110), and 9 becomes 12.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(terminalColour(dos), expected[dos]) << dos;
}

TEST(TerminalColours, AttributesOnColourAndMonochromeTerminals) {
  // With 8 colours a bright foreground falls back to its dark number plus bold, so 0x1F gives 7 on
  // 4; with 256 it stays 15. The top bit means blink, hence background 1 and not a bright one for
  // 0xCF. Two colours are treated as monochrome.
  struct Case {
    int attr;
    int colours;
    bool monochrome;
    CellStyle style;
  } cases[] = {
      // The console's own colours stay the terminal's, blinking or not.
      {0x07, 256, false, {defaultColour, defaultColour, false, false, false}},
      {0x87, 256, false, {defaultColour, defaultColour, false, true, false}},
      {0x07, 8, true, {defaultColour, defaultColour, false, false, false}},
      // Every other attribute in its own colours.
      {0x70, 256, false, {0, 7, false, false, false}},
      {0x1F, 256, false, {15, 4, false, false, false}},
      {0x1F, 8, false, {7, 4, true, false, false}},
      {0x4E, 16, false, {11, 1, false, false, false}},
      {0x30, 256, false, {0, 6, false, false, false}},
      {0x08, 256, false, {8, 0, false, false, false}},
      {0xCF, 256, false, {15, 1, false, true, false}},
      // Monochrome: a light background is reverse video, a bright foreground bold.
      {0x70, 256, true, {defaultColour, defaultColour, false, false, true}},
      {0x7F, 256, true, {defaultColour, defaultColour, true, false, true}},
      {0x0F, 256, true, {defaultColour, defaultColour, true, false, false}},
      {0x70, 2, false, {defaultColour, defaultColour, false, false, true}},
  };
  for (const Case& c : cases) {
    CellStyle style = cellStyle(static_cast<uint8_t>(c.attr), c.colours, c.monochrome);
    EXPECT_EQ(style.foreground, c.style.foreground) << std::hex << c.attr << " " << c.colours;
    EXPECT_EQ(style.background, c.style.background) << std::hex << c.attr << " " << c.colours;
    EXPECT_EQ(style.bold, c.style.bold) << std::hex << c.attr << " " << c.colours;
    EXPECT_EQ(style.blink, c.style.blink) << std::hex << c.attr << " " << c.colours;
    EXPECT_EQ(style.reverse, c.style.reverse) << std::hex << c.attr << " " << c.colours;
  }
}
}  // namespace
