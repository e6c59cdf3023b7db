#pragma once
// The menu tables of the main screen and the commands of the File and Help
// items and of the three pull-downs.
#include "ui/menu.h"

constexpr int mainMenuCount = 6;
extern const MenuBarItem mainMenu[mainMenuCount];
// Help contexts: the bar and the Help command, then each pull-down.
constexpr int mainMenuHelp = 224;
constexpr int fileMenuHelp = 225;
constexpr int conversionMenuHelp = 226;
constexpr int optionsMenuHelp = 227;

void fileMenuCommand();
void conversionMenuCommand();
void optionsMenuCommand();
void helpCommand();
void inputFileCommand();
void outputFileCommand();
void addInputFileCommand();
// Asks for a new name of the kind ("Input", "Output") in a window under the
// cursor's row and edits name (fileNameSize bytes) in place, Esc included. Returns the
// field editor's result, or 0 when no window could be had.
int askFileName(const char* kind, char* name);
