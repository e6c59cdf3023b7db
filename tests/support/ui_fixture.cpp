/*
 * Records what the screen looked like in the middle of a scripted dialog. snapshot() queues a
 * pointer move to the bottom right corner; when the program reaches it, recordingHandler() appends
 * a Frame, while other mouse events go on to the normal handler. UiTest::SetUp() sets the
 * recording handler after installMouseHandler(), so that it is the one left in place.
 */
#include "tests/support/ui_fixture.h"

#include "settings/app_settings.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "ui/input.h"
#include "ui/screen.h"

std::vector<Frame> frames;

// Rows and columns count from 1 and a cell is two bytes, character then attribute: with 80
// columns, row 2, column 3 starts at 160 + 4 = 164.
static int cellOffset(int row, int column) { return (row - 1) * screenColumns * 2 + (column - 1) * 2; }

uint8_t Frame::ch(int row, int column) const { return cells[cellOffset(row, column)]; }
uint8_t Frame::attr(int row, int column) const { return cells[cellOffset(row, column) + 1]; }

std::string Frame::text(int row, int fromColumn, int toColumn) const {
  std::string result;
  for (int c = fromColumn; c <= toColumn; ++c) result += static_cast<char>(ch(row, c));
  return result;
}

std::vector<uint8_t> screenCopy() { return std::vector<uint8_t>(videoMemory, videoMemory + videoBytes); }

// Snapshot moves alternate between two cells of the bottom row so that
// each one is a move the driver reports.
// Tests never click there.
static int snapshotMoves = 0;

static void recordingHandler(int buttons, int x, int y) {
  if (buttons == 0 && y == (screenRows - 1) * mouseUnitsPerCell && x >= 78 * mouseUnitsPerCell) {
    frames.push_back({screenCopy(), cursorRow(), cursorColumn()});
    return;
  }
  mouseEventHandler(buttons, x, y);
}

void snapshot() {
  headlessMouse(0, 25, 79 + snapshotMoves++ % 2);
}

void fillScreen() {
  for (int i = 0; i < videoBytes; i += 2) {
    // Letters repeat every 26 cells and attributes every 7, so the same pair comes back only after
    // 182 cells and misplaced content shows up.
    videoMemory[i] = static_cast<uint8_t>('a' + (i / 2) % 26);
    videoMemory[i + 1] = static_cast<uint8_t>(0x10 + (i / 2) % 7);
  }
}

void UiTest::SetUp() {
  headlessReset();
  appSettings.monochrome = 0;
  appSettings.beepOn = 1;
  uiBeep = 1;
  initColorScheme();
  ASSERT_NE(mouseDetect(), 0);
  installMouseHandler();
  calibrateMouse();
  mouseDriverSetHandler(recordingHandler, 0x1F);
  frames.clear();
}
