/*
 * Ties the main screen's menu bar to its actions through tables that pair a label with a function.
 * The File, Conversion type and Defaults/options entries open a pull-down from their own table and
 * redraw the main screen once it returns; Go starts a conversion directly. Choosing a file name
 * first closes the stream a run may have left open, then edits the program-wide setting in place.
 */
#include "shell/commands.h"

#include <cstring>
#include <iterator>

#include "settings/app_settings.h"
#include "shell/conversion_run.h"
#include "platform/text_stream.h"
#include "shell/entry.h"
#include "shell/format_choice.h"
#include "shell/help_viewer.h"
#include "shell/main_screen.h"
#include "shell/options.h"
#include "ui/field_editor.h"
#include "ui/popup.h"
#include "ui/screen.h"
#include "ui/str_edit.h"

// mainMenuCount fixes the size: one entry more does not compile, one fewer leaves a zeroed item at
// the end.
const MenuBarItem mainMenu[mainMenuCount] = {
    {2, 3, "File", fileMenuCommand},
    {2, 10, "Go", runConversion},
    {2, 15, "Conversion type", conversionMenuCommand},
    {2, 33, "Defaults/options", optionsMenuCommand},
    {2, 52, "Exit", exitCommand},
    {2, 75, "Help", helpCommand},
};

namespace {
const MenuItem fileMenu[] = {
    {inputFileLabel, inputFileCommand},
    {outputFileLabel, outputFileCommand},
};

const MenuItem conversionMenu[] = {
    {"Input  \x10", chooseInputFormat},
    {"Output \x10", chooseOutputFormat},
};

const MenuItem optionsMenu[] = {
    {"Beep on/off \x10", beepCommand},
    {"Color mode  \x10", colorModeCommand},
    {"Go to DOS... ", dosShellCommand},
};
}  // namespace

void fileMenuCommand() {
  runPullDown(std::size(fileMenu), fileMenu, fileMenuHelp);
  showFileNames();
  menuNav = 1;
  drawMainScreen();
}

void conversionMenuCommand() {
  runPullDown(std::size(conversionMenu), conversionMenu, conversionMenuHelp);
  showFormatNames();
  menuNav = 1;
  drawMainScreen();
}

void optionsMenuCommand() {
  runPullDown(std::size(optionsMenu), optionsMenu, optionsMenuHelp);
  menuNav = 1;
  drawMainScreen();
}

void helpCommand() {
  showHelp(mainMenuHelp);
  menuNav = 1;
}

int askFileName(const char* kind, char* name) {
  int row = cursorRow();
  uint8_t* saved = nullptr;
  if (!popUp(row + 1, 1, row + 4, 80, &saved, 0)) return 0;
  // The text has 24 characters, so kind may add at most 15 before the ending zero byte no longer
  // fits.
  char label[40] = "Enter new  file name:   ";
  strInsert(label, kind, 10);
  putText(row + 2, 2, label, colors.lightGray * 16 + colors.brown + 8);
  int result = editField(row + 3, 2, "", name, 0, fileNameChars, colors.lightGray,
                         colors.lightGray * 16 + colors.black, colors.lightGray, fileNameSize - 1);
  // Takes the same rectangle and saved pointer as the opening call.
  popUp(row + 1, 1, row + 4, 80, &saved, -1);
  menuNav = 1;
  return result;
}

namespace {
// A stream left open by a run is closed before its file is renamed; one
// that was never opened is left alone, so that no failure mark is set on it.
void closeIfOpen(TextStream& stream) {
  if (streamGood(stream) && stream.isOpen()) stream.close();
}
}  // namespace

void inputFileCommand() {
  // The stream is closed before the editor opens, so even when the name is then left unchanged.
  closeIfOpen(inputStream);
  askFileName("Input", appSettings.inputFileName);
}

void outputFileCommand() {
  closeIfOpen(outputStream);
  askFileName("Output", appSettings.outputFileName);
}
