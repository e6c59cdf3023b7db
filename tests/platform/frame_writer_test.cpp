/*
 * Checks the exact terminal output that turns the frame last sent into the wanted one. Tests edit
 * wanted and call send(), which returns only that call's output; writeFrameChanges() also brings
 * sent up to date, so a second send() without edits gives nothing. The readable tags in strings
 * show which capabilities were used and in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/frame_writer.h"

namespace {
// Capability strings that show what was sent; the cursor address is the
// real ANSI one, so the parameter expansion runs as on a terminal.
const TerminalStrings strings = {"<CLR>",    "\033[%i%p1%d;%p2%dH",
                                 "<F%p1%d>", "<B%p1%d>",
                                 "<0>",      "<BOLD>",
                                 "<BLINK>",  "<REV>",
                                 "<CUR>",    "<NOCUR>",
                                 256};

class FrameWriter : public ::testing::Test {
 protected:
  Frame wanted = {};
  Frame sent = {};
  std::string out;

  void SetUp() override {
    for (FrameCell& cell : wanted.cells) cell = frameCell(' ', 0x07);
    wanted.cursorRow = 25;
    wanted.cursorColumn = 1;
    wanted.valid = true;
    // An invalid sent frame stands for an unknown screen, which forces a clear and a full redraw.
    sent.valid = false;
  }
  void put(int row, int column, uint8_t character, uint8_t attr) {
    wanted.cells[(row - 1) * screenColumns + (column - 1)] = frameCell(character, attr);
  }
  std::string send() {
    out.clear();
    writeFrameChanges(strings, false, wanted, sent, out);
    return out;
  }
};

TEST_F(FrameWriter, FirstSendClearsAndWritesOnlyWhatIsNotBlank) {
  put(3, 5, 'A', 0x1F);
  EXPECT_EQ(send(), "<0><CLR>\033[3;5H<0><F15><B4>A\033[25;1H<CUR>");
}

TEST_F(FrameWriter, NothingChangedSendsNothing) {
  put(3, 5, 'A', 0x1F);
  send();
  EXPECT_EQ(send(), "");
}

TEST_F(FrameWriter, OnlyChangedCellsAreSentAndARunNeedsOneMove) {
  put(3, 5, 'A', 0x1F);
  send();
  put(10, 1, 'x', 0x70);
  put(10, 2, 'y', 0x70);
  put(10, 4, 'z', 0x4E);
  // Column 3 is unchanged, so z needs a move of its own. The last move puts the cursor back after
  // drawing; it is already visible, so it is not shown again.
  EXPECT_EQ(send(), "\033[10;1H<0><F0><B7>xy\033[10;4H<0><F11><B1>z\033[25;1H");
}

TEST_F(FrameWriter, AfterTheLastColumnTheNextRowIsAddressed) {
  send();
  put(1, 80, 'L', 0x70);
  put(2, 1, 'N', 0x70);
  EXPECT_EQ(send(), "\033[1;80H<0><F0><B7>L\033[2;1HN\033[25;1H");
}

TEST_F(FrameWriter, GlyphsGoOutInUtf8AndTheConsoleColoursAsTheTerminals) {
  send();
  put(8, 1, 196, 0x07);   // ─
  put(8, 2, 16, 0x87);    // ► blinking
  put(8, 3, 0xFA, 0x07);  // ·
  // Attribute 0x07 needs just the reset, which also ends the blinking of the cell before.
  EXPECT_EQ(send(), "\033[8;1H<0>\xE2\x94\x80<0><BLINK>\xE2\x96\xBA<0>\xC2\xB7\033[25;1H");
}

TEST_F(FrameWriter, CursorMovesAloneAndHidesOutsideTheScreen) {
  send();
  wanted.cursorRow = 24;
  wanted.cursorColumn = 71;
  EXPECT_EQ(send(), "\033[24;71H");
  // Row 26 lies below the screen: the cursor is hidden and not moved, and coming back both places
  // and shows it.
  wanted.cursorRow = 26;
  EXPECT_EQ(send(), "<NOCUR>");
  wanted.cursorRow = 1;
  wanted.cursorColumn = 1;
  EXPECT_EQ(send(), "\033[1;1H<CUR>");
}

TEST_F(FrameWriter, MonochromeDrawsReverseAndBold) {
  put(1, 1, 'M', 0x70);
  put(1, 2, 'B', 0x0F);
  // send() always passes false for monochrome, so this test calls the writer itself.
  out.clear();
  writeFrameChanges(strings, true, wanted, sent, out);
  EXPECT_EQ(out, "<0><CLR>\033[1;1H<0><REV>M<0><BOLD>B\033[25;1H<CUR>");
}

TEST_F(FrameWriter, AnInvalidatedFrameIsSentAfreshInFull) {
  put(5, 5, 'Q', 0x1E);
  send();
  sent.valid = false;
  EXPECT_EQ(send(), "<0><CLR>\033[5;5H<0><F11><B4>Q\033[25;1H<CUR>");
}
}  // namespace
