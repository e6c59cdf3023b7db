#pragma once
// The menu bar and the pull-down menus. Both engines run a table of labels
// and command handlers, which the engines never change. Handlers take no
// arguments and answer only through menuNav.
#include <cstdint>

using MenuHandler = void (*)();

struct MenuBarItem {
  int16_t row;
  int16_t column;
  const char* label;  // its first character is the hot letter
  MenuHandler handler;
};

struct MenuItem {
  const char* label;  // a first character of 196 makes a separator line
  MenuHandler handler;
};

// 1 keeps the current menu running. The bar sets 0 before it runs a
// handler and every handler sets 1 again before it returns, except one
// that ends the program.
extern int16_t menuNav;

// The index of the current item once a handler left menuNav other than 1;
// -27 on Esc or a right click; any extended key the bar does not handle.
int runMenuBar(int count, const MenuBarItem* items, int helpContext);
// Opens under the cursor. The key that closed the menu: 27 for Esc, Left,
// Right or a right click, otherwise 13 or the letter whose handler set
// menuNav to 0; -1 when the covered area cannot be saved.
int runPullDown(int count, const MenuItem* items, int helpContext);
