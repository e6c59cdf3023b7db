#pragma once
// The terminal's modes and every way it is handed back: raw while the
// program has it, as it came to us otherwise, whether the program ends,
// lends it to a child, is stopped from outside or dies of a signal.
#include <cstddef>
#include <string>

#include "platform/terminal/frame_writer.h"

// Filled from terminfo at start.
extern TerminalStrings terminalStrings;
// The terminal reports the mouse; its reporting is on while the terminal is ours.
extern bool mouseReporting;

// Saves the modes the terminal came with and installs the signal handlers.
// False when the pipe through which they wake the input wait cannot be made.
bool takeTerminal(int terminalRows);
// Raw modes (every key as it is typed) and mouse reporting on.
void enterProgramMode();
// Back to the modes the terminal came with, the cursor at row, column (from
// 1) and the picture left standing.
void leaveProgramMode(int row, int column);
// Started, not handed back and not lent to a child.
bool terminalIsOurs();
// The bytes a dying or stopped program writes, for a terminal of that many
// rows; prepared beforehand, because a signal handler may only write().
void prepareRestoreBytes(int terminalRows);
// Standard input hung up: nobody is there to answer. Goes as a hang-up does.
[[noreturn]] void terminalLost();

// The pipe through which a resize or a return from being stopped wakes the
// input wait; true once for each such request of a repaint in full.
int wakeDescriptor();
void drainWakePipe();
bool takeRepaintRequest();

// Writes to the terminal as far as it takes the bytes.
void writeTerminal(const char* bytes, size_t length);
void appendCursorAddress(std::string& text, int row, int column);  // from 0
