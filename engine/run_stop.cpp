#include "engine/run_stop.h"

#include "platform/ending_signals.h"
#include "platform/text_stream.h"

namespace {
bool stopped = false;
bool (*stopQuestion)() = nullptr;
}  // namespace

void setStopQuestion(bool (*ask)()) { stopQuestion = ask; }

void beginStoppableRun() {
  stopped = false;
  inputStream.setReadHook(stopWanted);
}

void endStoppableRun() { inputStream.setReadHook(nullptr); }

bool stopWanted() {
  if (!stopped && heldEndingSignal()) stopped = true;
  if (!stopped && stopQuestion && stopQuestion()) stopped = true;
  // A signal during the question stops the run as one before it would.
  return runStopped();
}

bool runStopped() { return stopped || heldEndingSignal(); }
