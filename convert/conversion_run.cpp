#include "convert/conversion_run.h"

#include <new>

#include "convert/app_settings.h"
#include "convert/file_problem_dialogs.h"
#include "convert/program_dir.h"
#include "convert/progress.h"
#include "convert/readers.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/text_stream.h"
#include "ui/input.h"
#include "ui/screen.h"

static void (*drawMainScreenHook)() = nullptr;

void setDrawMainScreenHook(void (*hook)()) { drawMainScreenHook = hook; }

static int panelAttr() { return colors.cyan * 16 + colors.black; }
static int noticeFrameAttr() { return colors.magenta * 16 + colors.lightGray + 8; }
static int noticeTextAttr() { return colors.magenta * 16 + colors.black; }

// A notice box over the middle of the screen, rows 8 to 14 from column 12.
// Without memory for the saved area the box is still shown and answered; it
// then stays until the run redraws the main screen at its end.
struct Notice {
  int right;
  uint8_t* saved;
};

static Notice openNotice(int right, const char* title) {
  Notice notice = {right, new (std::nothrow) uint8_t[(right - 12 + 1) * 7 * 2]};
  if (notice.saved) saveRect(8, 12, 14, right, notice.saved);
  drawBox(8, 12, 14, right, "s", title, noticeFrameAttr());
  scrollWindowUp(9, 13, 13, right - 1, 0, noticeTextAttr());
  return notice;
}

static void closeNotice(Notice& notice) {
  if (!notice.saved) return;
  restoreRect(8, 12, 14, notice.right, notice.saved);
  delete[] notice.saved;
  notice.saved = nullptr;
}

// Asks whether comma-delimited references are separated by blank lines.
static void askBlankLines() {
  Notice notice = openNotice(52, " Response Requested ");
  putText(10, 15, "Comma-delimited input:", noticeTextAttr());
  putText(11, 15, "Are the references separated", noticeTextAttr());
  putText(12, 15, "by one or more blank lines? (y/n) n", noticeTextAttr());
  setCursor(12, 49);
  beep(uiBeep);
  int answer = consoleReadKeyEcho();
  // A function or cursor key is taken whole, so that its scan code does not
  // reach the menu bar as a letter.
  if (answer == 0) consoleReadKey();
  appSettings.blankLineSeparated = answer == 'y' || answer == 'Y';
  closeNotice(notice);
}

static void showOutputError() {
  Notice notice = openNotice(45, " Output Error ");
  putText(10, 15, "Disk file output abandoned.", noticeTextAttr());
  putText(11, 15, "Output file not ready.", noticeTextAttr());
  putText(12, 15, "Press any key to continue.", noticeTextAttr());
  setCursor(12, 41);
  beep(uiBeep);
  getKey();
  closeNotice(notice);
}

static const char* const inputLabels[10] = {
    "", "", "", "=Provide new name for file", "", "", "", "=Return to Main Menu", "", ""};

int openConversionFiles() {
  int row = cursorRow();
  int column = cursorColumn();
  if (appSettings.inputFormat == InputFormat::CommaDelimited) {
    askBlankLines();
    setCursor(row, column);
  }
  openStream(inputStream, appSettings.inputFileName, OpenMode::ReadExisting);
  while (streamFailed(inputStream)) {
    moveToProgramDir(appSettings.inputFileName);
    openStream(inputStream, appSettings.inputFileName, OpenMode::ReadExisting);
    if (streamGood(inputStream)) break;
    if (fileNotFound("The Input file you specified can't be found.  You may:", appSettings.inputFileName,
                     inputLabels) == 8)
      return -1;
    openStream(inputStream, appSettings.inputFileName, OpenMode::ReadExisting);
  }
  row = cursorRow();
  column = cursorColumn();
  int prepared = checkOutputFile(outputStream, appSettings.outputFileName, OpenMode::WriteExclusive);
  if (prepared != -1) return prepared;
  showOutputError();
  setCursor(row, column);
  return -1;
}

// The results panel: the count, or the error line when a stream has failed.
// An input that held something but gave no reference was most likely read
// as the wrong type; the hint takes two rows, as the panel is narrower than it.
static void showResults(int count, bool hadInput) {
  scrollWindowUp(17, 2, 24, 49, 0, panelAttr());
  putText(18, 14, "Conversion Results:", colors.cyan * 16 + colors.brown + 8);
  // The end of the input, or an input that never opened, is no error.
  inputStream.resetToEndOfFile();
  bool outputOpen = outputStream.isOpen();
  // What is still buffered must reach the file before the run may call it good.
  if (outputOpen) outputStream.flush();
  bool failed = streamFailed(inputStream) || streamFailed(outputStream);
  inputStream.close();
  outputStream.close();
  if (outputOpen && streamFailed(outputStream)) failed = true;
  if (failed) {
    putText(20, 5, "Error(s) encountered by Nuvoro.", panelAttr());
  } else {
    putText(20, 5, "References read in from Input file =", panelAttr());
    writeNumber(20, 42, count, panelAttr());
    if (count == 0 && hadInput) {
      putText(23, 5, "No references found:", panelAttr());
      putText(24, 5, "is the Input file type right?", panelAttr());
    }
  }
}

void runConversion() {
  scrollWindowUp(17, 2, 24, 49, 0, panelAttr());
  int count = 0;
  bool hadInput = false;
  // An output that could not be opened gets nothing: the run reads no input
  // for it and ends with the error line.
  if (openConversionFiles() != -1 && outputStream.isOpen()) {
    hadInput = inputStream.peek() >= 0;
    count = readInput();
  }
  showResults(count, hadInput);
  putText(22, 10, "Press any key to continue.", panelAttr());
  setCursor(22, 36);
  getKey();
  if (drawMainScreenHook) drawMainScreenHook();
}
