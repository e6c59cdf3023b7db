#include "platform/console.h"

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/ending_signals.h"
#include "platform/program.h"
#include "platform/video.h"

namespace {
// Decoded keyboard bytes waiting to be read. A paste larger than this is
// taken in pieces: backends only pump while there is room.
constexpr int queueSize = 4096;
unsigned char queue[queueSize];
int queueHead = 0;
int queueCount = 0;
}  // namespace

void consolePushByte(unsigned char byte) {
  if (queueCount == queueSize) return;
  queue[(queueHead + queueCount) % queueSize] = byte;
  ++queueCount;
}

void consolePushKey(int keyCode) {
  if (keyCode < 0) {
    consolePushByte(0);
    consolePushByte(static_cast<unsigned char>(-keyCode));
  } else {
    consolePushByte(static_cast<unsigned char>(keyCode));
  }
}

bool consoleQueueEmpty() { return queueCount == 0; }
int consoleQueueRoom() { return queueSize - queueCount; }
void consoleClearQueue() { queueCount = 0; }

bool consoleKeyWaiting() {
  if (queueCount == 0) {
    backendPresent(false);
    backendPump(0);
  }
  return queueCount > 0;
}

void consoleWaitInput() { consoleWaitInputFor(-1); }

bool consoleInputEnded() { return heldEndingSignal() != 0; }

void consoleWaitInputFor(int timeoutMs) {
  if (queueCount > 0 || consoleInputEnded()) return;
  backendPresent(true);
  backendPump(timeoutMs);
}

int consoleReadKey() {
  while (queueCount == 0) {
    if (consoleInputEnded()) return 27;  // Esc: the question goes unanswered
    consoleWaitInput();
  }
  unsigned char byte = queue[queueHead];
  queueHead = (queueHead + 1) % queueSize;
  --queueCount;
  return byte;
}

namespace {
// The console's teletype output into screen memory, as DOS wrote standard
// output and echoed keys: control characters move the cursor, the last row
// scrolls, a written cell keeps its attribute.
void scrollWholeScreenUp() {
  std::memmove(videoMemory, videoMemory + screenColumns * 2, videoBytes - screenColumns * 2);
  uint8_t attr = videoMemory[videoBytes - 1];
  for (int i = videoBytes - screenColumns * 2; i < videoBytes; i += 2) {
    videoMemory[i] = ' ';
    videoMemory[i + 1] = attr;
  }
}

void teletype(unsigned char c) {
  int row = biosCursorRow();
  int col = biosCursorColumn();
  switch (c) {
    case 7: backendBell(); return;
    case 8: if (col > 1) --col; break;
    case 10: ++row; break;
    case 13: col = 1; break;
    default:
      videoMemory[(row - 1) * screenColumns * 2 + (col - 1) * 2] = c;
      if (++col > screenColumns) {
        col = 1;
        ++row;
      }
  }
  if (row > screenRows) {
    scrollWholeScreenUp();
    row = screenRows;
  }
  biosSetCursor(row, col);
}
}  // namespace

int consoleReadKeyEcho() {
  int c = consoleReadKey();
  teletype(static_cast<unsigned char>(c));
  return c;
}

void consoleBell() { backendBell(); }

void consoleWriteStdout(const char* text) {
  if (!platformStarted()) {
    std::fputs(text, stdout);
    std::fflush(stdout);
    return;
  }
  // Standard output is the console: a line end is carriage return and line feed.
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') teletype('\r');
    teletype(static_cast<unsigned char>(*p));
  }
}
