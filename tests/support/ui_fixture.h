#pragma once
// What the toolkit tests share: a headless screen in colour with the mouse
// installed, and snapshots of the screen taken while a dialog waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Frame {
  std::vector<uint8_t> cells;
  int cursorRow;
  int cursorColumn;
  uint8_t ch(int row, int column) const;
  uint8_t attr(int row, int column) const;
  std::string text(int row, int fromColumn, int toColumn) const;
};

// Frames taken so far, in script order.
extern std::vector<Frame> frames;

// A script step that copies the screen when the program reaches it: a
// pointer move, which the dialogs ignore.
void snapshot();
// Fills the whole screen with a pattern, so that restoring can be checked.
void fillScreen();
std::vector<uint8_t> screenCopy();

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
