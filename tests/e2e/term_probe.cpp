// term_probe: the terminal backend on its own, for the end-to-end tests. It
// shows every key code and every mouse event the toolkit receives, one line
// each, numbered: "#3 KEY -59", "#4 MOUSE 1 5 10" (buttons, row, column).
// "q" ends it with status 0; "b" makes it rewrite a counter for two seconds
// as a long conversion rewrites its progress line, then show "DONE"; "s"
// hands the terminal to the program named by $NUVORO_PROBE_CHILD.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/child_program.h"
#include "platform/console.h"
#include "platform/program.h"
#include "platform/video.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
constexpr int firstLogRow = 5;
constexpr int logRows = 20;
int events = 0;

void show(const char* text) {
  ++events;
  char line[96];
  std::snprintf(line, sizeof line, "#%d %-60s", events, text);
  putText(firstLogRow + (events - 1) % logRows, 1, line, 0x1E);
  putText(3, 1, line, 0x07);
}

void busy() {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  long count = 0;
  char text[40];
  while (std::chrono::steady_clock::now() < end) {
    std::snprintf(text, sizeof text, "%ld", ++count);
    putText(3, 1, text, 0x07);
    // What a conversion does between references: look for a key.
    consoleKeyWaiting();
  }
  putText(4, 1, "DONE", 0x07);
}
}  // namespace

int main() {
  if (!platformStart()) {
    std::fputs("term_probe: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  bool mousePresent = mouseDetect() != 0;
  if (mousePresent) installMouseHandler();
  calibrateMouse();
  scrollWindowUp(1, 1, 25, 80, 0, 0x07);
  char title[81];
  std::snprintf(title, sizeof title, "probe ready: mouse %s, video mode %d", mousePresent ? "yes" : "no",
                biosVideoMode());
  putText(1, 1, title, 0x07);
  setCursor(2, 1);
  showPointer();
  for (;;) {
    waitForEvent();
    if (mouse.pending) {
      mouse.pending = 0;
      char text[40];
      std::snprintf(text, sizeof text, "MOUSE %d %d %d", mouse.buttons, mouseRow(), mouseColumn());
      show(text);
    }
    while (consoleKeyWaiting()) {
      int code = getKey();
      if (code == 'q') platformExit(0);
      if (code == 'b') {
        busy();
        continue;
      }
      if (code == 's') {
        const char* child = std::getenv("NUVORO_PROBE_CHILD");
        show(runChildProgram(child ? child : "/bin/sh") == ChildResult::Ran ? "CHILD RAN" : "CHILD FAILED");
        continue;
      }
      char text[40];
      std::snprintf(text, sizeof text, "KEY %d", code);
      show(text);
    }
  }
}
