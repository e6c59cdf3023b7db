/*
 * Defers the ending signals while a hold is on. The handler stores the signal number and writes a
 * byte to a pipe, so code can either ask heldEndingSignal or poll the pipe's read end. Releasing
 * restores the saved handlers but leaves the noted number until the next hold clears it.
 */
#include "platform/ending_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int signalCount = sizeof endingSignals / sizeof endingSignals[0];

volatile sig_atomic_t holding = 0;
volatile sig_atomic_t noted = 0;
int wakePipe[2] = {-1, -1};
struct sigaction before[signalCount];
bool replaced[signalCount] = {};

void onHeldSignal(int signalNumber) {
  int savedErrno = errno;
  noteEndingSignal(signalNumber);
  errno = savedErrno;
}

void drainWake() {
  char bytes[16];
  while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}
}  // namespace

bool noteEndingSignal(int signalNumber) {
  if (!holding) return false;
  // The first signal wins; later ones still write a wake byte.
  if (!noted) noted = signalNumber;
  ssize_t ignored = write(wakePipe[1], "s", 1);
  (void)ignored;
  return true;
}

void holdEndingSignals() {
  if (wakePipe[0] < 0 && pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
      // Non-blocking at both ends: a full pipe cannot stall the handler, and drainWake ends when
      // the pipe is empty.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  // Bytes left from an earlier hold would make the descriptor readable before any new signal.
  if (wakePipe[0] >= 0) drainWake();
  noted = 0;
  holding = 1;
  // No SA_RESTART: a read waiting for a pipe's writer returns to look.
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onHeldSignal;
  for (int i = 0; i < signalCount; ++i) {
    // replaced is true just where our handler went in, so release leaves ignored signals alone.
    replaced[i] = sigaction(endingSignals[i], nullptr, &before[i]) == 0 && before[i].sa_handler != SIG_IGN &&
                  sigaction(endingSignals[i], &action, nullptr) == 0;
  }
}

void releaseEndingSignals() {
  for (int i = 0; i < signalCount; ++i)
    if (replaced[i]) sigaction(endingSignals[i], &before[i], nullptr);
  for (bool& held : replaced) held = false;
  holding = 0;
}

int heldEndingSignal() { return noted; }

int endingSignalDescriptor() { return holding ? wakePipe[0] : -1; }
