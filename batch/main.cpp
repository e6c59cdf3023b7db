// nuvoro-convert: the conversion engine without a screen, for scripts and
// large files. Same readers, same writers, same bytes as the menus' "Go".
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/messages.h"
#include "batch/options.h"
#include "engine/run.h"
#include "formats/format_table.h"
#include "platform/ending_signals.h"
#include "platform/paths.h"
#include "platform/quoted_name.h"
#include "platform/text_stream.h"
#include "record/cut_report.h"
#include "settings/app_settings.h"

namespace {
// The names for messages, quoted so that no name can drive the terminal, and
// the names the system resolves to the file behind a standard stream.
std::string nameInMessage(const char* name, const char* standardStream) {
  return isStandard(name) ? standardStream : quotedName(name);
}
std::string inputName(const Options& options) { return nameInMessage(options.input, "standard input"); }
std::string outputName(const Options& options) { return nameInMessage(options.output, "standard output"); }
std::string reportName(const Options& options) { return nameInMessage(options.report, "standard output"); }
const char* inputFile(const Options& options) { return isStandard(options.input) ? "/dev/stdin" : options.input; }
const char* outputFile(const Options& options) { return isStandard(options.output) ? "/dev/stdout" : options.output; }

// What one run of the program has opened and made.
struct Batch {
  Options options;
  // This run made the output file (the report): a failed run takes it away
  // again while it is still empty.
  bool outputCreated = false;
  bool reportCreated = false;
  DetectedFormat detected = {Detection::Unknown, InputFormat::Detect, false, "", ""};
};

// --report FILE: "-" is standard output; each cut of the run is one line,
// written by the listener of the cut report as the run goes.
std::FILE* reportFile = nullptr;

// How OUTPUT, and the report by the same rules, is opened: an existing file
// only with --append or --replace; nothing stored can be lost on a device
// or a FIFO, so it is written as it is.
enum class WriteRule { Exclusive, Append, Empty };
WriteRule writeRule(const Options& options, FileKind kind) {
  if (kind == FileKind::Other || options.existing == Existing::Append) return WriteRule::Append;
  return options.existing == Existing::Replace ? WriteRule::Empty : WriteRule::Exclusive;
}
const char* const existsHint = "file exists (use --append or --replace)";
const char* openFailure(FileKind kind) { return kind == FileKind::Missing ? "cannot create" : "cannot open"; }

int openOutput(Batch& batch) {
  const Options& options = batch.options;
  FileKind kind = fileKind(outputFile(options));
  if (kind == FileKind::Directory) return fileError("cannot write", outputName(options).c_str(), "is a directory");
  // Writing into the file being read would destroy it (replace) or read
  // back its own output without end (append), whichever side is a standard
  // stream.
  if (kind == FileKind::Regular && sameFile(inputFile(options), outputFile(options)))
    return fileError("cannot write", outputName(options).c_str(), "input file is output file");
  if (isStandard(options.output)) {
    outputStream.openStandard(true);
    return converted;
  }
  const OpenMode modes[] = {OpenMode::WriteExclusive, OpenMode::WriteAppend, OpenMode::WriteCreateOrEmpty};
  WriteRule rule = writeRule(options, kind);
  openStream(outputStream, options.output, modes[static_cast<int>(rule)]);
  if (streamGood(outputStream)) {
    batch.outputCreated = kind == FileKind::Missing;
    return converted;
  }
  if (rule == WriteRule::Exclusive && fileExists(options.output))
    return fileError("cannot write", outputName(options).c_str(), existsHint);
  return fileError(openFailure(kind), outputName(options).c_str(), outputStream.errorText());
}

// A failed run takes the files it made away again while they are empty.
void removeMadeEmpty(const Batch& batch) {
  if (batch.outputCreated) removeEmptyFile(batch.options.output);
  if (batch.reportCreated) removeEmptyFile(batch.options.report);
}

int runFailed(const Batch& batch, const char* what, const std::string& name, const char* reason) {
  removeMadeEmpty(batch);
  return fileError(what, name.c_str(), reason);
}

void writeCut(const CutEvent& event) {
  char line[160];
  describeCut(event, line, sizeof line);
  std::fprintf(reportFile, "%s\n", line);
}

// Opened by the rules of OUTPUT: an existing file only with --append or
// --replace, and never the input or the output itself. The full-record
// outputs cut nothing: their report lists only the control characters
// dropped.
int openReport(Batch& batch) {
  const Options& options = batch.options;
  if (!options.report) return converted;
  if (isStandard(options.report)) {
    reportFile = stdout;
  } else {
    FileKind kind = fileKind(options.report);
    if (kind == FileKind::Directory) return runFailed(batch, "cannot write", reportName(options), "is a directory");
    if (kind == FileKind::Regular &&
        (sameFile(inputFile(options), options.report) || sameFile(outputFile(options), options.report)))
      return runFailed(batch, "cannot write", reportName(options), "the report would overwrite INPUT or OUTPUT");
    const char* const modes[] = {"wx", "a", "w"};
    reportFile = std::fopen(options.report, modes[static_cast<int>(writeRule(options, kind))]);
    if (!reportFile && errno == EEXIST) return runFailed(batch, "cannot write", reportName(options), existsHint);
    if (!reportFile) return runFailed(batch, openFailure(kind), reportName(options), std::strerror(errno));
    batch.reportCreated = kind == FileKind::Missing;
  }
  setCutListener(writeCut);
  return converted;
}

int closeReport(const Batch& batch) {
  if (!reportFile) return converted;
  bool failed = std::ferror(reportFile) != 0;
  failed |= (reportFile == stdout ? std::fflush(reportFile) : std::fclose(reportFile)) != 0;
  reportFile = nullptr;
  return failed ? runFailed(batch, "write failed on", reportName(batch.options), std::strerror(errno)) : converted;
}

// With --from auto, before the output is opened: a refused INPUT leaves an
// existing OUTPUT as it was, even under --replace. An empty INPUT has
// nothing to detect and converts to nothing.
int detectOrRefuse(Batch& batch) {
  if (inputStream.peek() < 0) return goOn;
  batch.detected = detectInput();
  if (batch.detected.result == Detection::Readable) return goOn;
  sayRefused(inputName(batch.options).c_str(), batch.detected);
  return nothingRecognised;
}
}  // namespace

int main(int argc, char** argv) {
  Batch batch;
  const Options& options = batch.options;
  int status = parseArguments(argc, argv, batch.options);
  if (status != goOn) return status;

  guessInputEncoding();
  if (isStandard(options.input))
    inputStream.openStandard(false);
  else
    openStream(inputStream, options.input, OpenMode::ReadExisting);
  if (streamFailed(inputStream)) return fileError("cannot read", inputName(options).c_str(), inputStream.errorText());
  if (appSettings.inputFormat == InputFormat::Detect && (status = detectOrRefuse(batch)) != goOn) return status;
  if (int refused = openOutput(batch)) return refused;
  if (int refused = openReport(batch)) return refused;
  // Said once the output is open, so that a refused output is the one message.
  if (batch.detected.result == Detection::Readable && !options.quiet) sayDetected(batch.detected);

  holdEndingSignals();
  // Appended references follow the header and byte-order mark already there.
  RunResult result =
      convertInput({options.existing == Existing::Append && fileHasContent(outputFile(options)), options.bom,
                    isStandard(options.input) ? nullptr : options.input});
  int count = result.count;
  outputStream.flush();
  bool deleted = !outputStream.stillNamed();
  outputStream.close();
  if (streamFailed(outputStream))
    return runFailed(batch, "write failed on", outputName(options), outputStream.errorText());
  if (deleted) return fileError("lost", outputName(options).c_str(), "it was deleted during the run");
  if (result.outOfMemory) {
    removeMadeEmpty(batch);
    return sayOutOfMemory(count + 1);
  }
  // Stopped by a signal: what was finished is written, and the status says why.
  if (int signalNumber = result.signal) {
    sayStopped(signalNumber, count);
    return 128 + signalNumber;
  }
  // An input that breaks off after references were read failed; one that
  // gave none is nothing of its format.
  if (result.readFailed && (count > 0 || !result.readError[0]))
    return runFailed(batch, "read failed on", inputName(options),
                     result.readError[0] ? result.readError : inputStream.errorText());
  if (int failed = closeReport(batch)) return failed;
  if (count == 0 && result.hadInput) {
    sayNothingRecognised(inputName(options).c_str(), inputFormatName(appSettings.inputFormat));
    return nothingRecognised;
  }
  if (options.quiet) return converted;
  sayEncoding(result);
  if (result.countsRecords)
    sayReconciled(inputName(options).c_str(), result);
  else
    sayConverted(count);
  sayCuts(result.cut, options.report ? reportName(options).c_str() : nullptr);
  return converted;
}
