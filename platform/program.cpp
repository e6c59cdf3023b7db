#include "platform/program.h"

#include <cstdlib>

#include "platform/backend.h"

static bool started = false;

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
