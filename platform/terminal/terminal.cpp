// The terminal backend: video memory drawn on a real terminal through its
// terminfo description, keys and mouse reports decoded into the console
// stream and the mouse driver. Its modes and the ways it is handed back are
// in terminal_modes.cpp.
#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/ending_signals.h"
#include "platform/mouse_driver.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/video.h"
// Last: terminfo's capability macros ("buttons", "lines") would rename words
// of the headers above.
#include <term.h>

namespace {
// Unforced sends come at most this often: long work is not slowed by its
// own progress line.
constexpr long presentIntervalMs = 33;
// A lone Esc is the Esc key when nothing follows it within this time.
constexpr long escapeWaitMs = 40;

constexpr char tooSmallMessage[] =
    "Nuvoro needs a window of at least 80 columns and 25 rows. "
    "Please make this window larger.";

bool started = false;
bool monochrome = false;

int terminalRows = screenRows;
int terminalColumns = screenColumns;
bool showingTooSmall = false;
Frame sent;
Frame wanted;
std::string out;
timespec lastPresent = {0, 0};
bool frameHeld = false;  // an unforced send was held back by the interval

// Input bytes not yet decoded: the start of a sequence whose rest is due.
unsigned char input[512];
int inputCount = 0;
timespec inputArrived = {0, 0};
int mouseButtons = 0;

long millisecondsSince(const timespec& then) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - then.tv_sec) * 1000 + (now.tv_nsec - then.tv_nsec) / 1000000;
}

void flushOut() {
  writeTerminal(out.data(), out.size());
  out.clear();
}

// A capability string without its padding ("$<5>"): the delays were for
// terminals on slow lines, and written out as they stand they would show.
const char* capability(const char* name) {
  static std::string kept[16];
  static int keptCount = 0;
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || keptCount == 16) return "";
  std::string& text = kept[keptCount++];
  for (const char* p = value; *p; ++p) {
    const char* end = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
    if (end)
      p = end;
    else
      text += *p;
  }
  return text.c_str();
}

void readTerminalSize() {
  winsize size = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    terminalRows = size.ws_row;
    terminalColumns = size.ws_col;
  } else {
    terminalRows = tigetnum("lines") > 0 ? tigetnum("lines") : screenRows;
    terminalColumns = tigetnum("cols") > 0 ? tigetnum("cols") : screenColumns;
  }
}

void takeResize() {
  readTerminalSize();
  prepareRestoreBytes(terminalRows);
  sent.valid = false;
  showingTooSmall = false;
}

bool tooSmall() { return terminalRows < screenRows || terminalColumns < screenColumns; }

void showTooSmall() {
  out += terminalStrings.resetAttributes;
  out += terminalStrings.clearScreen;
  // Broken into lines at spaces, since the window may be narrow.
  const char* text = tooSmallMessage;
  int row = 0;
  while (*text && row < terminalRows) {
    appendCursorAddress(out, row++, 0);
    int length = static_cast<int>(std::strlen(text));
    int take = length;
    if (length > terminalColumns) {
      take = terminalColumns;
      while (take > 0 && text[take] != ' ') --take;
      if (take == 0) take = terminalColumns;
    }
    out.append(text, static_cast<size_t>(take));
    text += take;
    while (*text == ' ') ++text;
  }
  flushOut();
  showingTooSmall = true;
}

void composeWantedFrame() {
  for (int i = 0; i < screenRows * screenColumns; ++i)
    wanted.cells[i] = frameCell(videoMemory[2 * i], videoMemory[2 * i + 1]);
  // The pointer lives only in what is sent: the cell under it inverted.
  if (mouseDriverPointerVisible()) {
    int row, column;
    mouseDriverPointerCell(&row, &column);
    int i = (row - 1) * screenColumns + (column - 1);
    if (i >= 0 && i < screenRows * screenColumns) wanted.cells[i] ^= 0x7700;
  }
  wanted.cursorRow = biosCursorRow();
  wanted.cursorColumn = biosCursorColumn();
}

// While the window is too small the picture is not there to be seen: a key
// pressed then would act blind (open a menu, answer a question), so it is
// dropped. True when the key was taken.
bool pushKey(int keyCode) {
  if (tooSmall()) return false;
  consolePushKey(keyCode);
  return true;
}

// Hands one decoded event to the console or the mouse driver; true when it
// was taken as a key or a mouse report.
bool deliver(const InputEvent& event) {
  if (event.kind == InputKey) return pushKey(event.keyCode);
  if (event.kind != InputMouse) return false;
  mouseButtons = mouseButtonsAfter(mouseButtons, event);
  // Outside the 80 x 25 picture (or while it is not shown) nothing is clicked.
  if (tooSmall() || event.row < 1 || event.row > screenRows || event.column < 1 ||
      event.column > screenColumns)
    return false;
  mouseDriverClickCell(mouseButtons, event.row, event.column);
  return true;
}

void dropInput(int length) {
  inputCount -= length;
  std::memmove(input, input + length, static_cast<size_t>(inputCount));
}

// Decodes what has arrived; a sequence cut short stays until its rest comes
// or the wait for it is over, when its first byte counts as a key of its own.
bool decodeArrived() {
  bool delivered = false;
  while (inputCount > 0 && consoleQueueRoom() >= 2) {
    InputEvent event;
    DecodeResult result = decodeInput(input, inputCount, &event);
    if (result == DecodedEvent) {
      bool taken = deliver(event);
      dropInput(event.length);
      // The mouse state holds one event: a press and its release that came in
      // one read are handed over one pump at a time, or the press is lost.
      if (taken && event.kind == InputMouse) return true;
      delivered |= taken;
    } else if (result == NotASequence || millisecondsSince(inputArrived) >= escapeWaitMs) {
      if (input[0] < 0x80) delivered |= pushKey(input[0]);
      dropInput(1);
    } else {
      break;
    }
  }
  return delivered;
}

// Reads what the terminal has sent; false when it hung up.
bool readArrived() {
  int room = static_cast<int>(sizeof input) - inputCount;
  if (room <= 0) return true;
  ssize_t n = read(STDIN_FILENO, input + inputCount, static_cast<size_t>(room));
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  inputCount += static_cast<int>(n);
  clock_gettime(CLOCK_MONOTONIC, &inputArrived);
  return true;
}

}  // namespace

bool backendStart() {
  if (started) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) {  // ERR: no description for TERM
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "nuvoro: the terminal type \"%s\" is not known here\n", term ? term : "");
    return false;
  }
  terminalStrings.clearScreen = capability("clear");
  terminalStrings.cursorAddress = capability("cup");
  terminalStrings.setForeground = capability("setaf");
  terminalStrings.setBackground = capability("setab");
  terminalStrings.resetAttributes = capability("sgr0");
  terminalStrings.bold = capability("bold");
  terminalStrings.blink = capability("blink");
  terminalStrings.reverse = capability("rev");
  terminalStrings.cursorVisible = capability("cnorm");
  terminalStrings.cursorInvisible = capability("civis");
  int colours = tigetnum("colors");
  terminalStrings.colours =
      *terminalStrings.setForeground && *terminalStrings.setBackground && colours > 0 ? colours : 0;
  if (!*terminalStrings.cursorAddress || !*terminalStrings.clearScreen) {
    std::fputs("nuvoro: this terminal cannot place the cursor\n", stderr);
    return false;
  }
  const char* noColor = std::getenv("NO_COLOR");
  monochrome = terminalStrings.colours < 8 || (noColor && *noColor);
  if (monochrome) biosSetVideoMode(7);
  // The terminal can report the mouse when its description knows the report.
  mouseReporting = *capability("kmous") != 0;

  readTerminalSize();
  if (!takeTerminal(terminalRows)) return false;
  enterProgramMode();
  sent.valid = false;
  started = true;
  return true;
}

void backendStop() {
  if (!terminalIsOurs()) return;
  // The last picture stays; the cursor goes where the program left it.
  int row = biosCursorRow();
  leaveProgramMode(row < 1 ? 1 : row > terminalRows ? terminalRows : row, biosCursorColumn());
}

void backendSuspend() {
  if (!terminalIsOurs()) return;
  leaveProgramMode(biosCursorRow(), biosCursorColumn());
}

void backendResume() {
  if (!started || terminalIsOurs()) return;
  enterProgramMode();
  sent.valid = false;
  backendPresent(true);
}

void backendPresent(bool force) {
  if (!terminalIsOurs()) return;
  if (!force && millisecondsSince(lastPresent) < presentIntervalMs) {
    frameHeld = true;
    return;
  }
  frameHeld = false;
  clock_gettime(CLOCK_MONOTONIC, &lastPresent);
  if (takeRepaintRequest()) takeResize();
  if (tooSmall()) {
    if (!showingTooSmall) showTooSmall();
    return;
  }
  composeWantedFrame();
  writeFrameChanges(terminalStrings, monochrome, wanted, sent, out);
  flushOut();
}

int backendHeldFrameDueMs() {
  if (!frameHeld || !terminalIsOurs()) return -1;
  long left = presentIntervalMs - millisecondsSince(lastPresent);
  return left > 0 ? static_cast<int>(left) : 0;
}

void backendPump(int timeoutMs) {
  if (!terminalIsOurs()) return;
  // A conversion looks for a key after every reference; one look a
  // millisecond is plenty for a person and spares it a system call each.
  static timespec lastLook;
  if (timeoutMs == 0) {
    if (millisecondsSince(lastLook) < 1) return;
    clock_gettime(CLOCK_MONOTONIC, &lastLook);
  }
  timespec began;
  clock_gettime(CLOCK_MONOTONIC, &began);
  for (;;) {
    if (consoleQueueRoom() < 2) return;  // the program has enough to read for now
    // A new size first: what arrived with it is decoded for the window as it is now.
    if (takeRepaintRequest()) {
      takeResize();
      backendPresent(true);
    }
    if (decodeArrived()) return;
    int wait = timeoutMs;
    if (timeoutMs > 0) {
      long left = timeoutMs - millisecondsSince(began);
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    if (inputCount > 0) {  // the rest of a sequence is due
      long left = escapeWaitMs - millisecondsSince(inputArrived);
      int escapeWait = left > 0 ? static_cast<int>(left) : 0;
      if (wait < 0 || escapeWait < wait) wait = escapeWait;
    }
    // A held ending signal wakes the wait too: no key is to be waited for then.
    pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {wakeDescriptor(), POLLIN, 0}, {endingSignalDescriptor(), POLLIN, 0}};
    int ready = poll(fds, 3, wait);
    if (ready < 0 && errno != EINTR) {
      terminalLost();  // nothing to wait on: no key can come
      return;
    }
    if (heldEndingSignal()) return;
    if (ready > 0 && (fds[1].revents & POLLIN)) drainWakePipe();
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
      if (readArrived()) continue;
      terminalLost();
      return;
    }
    // Only looking: a sequence cut short is taken up at the next look.
    if (timeoutMs == 0) return;
    if (inputCount > 0) continue;  // the wait for a sequence's rest may be over
    if (timeoutMs > 0 && millisecondsSince(began) >= timeoutMs) return;
  }
}

void backendBell() {
  if (!terminalIsOurs()) return;
  writeTerminal("\a", 1);
}

bool backendMousePresent() { return mouseReporting; }
