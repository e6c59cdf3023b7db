#pragma once
// Starting another program in the foreground (the command processor of the
// options menu): the terminal is handed over to it in its normal mode and
// taken back, and the screen sent again in full, when it ends.

enum class ChildResult {
  Ran,       // it ran and ended; its exit status is not looked at
  Missing,   // no such program file
  NoMemory,  // the system had no memory or process slot for it
  Failed,    // it could not be started for another reason
};

// Runs program, looked for along PATH when the name holds no "/", with its
// own name as argument 0 and no other arguments, and waits until it ends.
// Interrupt and quit keys reach the child, not this program.
ChildResult runChildProgram(const char* program);

// The command processor the user chose: SHELL, or "/bin/sh" when it is unset
// or empty.
const char* commandProcessor();
