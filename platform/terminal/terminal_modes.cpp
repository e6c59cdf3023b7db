#include "platform/terminal/terminal_modes.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/video.h"
// Last: terminfo's capability macros would rename words of the headers above.
#include <term.h>

TerminalStrings terminalStrings;
bool mouseReporting = false;

namespace {
// xterm's mouse reporting: buttons, movement with and without a button held,
// in the SGR encoding.
constexpr char mouseOn[] = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr char mouseOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

bool active = false;
termios savedModes;    // as the terminal came to us
termios programModes;  // raw, while it is ours

// Written by the signal handlers.
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t repaintPending = 0;
volatile sig_atomic_t stopHandlerReset = 0;  // onStop gave way to the default to stop us
char restoreBytes[256];
volatile sig_atomic_t restoreLength = 0;

// From a signal handler: what the program changed goes back as it came.
void handBackFromSignal() {
  if (!active) return;
  ssize_t ignored = write(STDOUT_FILENO, restoreBytes, static_cast<size_t>(restoreLength));
  (void)ignored;
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

void onEndingSignal(int signalNumber) {
  int savedErrno = errno;
  handBackFromSignal();
  // Die of the signal itself once the handler returns (it is blocked until then).
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  errno = savedErrno;
}

// A new size, or back from being stopped: the screen is sent again in full.
void wakeForRepaint() {
  repaintPending = 1;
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
  handBackFromSignal();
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
}  // namespace

void writeTerminal(const char* bytes, size_t length) {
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

void appendCursorAddress(std::string& text, int row, int column) {
  if (const char* s = tiparm(const_cast<char*>(terminalStrings.cursorAddress), row, column)) text += s;
}

// Normal attributes, the cursor shown, mouse reporting off, and the cursor
// put below the picture so that the shell's prompt does not overwrite it.
void prepareRestoreBytes(int terminalRows) {
  std::string text = terminalStrings.resetAttributes;
  text += terminalStrings.cursorVisible;
  if (mouseReporting) text += mouseOff;
  int lastRow = (terminalRows < screenRows ? terminalRows : screenRows) - 1;
  appendCursorAddress(text, lastRow < 0 ? 0 : lastRow, 0);
  text += "\r\n";
  restoreLength = 0;
  size_t length = text.size() < sizeof restoreBytes ? text.size() : sizeof restoreBytes;
  std::memcpy(restoreBytes, text.data(), length);
  restoreLength = static_cast<sig_atomic_t>(length);
}

bool takeTerminal(int terminalRows) {
  if (pipe(wakePipe) != 0) return false;
  for (int fd : wakePipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  tcgetattr(STDIN_FILENO, &savedModes);
  prepareRestoreBytes(terminalRows);
  installSignalHandlers();
  return true;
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
  if (mouseReporting) writeTerminal(mouseOn, sizeof mouseOn - 1);
  active = true;
}

void leaveProgramMode(int row, int column) {
  active = false;
  std::string text = terminalStrings.resetAttributes;
  if (mouseReporting) text += mouseOff;
  appendCursorAddress(text, row - 1, column - 1);
  text += terminalStrings.cursorVisible;
  writeTerminal(text.data(), text.size());
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

bool terminalIsOurs() { return active; }

void terminalLost() {
  onEndingSignal(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

int wakeDescriptor() { return wakePipe[0]; }

void drainWakePipe() {
  char bytes[64];
  while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool takeRepaintRequest() {
  if (!repaintPending) return false;
  repaintPending = 0;
  return true;
}
