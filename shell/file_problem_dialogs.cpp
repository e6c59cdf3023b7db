// KVTIO, the file-problem dialogs: the input that cannot be found and the
// output that is already there.
#include "shell/file_problem_dialogs.h"

#include <cstring>
#include <new>

#include "settings/app_settings.h"
#include "platform/program_dir.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/video.h"
#include "ui/field_editor.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
int dialogAttr() { return colors.magenta * 16 + colors.black; }
int dialogBrightAttr() { return colors.magenta * 16 + colors.lightGray + 8; }

[[noreturn]] void outOfMemory() {
  setCursor(25, 1);
  consoleWriteStdout(
      "\n\n\n\n  Fatal error: insufficient memory in fileNotFound() in KVTIO.\n  Program terminated.\n");
  platformExit(1);
}

// F4: the name is edited in place on the dialog's second half.
void askNewName(char* fileName, int promptRow) {
  scrollWindowUp(6, 2, promptRow, 79, 0, dialogAttr());
  putText(9, 2, "Please enter new file name below:", dialogBrightAttr());
  editField(10, 2, "", fileName, 0, fileNameChars, colors.lightGray, dialogAttr(), dialogAttr(),
            fileNameSize - 1);
}
}  // namespace

int fileNotFound(const char* message, char* fileName, const char* const labels[10], int refusedKeys) {
  int row = cursorRow();
  int column = cursorColumn();
  uint8_t* saved = new (std::nothrow) uint8_t[videoBytes];
  if (!saved) outOfMemory();
  saveScreen(saved);
  scrollWindowUp(4, 1, 20, 80, 0, dialogAttr());
  beep(uiBeep);
  bool offersNewName = labels[3][0] != '\0';
  if (offersNewName) {
    putText(6, 3, "File:", dialogBrightAttr());
    // Clipped at the frame; the editor under F4 shows the whole name.
    putTextClipped(6, 9, fileName, dialogAttr(), 71);
  }
  putText(7, 5, message, dialogBrightAttr());
  int choiceRow = 9;
  for (int key = 0; key < 10; ++key) {
    if (labels[key][0] == '\0') continue;
    putKeyHint(choiceRow++, 13, keyNames[key], labels[key]);
  }
  int promptRow = choiceRow + 1;
  putText(promptRow, 10, "Please press the function key of your choice:", dialogBrightAttr());
  drawBox(5, 1, promptRow + 1, 80, "s", " File Problem Detected ", dialogBrightAttr());
  setCursor(promptRow, 55);
  int result = -1;
  while (result < 0) {
    int key = getKey();
    int functionKey = functionKeyNumber(key);
    if (consoleInputEnded()) {  // no answer can come: left as with Ctrl+C
      result = 0;
    } else if (key > 0) {
      beep(uiBeep);
      if (key == 3) result = 0;
    } else if (functionKey >= 1 && functionKey <= 9) {
      if (labels[functionKey - 1][0] == '\0') {
        if (refusedKeys & (1 << (functionKey - 1))) beep(uiBeep);
        continue;
      }
      if (functionKey == 4) askNewName(fileName, promptRow);
      result = functionKey;
    } else {
      beep(uiBeep);
    }
  }
  restoreScreen(saved);
  delete[] saved;
  setCursor(row, column);
  return result;
}

namespace {
const char* const outputLabels[10] = {"",
                                      "",
                                      "=Abandon attempt to write to file",
                                      "=Provide a new name for the file",
                                      "=Append new data to this file",
                                      "=Delete file & create new one with same name",
                                      "",
                                      "",
                                      "",
                                      ""};

// Opens an existing output with F5 or F6. When it cannot be opened where it
// is (and its wait was not cancelled), the same name in the program's
// directory is tried, but an existing file there is not touched: it gets the
// dialog of its own first.
bool openExisting(TextStream& stream, char* fileName, OpenMode mode) {
  openStream(stream, fileName, mode);
  if (streamGood(stream)) return true;
  if (stream.openCancelled()) return false;
  moveToProgramDir(fileName);
  if (fileExists(fileName)) return false;
  openStream(stream, fileName, mode);
  return streamGood(stream);
}

// The download being read offers no F5 or F6: appending to it would feed
// the run its own output, replacing it would destroy it.
const char* const inputAsOutputLabels[10] = {"", "", outputLabels[2], outputLabels[3], "", "", "", "",
                                             "", ""};
constexpr int appendAndReplaceKeys = (1 << 4) | (1 << 5);  // F5 and F6

bool movedBesideProgram = false;
}  // namespace

bool outputMovedBesideProgram() { return movedBesideProgram; }

namespace {
// After a retry beside the program has failed too, the name shown may be one
// that does not exist: the dialog then says what went wrong instead.
const char* outputMessage(const TextStream& stream, const char* fileName) {
  if (stream.openCancelled()) return "Opening this file was cancelled.  Please choose one of these options:";
  return fileExists(fileName) ? "This file already exists.  Please choose one of these options:"
                              : "This file can't be written.  Please choose one of these options:";
}

// Opens the output for the choice made in the dialog; true when it is open.
bool openChosen(TextStream& stream, char* fileName, OpenMode baseMode, int choice) {
  switch (choice) {
    case 4:
      return !fileExists(fileName) && openWithRetry(stream, fileName, baseMode);
    case 5:
      return openExisting(stream, fileName, OpenMode::WriteAppend);
    case 6:
      return openExisting(stream, fileName, OpenMode::WriteCreateOrEmpty);
    default:
      return false;
  }
}
}  // namespace

int checkOutputFile(TextStream& stream, char* fileName, OpenMode baseMode) {
  movedBesideProgram = false;
  bool isInput = sameFile(appSettings.inputFileName, fileName);
  if (!isInput && !fileExists(fileName)) {
    // The file is created only if it is still missing; a failure shows in
    // the stream and ends the run with the error line.
    openStream(stream, fileName, baseMode);
    return 0;
  }
  for (;;) {
    // Asked again on every turn: a new name under F4 may be the input.
    int choice = isInput
                     ? fileNotFound("This is the Input file.  Please choose one of these options:", fileName,
                                    inputAsOutputLabels, appendAndReplaceKeys)
                     : fileNotFound(outputMessage(stream, fileName), fileName, outputLabels);
    if (choice == 0 || choice == 3) {  // Ctrl+C: abandoned like F3; no file is touched
      stream.close();
      return -1;
    }
    char chosen[fileNameSize];
    copyPath(chosen, sizeof chosen, fileName);
    if (openChosen(stream, fileName, baseMode, choice)) {
      movedBesideProgram = std::strcmp(chosen, fileName) != 0;
      return choice;
    }
    isInput = sameFile(appSettings.inputFileName, fileName);
  }
}
