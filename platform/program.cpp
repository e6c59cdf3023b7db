/*
 * Tracks whether the backend runs: a failed start may be retried, and exit presents before
 * stopping it.
 */
#include "platform/program.h"

#include <cstdlib>

#include "platform/backend.h"

namespace {
bool started = false;
}  // namespace

bool platformStart() {
  if (!started) started = backendStart();
  return started;
}

bool platformStarted() { return started; }

void platformExit(int status) {
  if (started) {
    backendPresent(true);
    backendStop();
  }
  std::exit(status);
}
