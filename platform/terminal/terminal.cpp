// The terminal backend: video memory drawn on a real terminal through its
// terminfo description, keys and mouse reports decoded into the console
// stream and the mouse driver, and the terminal handed back in good order
// at every way out.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/mouse_driver.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/input_decoder.h"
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

// xterm's mouse reporting: buttons, movement with and without a button held,
// in the SGR encoding.
constexpr char mouseOn[] = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr char mouseOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

constexpr char tooSmallMessage[] =
    "Nuvoro needs a window of at least 80 columns and 25 rows. "
    "Please make this window larger.";

bool started = false;
bool active = false;   // the terminal is ours: started, not handed back, not lent to a child
termios savedModes;    // as the terminal came to us
termios programModes;  // raw, while it is ours
TerminalStrings strings;
bool monochrome = false;
bool mouseReporting = false;

int terminalRows = screenRows;
int terminalColumns = screenColumns;
bool showingTooSmall = false;
Frame sent;
Frame wanted;
std::string out;
timespec lastPresent = {0, 0};

// Written by the signal handlers.
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t resizePending = 0;
volatile sig_atomic_t stopHandlerReset = 0;  // onStop gave way to the default to stop us
// What a dying program writes to hand the terminal back; prepared beforehand,
// because a signal handler may only write() it.
char restoreBytes[256];
volatile sig_atomic_t restoreLength = 0;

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

void writeAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(STDOUT_FILENO, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing to draw on
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void flushOut() {
  writeAll(out.data(), out.size());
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

void appendCursorAddress(std::string& text, int row, int column) {
  if (const char* s = tiparm(const_cast<char*>(strings.cursorAddress), row, column)) text += s;
}

// Normal attributes, the cursor shown, mouse reporting off, and the cursor
// put below the picture so that the shell's prompt does not overwrite it.
void prepareRestoreBytes() {
  std::string text = strings.resetAttributes;
  text += strings.cursorVisible;
  if (mouseReporting) text += mouseOff;
  int lastRow = (terminalRows < screenRows ? terminalRows : screenRows) - 1;
  appendCursorAddress(text, lastRow < 0 ? 0 : lastRow, 0);
  text += "\r\n";
  restoreLength = 0;
  size_t length = text.size() < sizeof restoreBytes ? text.size() : sizeof restoreBytes;
  std::memcpy(restoreBytes, text.data(), length);
  restoreLength = static_cast<sig_atomic_t>(length);
}

void onEndingSignal(int signalNumber) {
  int savedErrno = errno;
  if (active) {
    ssize_t ignored = write(STDOUT_FILENO, restoreBytes, static_cast<size_t>(restoreLength));
    (void)ignored;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  }
  // Die of the signal itself once the handler returns (it is blocked until then).
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  errno = savedErrno;
}

// A new size, or back from being stopped: the screen is sent again in full.
void wakeForRepaint() {
  resizePending = 1;
  ssize_t ignored = write(wakePipe[1], "w", 1);
  (void)ignored;
}

void onResize(int) {
  int savedErrno = errno;
  wakeForRepaint();
  errno = savedErrno;
}

// Stopped from outside (Ctrl+Z is only a key here): the terminal goes back
// to the shell while we are stopped, and is taken again on SIGCONT.
void onStop(int) {
  int savedErrno = errno;
  if (active) {
    ssize_t ignored = write(STDOUT_FILENO, restoreBytes, static_cast<size_t>(restoreLength));
    (void)ignored;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  }
  stopHandlerReset = 1;
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // stops us as soon as the handler returns
  errno = savedErrno;
}

void onContinue(int) {
  int savedErrno = errno;
  if (active) {
    tcsetattr(STDIN_FILENO, TCSANOW, &programModes);
    if (mouseReporting) {
      ssize_t ignored = write(STDOUT_FILENO, mouseOn, sizeof mouseOn - 1);
      (void)ignored;
    }
    wakeForRepaint();
  }
  if (stopHandlerReset) {
    stopHandlerReset = 0;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onStop;
    sigaction(SIGTSTP, &action, nullptr);
  }
  errno = savedErrno;
}

// A signal the one who started us chose to ignore (nohup, a background job
// of a shell without job control) stays ignored.
void catchUnlessIgnored(int signalNumber, const struct sigaction& action) {
  struct sigaction before;
  if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
  sigaction(signalNumber, &action, nullptr);
}

void installSignalHandlers() {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onEndingSignal;
  for (int signalNumber : {SIGTERM, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
    sigaction(signalNumber, &action, nullptr);
  for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT}) catchUnlessIgnored(signalNumber, action);
  action.sa_handler = onStop;
  catchUnlessIgnored(SIGTSTP, action);
  action.sa_flags = SA_RESTART;
  action.sa_handler = onContinue;
  sigaction(SIGCONT, &action, nullptr);
  action.sa_handler = onResize;
  sigaction(SIGWINCH, &action, nullptr);
}

void enterProgramMode() {
  programModes = savedModes;
  // Every key reaches the program as it is typed: Ctrl+C is character 3,
  // Ctrl+S and Ctrl+Q are keys, Enter is 13. Output keeps its line ends.
  programModes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  programModes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  programModes.c_cflag = (programModes.c_cflag & ~(CSIZE | PARENB)) | CS8;
  programModes.c_cc[VMIN] = 1;
  programModes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &programModes);
  if (mouseReporting) out += mouseOn;
  flushOut();
  sent.valid = false;
  active = true;
}

// Back to the modes the terminal had before the program started, the
// cursor at `row` (from 1) and the picture left standing.
void leaveProgramMode(int row, int column) {
  active = false;
  out += strings.resetAttributes;
  if (mouseReporting) out += mouseOff;
  appendCursorAddress(out, row - 1, column - 1);
  out += strings.cursorVisible;
  flushOut();
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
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
  resizePending = 0;
  readTerminalSize();
  prepareRestoreBytes();
  sent.valid = false;
  showingTooSmall = false;
}

bool tooSmall() { return terminalRows < screenRows || terminalColumns < screenColumns; }

void showTooSmall() {
  out += strings.resetAttributes;
  out += strings.clearScreen;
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

[[noreturn]] void terminalLost() {
  // Standard input hung up: nobody is there to answer. Go as a hang-up does.
  onEndingSignal(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

// Hands one decoded event to the console or the mouse driver; true when it
// was a key or a mouse report.
bool deliver(const InputEvent& event) {
  if (event.kind == InputKey) {
    consolePushKey(event.keyCode);
    return true;
  }
  if (event.kind != InputMouse) return false;
  mouseButtons = mouseButtonsAfter(mouseButtons, event);
  // Outside the 80 x 25 picture (or while it is not shown) nothing is clicked.
  if (showingTooSmall || event.row < 1 || event.row > screenRows || event.column < 1 ||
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
      if (input[0] < 0x80) {
        consolePushKey(input[0]);
        delivered = true;
      }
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

void drainWakePipe() {
  char bytes[64];
  while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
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
  strings.clearScreen = capability("clear");
  strings.cursorAddress = capability("cup");
  strings.setForeground = capability("setaf");
  strings.setBackground = capability("setab");
  strings.resetAttributes = capability("sgr0");
  strings.bold = capability("bold");
  strings.blink = capability("blink");
  strings.reverse = capability("rev");
  strings.cursorVisible = capability("cnorm");
  strings.cursorInvisible = capability("civis");
  int colours = tigetnum("colors");
  strings.colours = *strings.setForeground && *strings.setBackground && colours > 0 ? colours : 0;
  if (!*strings.cursorAddress || !*strings.clearScreen) {
    std::fputs("nuvoro: this terminal cannot place the cursor\n", stderr);
    return false;
  }
  const char* noColor = std::getenv("NO_COLOR");
  monochrome = strings.colours < 8 || (noColor && *noColor);
  if (monochrome) biosSetVideoMode(7);
  // The terminal can report the mouse when its description knows the report.
  mouseReporting = *capability("kmous") != 0;

  if (pipe(wakePipe) != 0) return false;
  for (int fd : wakePipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  tcgetattr(STDIN_FILENO, &savedModes);
  readTerminalSize();
  prepareRestoreBytes();
  installSignalHandlers();
  enterProgramMode();
  started = true;
  return true;
}

void backendStop() {
  if (!active) return;
  // The last picture stays; the cursor goes where the program left it.
  int row = biosCursorRow();
  leaveProgramMode(row < 1 ? 1 : row > terminalRows ? terminalRows : row, biosCursorColumn());
}

void backendSuspend() {
  if (!active) return;
  leaveProgramMode(biosCursorRow(), biosCursorColumn());
}

void backendResume() {
  if (!started || active) return;
  enterProgramMode();
  backendPresent(true);
}

void backendPresent(bool force) {
  if (!active) return;
  if (!force && millisecondsSince(lastPresent) < presentIntervalMs) return;
  clock_gettime(CLOCK_MONOTONIC, &lastPresent);
  if (resizePending) takeResize();
  if (tooSmall()) {
    if (!showingTooSmall) showTooSmall();
    return;
  }
  composeWantedFrame();
  writeFrameChanges(strings, monochrome, wanted, sent, out);
  flushOut();
}

void backendPump(int timeoutMs) {
  if (!active) return;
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
    if (decodeArrived()) return;
    if (resizePending) {
      takeResize();
      backendPresent(true);
    }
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
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    int ready = poll(fds, 2, wait);
    if (ready < 0 && errno != EINTR) return;
    if (ready > 0 && (fds[1].revents & POLLIN)) drainWakePipe();
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
      if (!readArrived()) terminalLost();
      continue;
    }
    // Only looking: a sequence cut short is taken up at the next look.
    if (timeoutMs == 0) return;
    if (inputCount > 0) continue;  // the wait for a sequence's rest may be over
    if (timeoutMs > 0 && millisecondsSince(began) >= timeoutMs) return;
  }
}

void backendBell() {
  if (!active) return;
  writeAll("\a", 1);
}

bool backendMousePresent() { return mouseReporting; }
