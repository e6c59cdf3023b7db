#pragma once
// Taking the terminal at start and handing it back at every way out.

// Starts the backend once. False when it cannot run (no terminal).
bool platformStart();
bool platformStarted();
// Sends the last picture, hands the terminal back and ends the program.
[[noreturn]] void platformExit(int status);
