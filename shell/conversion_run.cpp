#include "shell/conversion_run.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/run.h"
#include "engine/run_stop.h"
#include "formats/format_table.h"
#include "platform/console.h"
#include "platform/ending_signals.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/text_stream.h"
#include "settings/app_settings.h"
#include "shell/file_problem_dialogs.h"
#include "platform/program_dir.h"
#include "shell/progress.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/str_edit.h"

namespace {
void (*drawMainScreenHook)() = nullptr;
}  // namespace

void setDrawMainScreenHook(void (*hook)()) { drawMainScreenHook = hook; }

namespace {
int panelAttr() { return colors.cyan * 16 + colors.black; }
int noticeFrameAttr() { return colors.magenta * 16 + colors.lightGray + 8; }
int noticeTextAttr() { return colors.magenta * 16 + colors.black; }

// A notice box over the middle of the screen, rows 8 to 14 from column 12.
// Without memory for the saved area the box is still shown and answered; it
// then stays until the run redraws the main screen at its end.
struct Notice {
  int right;
  uint8_t* saved;
};

Notice openNotice(int right, const char* title) {
  Notice notice = {right, new (std::nothrow) uint8_t[(right - 12 + 1) * 7 * 2]};
  if (notice.saved) saveRect(8, 12, 14, right, notice.saved);
  drawBox(8, 12, 14, right, "s", title, noticeFrameAttr());
  scrollWindowUp(9, 13, 13, right - 1, 0, noticeTextAttr());
  return notice;
}

void closeNotice(Notice& notice) {
  if (!notice.saved) return;
  restoreRect(8, 12, 14, notice.right, notice.saved);
  delete[] notice.saved;
  notice.saved = nullptr;
}

// Asks whether comma-delimited references are separated by blank lines.
void askBlankLines() {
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

void showOutputError() {
  Notice notice = openNotice(45, " Output Error ");
  putText(10, 15, "Disk file output abandoned.", noticeTextAttr());
  putText(11, 15, "Output file not ready.", noticeTextAttr());
  putText(12, 15, "Press any key to continue.", noticeTextAttr());
  setCursor(12, 41);
  beep(uiBeep);
  getKey();
  closeNotice(notice);
}

const char* const inputLabels[10] = {
    "", "", "", "=Provide new name for file", "", "", "", "=Return to Main Menu", "", ""};
}  // namespace

int openConversionFiles() {
  int row = cursorRow();
  int column = cursorColumn();
  if (appSettings.inputFormat == InputFormat::CommaDelimited) {
    askBlankLines();
    setCursor(row, column);
  }
  openStream(inputStream, appSettings.inputFileName, OpenMode::ReadExisting);
  while (streamFailed(inputStream)) {
    // A wait that the user cancelled is no missing file: nothing is retried.
    if (!inputStream.openCancelled()) {
      moveToProgramDir(appSettings.inputFileName);
      openStream(inputStream, appSettings.inputFileName, OpenMode::ReadExisting);
      if (streamGood(inputStream)) break;
    }
    const char* message = inputStream.openCancelled() ? "Opening the Input file was cancelled.  You may:"
                                                      : "The Input file you specified can't be found.  You may:";
    if (fileNotFound(message, appSettings.inputFileName, inputLabels) == 8) return -1;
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

namespace {
// The output went beside the program: where it is, shortened in the middle
// to the panel's width if need be.
void showMovedOutput() {
  char place[sizeof appSettings.outputFileName];
  shortenInMiddle(appSettings.outputFileName, 45, place);
  putText(23, 5, "Output written to", panelAttr());
  putText(24, 5, place, panelAttr());
}

// The panel's row above the results: what detection took the input for.
constexpr int detectedRow = 17;

// A file that is none of the formats read is not converted: both files are
// closed, and an output that this run created goes again while empty. The
// reason is cut after its comma, as the panel is narrower than it.
void refuseInput(const DetectedFormat& detected, bool outputCreated) {
  inputStream.close();
  outputStream.close();
  if (outputCreated) removeEmptyFile(appSettings.outputFileName);
  char reason[80];
  describeDetection(detected, reason, sizeof reason);
  putText(18, 5, "Input file not converted:", panelAttr());
  char* rest = std::strstr(reason, ", ");
  if (rest) {
    rest[1] = '\0';
    putText(20, 5, rest + 2, panelAttr());
  }
  putText(19, 5, reason, panelAttr());
  beep(uiBeep);
}

// The panel is 44 columns wide from column 5.
constexpr size_t panelLineSize = 45;

void showReconciliation(const RunResult& result) {
  char line[panelLineSize];
  std::snprintf(line, sizeof line, "%d %s, %d %s written", result.records, result.records == 1 ? "record" : "records",
                result.count, result.count == 1 ? "reference" : "references");
  putText(20, 5, line, panelAttr());
  if (result.skipped == 0) return;
  std::snprintf(line, sizeof line, "%d %s skipped: %s", result.skipped, result.skipped == 1 ? "record" : "records",
                skipReason);
  putText(19, 5, line, panelAttr());
}

// The results panel: the count, or the error line when a stream has failed.
// An input that held something but gave no reference was most likely read
// as the wrong type; the hint takes two rows, as the panel is narrower than it.
// An output written beside the program takes those rows first: the user
// must learn where the references went.
// Today's formats show the records of the file beside the references
// written, and the records skipped above them; a run that removes
// duplicates says how many above the count.
void showResults(const RunResult& result, const char* detectedLine, bool outputMoved, int removed) {
  int count = result.count;
  int cut = result.cut;
  scrollWindowUp(17, 2, 24, 49, 0, panelAttr());
  putText(detectedRow, 5, detectedLine, panelAttr());
  putText(18, 14, "Conversion Results:", colors.cyan * 16 + colors.brown + 8);
  // The end of the input, or an input that never opened, is no error.
  inputStream.resetToEndOfFile();
  bool outputOpen = outputStream.isOpen();
  // What is still buffered must reach the file before the run may call it good.
  if (outputOpen) outputStream.flush();
  // An output deleted during the run holds the references nowhere.
  // So does a run that ran out of memory: the references after it are missing.
  bool failed = result.readError[0] != '\0' || streamFailed(inputStream) || streamFailed(outputStream) ||
                !outputStream.stillNamed() || result.outOfMemory;
  inputStream.close();
  outputStream.close();
  if (outputOpen && streamFailed(outputStream)) failed = true;
  if (failed) {
    putText(20, 5, "Error(s) encountered by Nuvoro.", panelAttr());
  } else {
    // Under the count; a cut line then goes below the key's prompt.
    if (removed >= 0) {
      putText(21, 5, "Duplicates removed =", panelAttr());
      writeNumber(21, 26, removed, panelAttr());
    }
    if (result.countsRecords) {
      showReconciliation(result);
    } else {
      putText(20, 5, "References read in from Input file =", panelAttr());
      writeNumber(20, 42, count, panelAttr());
    }
    if (cut > 0) {
      char line[48];
      std::snprintf(line, sizeof line, "Text was cut to fit in %d %s.", cut,
                    cut == 1 ? "reference" : "references");
      putText(removed >= 0 ? 23 : 21, 5, line, panelAttr());
    }
    // The full outputs, which cut nothing, say how their input was read there.
    if (result.readAsWindows1252) putText(21, 5, "Input not UTF-8: read as Windows-1252.", panelAttr());
    if (result.replaced > 0 && !result.readAsWindows1252) {
      char line[80];
      std::snprintf(line, sizeof line, "Not UTF-8 in %zu places: U+FFFD there.", result.replaced);
      putText(21, 5, line, panelAttr());
    }
    if (count == 0 && result.hadInput && !outputMoved) {
      putText(23, 5, "No references found:", panelAttr());
      putText(24, 5, "is the Input file type right?", panelAttr());
    }
  }
  if (outputMoved) showMovedOutput();
}

// Says before the run what detection took the input for; false when it is
// no format that Nuvoro reads, and the run must not start.
bool sayDetected(char* line, size_t size, bool outputCreated) {
  DetectedFormat detected = detectInput();
  if (detected.result != Detection::Readable) {
    refuseInput(detected, outputCreated);
    return false;
  }
  char name[sizeof detected.database + 40];
  nameDetected(detected, name, sizeof name);
  // A long database name is cut at the panel's edge.
  size_t room = size < panelLineSize ? size : panelLineSize;
  if (std::snprintf(line, room, "Detected: %s%s", name, detected.blankLineSeparated ? ", blank lines" : "") < 0)
    line[0] = '\0';
  putText(detectedRow, 5, line, panelAttr());
  return true;
}
}  // namespace

// The File menu added inputs, or duplicates are to go: the run reads the
// list of inputs, each opened by the run itself.
bool runsList() { return appSettings.addedInputCount > 0 || appSettings.removeDuplicates; }

// An added input that cannot be read, or is no format Nuvoro reads: nothing
// is converted, as for the first.
bool refuseAdded(const char* name, const char* reason, bool outputCreated) {
  inputStream.close();
  outputStream.close();
  if (outputCreated) removeEmptyFile(appSettings.outputFileName);
  putText(18, 5, "Input file not converted:", panelAttr());
  putTextClipped(19, 5, name, panelAttr(), 44);
  putTextClipped(20, 5, reason, panelAttr(), 44);
  beep(uiBeep);
  return false;
}

// The inputs of the run: the first, open and its format known, then each
// added one, opened to learn its format (detected, when so chosen) and
// closed again for the run to read.
bool listInputs(RunInput* inputs, InputFormat chosen, bool outputCreated) {
  inputs[0] = RunInput{};
  inputs[0].file = inputs[0].name = appSettings.inputFileName;
  inputs[0].format = appSettings.inputFormat;
  inputs[0].blankLineSeparated = appSettings.blankLineSeparated != 0;
  std::snprintf(inputs[0].database, sizeof inputs[0].database, "%s",
                inputFormatName(appSettings.inputFormat));
  inputStream.close();
  for (int i = 0; i < appSettings.addedInputCount; ++i) {
    const char* name = appSettings.addedInputs[i];
    RunInput& input = inputs[i + 1];
    input = inputs[0];
    input.file = input.name = name;
    input.format = chosen;
    openStream(inputStream, name, OpenMode::ReadExisting);
    if (streamFailed(inputStream)) return refuseAdded(name, inputStream.errorText(), outputCreated);
    if (chosen == InputFormat::Detect) {
      DetectedFormat detected = detectInput();
      appSettings.inputFormat = chosen;
      if (detected.result != Detection::Readable && inputStream.peek() >= 0) {
        char reason[80];
        describeDetection(detected, reason, sizeof reason);
        return refuseAdded(name, reason, outputCreated);
      }
      // An empty input is read by no reader.
      input.format = detected.result == Detection::Readable ? detected.format : chosen;
      input.blankLineSeparated = detected.blankLineSeparated;
      if (detected.result == Detection::Readable) nameDetected(detected, input.database, sizeof input.database);
    }
    inputStream.close();
  }
  return true;
}

void runConversion() {
  scrollWindowUp(17, 2, 24, 49, 0, panelAttr());
  RunResult result{};
  char detectedLine[48] = "";
  InputFormat chosen = appSettings.inputFormat;
  // An output that could not be opened gets nothing: the run reads no input
  // for it and ends with the error line.
  guessInputEncoding();
  int prepared = openConversionFiles();
  bool refused = false;
  if (prepared != -1 && outputStream.isOpen()) {
    setProgressHook(showRunProgress);
    setStopQuestion(askToStopRun);
    holdEndingSignals();
    if (chosen == InputFormat::Detect && inputStream.peek() >= 0)
      refused = !sayDetected(detectedLine, sizeof detectedLine, prepared == 0 || prepared == 4);
    // F5 appends after the header and byte-order mark already there.
    RunRequest request{prepared == 5 && fileHasContent(appSettings.outputFileName), false, appSettings.inputFileName};
    RunInput inputs[1 + addedInputsSize];
    if (!refused && runsList()) {
      refused = !listInputs(inputs, chosen, prepared == 0 || prepared == 4);
      request.inputs = inputs;
      request.inputCount = 1 + appSettings.addedInputCount;
      request.dedupe = appSettings.removeDuplicates != 0;
      request.sources = true;
    }
    if (!refused) result = convertInput(request);
    appSettings.inputFormat = chosen;
  }
  if (!refused)
    showResults(result, detectedLine, prepared != -1 && outputMovedBesideProgram(),
                appSettings.removeDuplicates ? result.removed : -1);
  // A signal during the run ends the program once the output is closed.
  if (int signalNumber = heldEndingSignal()) platformExit(128 + signalNumber);
  releaseEndingSignals();
  putText(22, 10, "Press any key to continue.", panelAttr());
  setCursor(22, 36);
  getKey();
  if (drawMainScreenHook) drawMainScreenHook();
}
