#include "shell/critical_error_dialog.h"

#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/program.h"
#include "ui/input.h"
#include "ui/popup.h"
#include "ui/screen.h"
#include "ui/str_edit.h"

namespace {
// The exit status when the user ends the program from the dialog.
constexpr int abortStatus = 3;

const char* const criticalErrorMessages[16] = {
    "Write protect",       "Unknown unit", "Drive not ready",    "Unknown command",  "Data error (CRC)",
    "Bad request",         "Seek error",   "Unknown media type", "Sector not found", "Printer out of paper",
    "Write fault",         "Read fault",   "General failure",    "Reserved",         "reserved",
    "Invalid disk change",
};

const char criticalErrorTitles[3][17] = {" Disk Error ", " Printer Error ", " Hardware Error "};

// The window's inside from the message column to the frame.
constexpr int messageWidth = 45;
}  // namespace

int criticalErrorHandler(const CriticalError& error) {
  char message[320];
  int kind = 0;
  if (error.deviceError) {
    kind = std::strncmp(error.deviceName, "LP", 2) == 0 ? 1 : 2;
    std::snprintf(message, sizeof message, "Hardware error writing to output device.");
  } else {
    // Codes above 15 come from no table of ours; they read as a general failure.
    int code = error.errorCode >= 0 && error.errorCode <= 15 ? error.errorCode : 12;
    // Linux has no drive letters: the mount point stands where the drive was.
    int room = messageWidth - static_cast<int>(std::strlen(criticalErrorMessages[code])) -
               static_cast<int>(sizeof " on drive ''.") + 1;
    char place[sizeof error.mountPoint];
    shortenInMiddle(error.mountPoint, room, place);
    std::snprintf(message, sizeof message, "%s on drive '%s'.", criticalErrorMessages[code], place);
  }
  int answer = criticalErrorDialog(message, kind);
  if (answer == CriticalAbort) {
    mouseReset();
    platformExit(abortStatus);
  }
  return answer;
}

int criticalErrorDialog(const char* message, int kind) {
  const int plain = colors.lightGray * 16 + colors.black;
  const int yellow = colors.lightGray * 16 + colors.brown + 8;
  int row = cursorRow();
  int column = cursorColumn();
  uint8_t* saved = nullptr;
  // Without memory for the window the texts go straight over the screen.
  int framed = popUp(10, 15, 19, 65, &saved, 1);
  putText(10, 32, criticalErrorTitles[kind], yellow);
  putTextClipped(12, 20, message, plain, messageWidth);
  putText(14, 20, "Please choose an option:", yellow);
  putText(15, 23, "Continue (ignore the problem)", plain);
  putText(16, 23, "Try the operation over again", plain);
  putText(17, 23, "Exit program (do this as a last resort)", plain);
  putText(15, 23, "C", yellow);
  putText(16, 23, "T", yellow);
  putText(17, 23, "E", yellow);
  setCursor(14, 45);
  int answer = -1;
  while (answer < 0) {
    putCharRun(14, 45, ' ', plain, 1);
    // Plain console bytes: an extended key arrives as 0 and its scan code,
    // each echoed and tested like a typed character.
    int code = consoleReadKey();
    // With no answer to come (an ending signal during a run), the operation
    // fails as under Continue, and the run ends with the error line.
    if (consoleInputEnded()) {
      answer = CriticalIgnore;
      break;
    }
    putCharRun(14, 45, code, yellow, 1);
    switch (code) {
      case 'C':
      case 'c':
        answer = CriticalIgnore;
        break;
      case 'T':
      case 't':
        answer = CriticalRetry;
        break;
      case 'E':
      case 'e':
        answer = CriticalAbort;
        break;
      default:
        break;
    }
  }
  if (framed) popUp(10, 15, 19, 65, &saved, -1);
  setCursor(row, column);
  if (answer == CriticalAbort) {
    clearScreen();
    setCursor(4, 1);
    putText(1, 1, "Program terminated by user.", colors.lightGray + 8);
    putText(2, 1, criticalErrorTitles[kind], colors.brown + 8);
    putText(3, 1, message, colors.brown + 8);
  }
  return answer;
}
