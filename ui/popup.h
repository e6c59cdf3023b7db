#pragma once
// Pop-up windows and the two ready-made dialogs on them.
#include <cstdint>

// mode 0 opens without a shadow, 1 with one, -1 closes the window opened with
// the same rectangle and save variable. 1 on success, 0 when the save buffer
// cannot be had.
int popUp(int top, int left, int bottom, int right, uint8_t** saved, int mode);
// "Terminate <name>? (y/n) n": 1 for yes.
int confirm(const char* name);
// Option list ended by an empty label: the index chosen, -1 on Esc, Tab or a
// right click, -2 on Shift-Tab.
int chooseOption(const char* const* labels);
