/*
 * Carries the program from its first hook to its exit status. programEntry fixes the order: hooks,
 * start-up colour and command line first, then the welcome screen, the menu loop and the hand-back
 * of the screen. startupAttr links the two ends, being read before anything is printed and used
 * again when the last picture is recoloured. menuNav carries the user's decision to leave from
 * exitCommand back to the loop.
 */
#include "shell/entry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "settings/app_settings.h"
#include "shell/conversion_run.h"
#include "platform/console.h"
#include "platform/critical_error.h"
#include "platform/fault_injection.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/text_stream.h"
#include "platform/video.h"
#include "shell/commands.h"
#include "shell/critical_error_dialog.h"
#include "shell/help_viewer.h"
#include "shell/main_screen.h"
#include "shell/welcome.h"
#include "ui/help_hook.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/popup.h"
#include "ui/screen.h"

uint8_t startupAttr = 0x30;

void readStartupAttr() {
  int row = cursorRow();
  if (row < 2) {
    startupAttr = 0x30;
    return;
  }
  // The attribute is read at the cursor, so the cursor has to visit the row above and come back.
  setCursor(row - 1, 1);
  startupAttr = biosAttrAtCursor();
  setCursor(row, 1);
}

namespace {
void upperCase(char* text) {
  for (char* p = text; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

bool selectsMonochrome(const char* argument) {
  // Tests capitals only, so the argument must have been through upperCase: "/gray" matches as
  // "/GRAY".
  return std::strstr(argument, "/A") || std::strstr(argument, "/G");
}
}  // namespace

void readCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    upperCase(argv[i]);
    if (selectsMonochrome(argv[i])) {
      appSettings.monochrome = 1;
      continue;
    }
    consoleWriteStdout("\nInvalid command line option: ");
    consoleWriteStdout(argv[i]);
    consoleWriteStdout("\n");
  }
}

namespace {
// Kept here because an atexit handler takes no arguments; a count of 0 reports nothing.
int argumentCount = 0;
char** arguments = nullptr;

// The start-up lines are covered by the welcome screen before the terminal
// shows them, so a wrong option is told once more where it stays readable:
// below the last picture, which the cursor left on row 24.
void reportIgnoredOptions() {
  const char* before = "\n";
  for (int i = 1; i < argumentCount; ++i) {
    if (selectsMonochrome(arguments[i])) continue;
    std::fprintf(stderr, "%snuvoro: invalid command line option: %s (ignored)\n", before, arguments[i]);
    before = "";
  }
}
}  // namespace

void startUp() {
  consoleWriteStdout("\n   Initializing mouse driver . . . ");
  if (mouseDetect()) installMouseHandler();
  calibrateMouse();
  consoleWriteStdout("\n");

  uiBeep = 1;
  appSettings.beepOn = 1;
  std::strcpy(appSettings.outAuthorSep, "; ");
  std::strcpy(appSettings.outKeywordSep, "; ");
  std::strcpy(appSettings.inAuthorSep, "; ");
  std::strcpy(appSettings.inKeywordSep, "; ");
  initColorScheme();

  showWelcome();
  setCursor(24, 71);
  while (!pollKeyOrClick()) waitForEvent();
}

// A yes given inside the menu bar already leaves menuNav at 0, so the question is not asked twice.
void runMainLoop() {
  drawMainScreen();
  do {
    runMenuBar(mainMenuCount, mainMenu, mainMenuHelp);
    // Esc, a right click or a key the bar does not take: ask before leaving.
    if (menuNav != 0) exitCommand();
  } while (menuNav != 0);
}

void exitCommand() {
  // Any answer but yes must leave this nonzero, or runMainLoop would end.
  menuNav = 1;
  if (confirm("Nuvoro")) {
    menuNav = 0;
    return;
  }
  drawMainScreen();
}

void handBackScreen() {
  static uint8_t screen[4000];
  scrollWindowUp(25, 1, 25, 80, 0, startupAttr);
  // Copied after row 25 is blanked and before the mouse message is drawn, so restoring it removes
  // the message.
  saveScreen(screen);
  // Each of the 80 x 25 cells is a character byte followed by its attribute, so the odd offsets
  // recolour the text without changing it.
  for (int i = 1; i < 4000; i += 2) screen[i] = startupAttr;
  setCursor(24, 1);
  putText(25, 1, "Disengaging mouse driver . . . please wait.", colors.cyan * 16 + colors.brown + 8);
  hidePointer();
  mouseReset();
  restoreScreen(screen);
}

void shutDown() {
  handBackScreen();
  platformExit(0);
}

void programEntry(int argc, char** argv) {
  installCriticalErrorHandler(criticalErrorHandler);
  installTestFaults();
  appSettings.monochrome = 0;
  // Must come before readCommandLine, whose messages would move the cursor away from the row to be
  // sampled.
  readStartupAttr();
  readProgramPath();
  readCommandLine(argc, argv);
  argumentCount = argc;
  arguments = argv;
  // Runs inside platformExit, after the terminal is handed back.
  std::atexit(reportIgnoredOptions);
  setShowHelpHook(showHelp);
  setStreamWaitHook(waitDuringOpen);
  setDrawMainScreenHook(drawMainScreen);
  startUp();
  runMainLoop();
  shutDown();
}
