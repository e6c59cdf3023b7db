#include "convert/run_stop.h"

#include "platform/ending_signals.h"
#include "platform/text_stream.h"
#include "ui/input.h"
#include "ui/popup.h"

namespace {
bool stopped = false;
}  // namespace

void beginStoppableRun() {
  stopped = false;
  inputStream.setReadHook(stopWanted);
}

void endStoppableRun() { inputStream.setReadHook(nullptr); }

bool stopWanted() {
  if (!stopped && heldEndingSignal()) stopped = true;
  if (!stopped && pollKeyOrClick() == KeyEsc && confirm("input") == 1) stopped = true;
  // A signal during the question stops the run as one before it would.
  return runStopped();
}

// Reports without polling keys or asking.
bool runStopped() { return stopped || heldEndingSignal(); }
