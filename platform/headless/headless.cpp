/*
 * Runs the program without a terminal, from a queue of scripted input. Tests queue keys and mouse
 * reports; each backendPump hands one step to the console queue or the mouse driver. Nothing is
 * drawn, as the read-back functions look straight into video memory. headlessReset puts the
 * script, the console queue, the screen and the mouse driver back to a known state between tests.
 */
#include "platform/headless/headless.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"

namespace {
struct ScriptStep {
  bool isMouse;
  int value;  // key code, or mouse buttons
  int row;
  int column;
};

std::deque<ScriptStep> script;
int bells = 0;

void deliverOne() {
  ScriptStep step = script.front();
  // Taken off before delivery, so a mouse handler that pumps again gets the next step, not this
  // one twice.
  script.pop_front();
  if (step.isMouse) {
    mouseDriverClickCell(step.value, step.row, step.column);
  } else {
    consolePushKey(step.value);
  }
}

[[noreturn]] void starved() {
  static const char message[] = "headless: the script ran out of input; the program waited here:\n";
  write(2, message, sizeof message - 1);
  void* frames[32];
  int n = backtrace(frames, 32);
  backtrace_symbols_fd(frames, n, 2);
  std::abort();
}
}  // namespace

bool backendStart() { return true; }
void backendStop() {}

// A pump with a zero or positive timeout returns at once on an empty script; a negative one would
// wait for ever, so it aborts with a backtrace.
void backendPump(int timeoutMs) {
  if (!script.empty()) {
    deliverOne();
    return;
  }
  if (timeoutMs < 0) starved();
}

void backendPresent(bool) {}
int backendHeldFrameDueMs() { return -1; }
void backendBell() { ++bells; }
bool backendMousePresent() { return true; }
void backendSuspend() {}
void backendResume() {}

void headlessReset() {
  script.clear();
  consoleClearQueue();
  bells = 0;
  for (int i = 0; i < videoBytes; i += 2) {
    videoMemory[i] = ' ';
    videoMemory[i + 1] = 0x07;
  }
  biosSetCursor(screenRows, 1);
  biosSetVideoMode(3);
  mouseDriverReset();
}

void headlessKey(int keyCode) { script.push_back({false, keyCode, 0, 0}); }

void headlessType(const char* text) {
  // The cast keeps bytes above 127 positive; a negative code would be pushed as an extended key.
  for (const char* p = text; *p; ++p) headlessKey(static_cast<unsigned char>(*p));
}

void headlessMouse(int buttons, int row, int column) { script.push_back({true, buttons, row, column}); }

// Two steps, so press and release reach the program in separate pumps.
void headlessClick(int buttons, int row, int column) {
  headlessMouse(buttons, row, column);
  headlessMouse(0, row, column);
}

// The console queue counts too, since an extended key leaves its second byte there after the step
// is gone.
bool headlessScriptDone() { return script.empty() && consoleQueueEmpty(); }

void headlessSetMonochrome(bool value) {
  biosSetVideoMode(value ? 7 : 3);
}

int headlessBellCount() { return bells; }

// A cell is two bytes, character then attribute: row 1, column 3 starts at offset 4.
static int cellOffset(int row, int column) { return (row - 1) * screenColumns * 2 + (column - 1) * 2; }

uint8_t headlessChar(int row, int column) { return videoMemory[cellOffset(row, column)]; }
uint8_t headlessAttr(int row, int column) { return videoMemory[cellOffset(row, column) + 1]; }

std::string headlessText(int row, int fromColumn, int toColumn) {
  std::string text;
  for (int c = fromColumn; c <= toColumn; ++c) text += static_cast<char>(headlessChar(row, c));
  return text;
}

std::string headlessRow(int row) { return headlessText(row, 1, screenColumns); }
