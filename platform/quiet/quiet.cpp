// The batch converter's backend: no screen, no keyboard, no mouse. Nothing
// is ever drawn; the engine's looks for a key find none. A wait for a key
// would never end, so it ends the program instead, saying where it waited.
#include <unistd.h>

#include <cstdlib>

#include "platform/backend.h"

bool backendStart() { return true; }
void backendStop() {}

void backendPump(int timeoutMs) {
  if (timeoutMs >= 0) return;
  static const char message[] = "nuvoro-convert: backendPump waited for a key, and a batch run has none\n";
  ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
  (void)ignored;
  std::exit(70);  // EX_SOFTWARE: a fault of the program, not of its input
}

void backendPresent(bool) {}
int backendHeldFrameDueMs() { return -1; }
void backendBell() {}
bool backendMousePresent() { return false; }
void backendSuspend() {}
void backendResume() {}
