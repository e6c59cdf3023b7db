#pragma once
// The program's entry, start-up, main loop and shutdown.
#include <cstdint>

// The attribute the command processor was working in when it started us;
// the screen is handed back in it, and the shell command clears to it.
extern uint8_t startupAttr;

// Reads startupAttr from the row above the cursor (30h when the cursor is on
// row 1) and leaves the cursor in column 1 of its row.
void readStartupAttr();
// Upper-cases every argument after argument 0 in place; "/A" or "/G"
// anywhere in one selects monochrome, anything else is reported.
void readCommandLine(int argc, char** argv);
// Mouse, defaults, colour scheme and the welcome screen, until a key or click.
void startUp();
// The main screen and the menu bar until the exit is confirmed.
void runMainLoop();
// The "Exit" command: asks, and leaves menuNav at 0 on yes.
void exitCommand();
// The last picture in startupAttr with row 25 blank, the cursor at (24, 1),
// the mouse driver reset.
void handBackScreen();
// handBackScreen, then ends the program with status 0.
[[noreturn]] void shutDown();
// Everything from the critical-error hook to the shutdown.
[[noreturn]] void programEntry(int argc, char** argv);
