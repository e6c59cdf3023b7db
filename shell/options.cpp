/*
 * Runs the commands that change a setting or step out to a shell. The two setting commands share
 * one path: instructions in the lower-left panel, a Yes/No choice, the result stored in
 * appSettings, the value on the information panel rewritten, and the instructions cleared. The
 * shell command instead saves the whole screen, runs the child and puts the screen back. Each sets
 * menuNav to 1 when it completes.
 */
#include "shell/options.h"

#include <cstdint>
#include <cstdlib>

#include "settings/app_settings.h"
#include "platform/child_program.h"
#include "shell/entry.h"
#include "shell/main_screen.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/popup.h"
#include "ui/screen.h"

void beepCommand() {
  showCommandInstructions("Choose \"Yes\" to turn beeping on,", "or choose \"No\" to turn it off.");
  int chosen = chooseOption(yesNoLabels);
  // The choice is the index in yesNoLabels, 0 for No and 1 for Yes; a negative one keeps the old
  // setting.
  if (chosen >= 0) appSettings.beepOn = static_cast<int16_t>(chosen);
  putText(6, 72, yesNoLabels[appSettings.beepOn ? 1 : 0], colors.cyan * 16 + colors.black);
  clearCommandPanel();
  menuNav = 1;
}

void colorModeCommand() {
  showCommandInstructions("Choose \"Yes\" to turn color mode on,", "or choose \"No\" to turn it off.");
  int chosen = chooseOption(yesNoLabels);
  // Yes (1) means colour, so it stores 0 here.
  if (chosen >= 0) appSettings.monochrome = chosen == 0 ? 1 : 0;
  // Refilled also without a choice; the whole screen follows when the
  // pull-down closes.
  initColorScheme();
  putText(7, 64, yesNoLabels[appSettings.monochrome ? 0 : 1], colors.cyan * 16 + colors.black);
  clearCommandPanel();
  menuNav = 1;
}

namespace {
const char* failureText(ChildResult result, int* column) {
  // The start column follows the text's length: 32 characters from column 30, or 41 from column
  // 25.
  switch (result) {
    case ChildResult::Missing:
      *column = 30;
      return "  Command Processor Not Found!  ";
    case ChildResult::NoMemory:
      *column = 30;
      return "  Error:  Insufficient Memory!  ";
    default:
      *column = 25;
      return "  Error in Command Processor Execution!  ";
  }
}
}  // namespace

void dosShellCommand() {
  // One above the startup attribute, so the banner stands out; the remainder keeps it in a byte,
  // 255 becoming 0.
  int banner = (startupAttr + 1) % 256;
  // 25 rows of 80 cells at two bytes each, character and attribute.
  uint8_t* screen = static_cast<uint8_t*>(std::malloc(4000));
  if (screen == nullptr) return;
  saveScreen(screen);
  scrollWindowUp(1, 1, 25, 80, 0, startupAttr);
  putText(1, 1, " Type    EXIT <Enter>    to return to Nuvoro ", banner);
  setCursor(1, 1);
  ChildResult result = runChildProgram(commandProcessor());
  if (result != ChildResult::Ran) {
    int column = 0;
    const char* text = failureText(result, &column);
    putCharRun(1, 1, ' ', banner, 80);
    // Adding 128 modulo 256 flips the attribute's top bit: 8 becomes 136.
    putText(1, column, text, (banner + 128) % 256);
    putText(3, 30, " Press any key to continue. ", startupAttr);
    setCursor(3, 57);
    waitKeyOrClick();
  }
  restoreScreen(screen);
  std::free(screen);
  menuNav = 1;
}
