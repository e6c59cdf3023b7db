#include "platform/critical_error.h"

namespace {
CriticalErrorHandler installedHandler = nullptr;
}

void installCriticalErrorHandler(CriticalErrorHandler handler) { installedHandler = handler; }

int raiseCriticalError(const CriticalError& error) {
  return installedHandler ? installedHandler(error) : CriticalIgnore;
}
