// nuvoro-convert: the conversion engine without a screen, for scripts and
// large files. Same readers, same writers, same bytes as the menus' "Go".
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch/messages.h"
#include "batch/options.h"
#include "batch/tables.h"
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
  // A run over a list: the earlier sets, then the inputs, and their names
  // as messages give them.
  FlatArray<RunInput> inputs;
  std::vector<std::string> shownNames;
  // Standard input or a FIFO, read once into this file ("" when none).
  char temporary[pathSize] = "";
  std::FILE* duplicatesFile = nullptr;
  std::FILE* countsFile = nullptr;
  bool duplicatesCreated = false;
  bool countsCreated = false;
};

// The output or a table would overwrite one of the inputs.
bool isAnInput(const Batch& batch, const char* file) {
  if (batch.inputs.count == 0) return sameFile(inputFile(batch.options), file);
  for (size_t i = 0; i < batch.inputs.count; ++i)
    if (sameFile(batch.inputs.data[i].file, file)) return true;
  return false;
}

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
  if (kind == FileKind::Regular && isAnInput(batch, outputFile(options)))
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
  if (batch.duplicatesCreated) removeEmptyFile(batch.options.duplicates);
  if (batch.countsCreated) removeEmptyFile(batch.options.counts);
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
// --replace, and never an input or the output itself; "-" is standard
// output.
int openSideFile(Batch& batch, const char* name, std::FILE*& file, bool& created) {
  const Options& options = batch.options;
  if (isStandard(name)) {
    file = stdout;
    return converted;
  }
  std::string shown = nameInMessage(name, "standard output");
  FileKind kind = fileKind(name);
  if (kind == FileKind::Directory) return runFailed(batch, "cannot write", shown, "is a directory");
  if (kind == FileKind::Regular && (isAnInput(batch, name) || sameFile(outputFile(options), name)))
    return runFailed(batch, "cannot write", shown, "the report would overwrite INPUT or OUTPUT");
  const char* const modes[] = {"wx", "a", "w"};
  file = std::fopen(name, modes[static_cast<int>(writeRule(options, kind))]);
  if (!file && errno == EEXIST) return runFailed(batch, "cannot write", shown, existsHint);
  if (!file) return runFailed(batch, openFailure(kind), shown, std::strerror(errno));
  created = kind == FileKind::Missing;
  return converted;
}

// The full-record outputs cut nothing: their report lists only the control
// characters dropped.
int openReport(Batch& batch) {
  const Options& options = batch.options;
  if (!options.report) return converted;
  if (int refused = openSideFile(batch, options.report, reportFile, batch.reportCreated)) return refused;
  setCutListener(writeCut);
  return converted;
}

int closeSideFile(const Batch& batch, std::FILE*& file, const char* name) {
  if (!file) return converted;
  bool failed = std::ferror(file) != 0;
  failed |= (file == stdout ? std::fflush(file) : std::fclose(file)) != 0;
  file = nullptr;
  return failed ? runFailed(batch, "write failed on", nameInMessage(name, "standard output"), std::strerror(errno))
                : converted;
}

int closeReport(const Batch& batch) {
  return batch.options.report ? closeSideFile(batch, reportFile, batch.options.report) : converted;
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

// The output written and closed: a failed write, a deleted output or a
// stop by a signal ends the run here with its status.
int finishOutput(const Batch& batch, const RunResult& result) {
  const Options& options = batch.options;
  outputStream.flush();
  bool deleted = !outputStream.stillNamed();
  outputStream.close();
  if (streamFailed(outputStream))
    return runFailed(batch, "write failed on", outputName(options), outputStream.errorText());
  if (deleted) return fileError("lost", outputName(options).c_str(), "it was deleted during the run");
  if (result.outOfMemory) {
    removeMadeEmpty(batch);
    return sayOutOfMemory(result.count + 1);
  }
  // Stopped by a signal: what was finished is written, and the status says why.
  if (int signalNumber = result.signal) {
    sayStopped(signalNumber, result.count);
    return 128 + signalNumber;
  }
  return goOn;
}

int convertOne(Batch& batch) {
  const Options& options = batch.options;
  int status;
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
  if ((status = finishOutput(batch, result)) != goOn) return status;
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

// One input of a list: a pipe's text is kept in a temporary file, to be
// read twice; its format is detected (or taken from --from) before the
// output is opened, so that a refused input leaves it as it was.
int prepareInput(Batch& batch, const char* name, bool against) {
  RunInput input{};
  input.name = isStandard(name) ? "standard input" : name;
  input.file = isStandard(name) ? "/dev/stdin" : name;
  input.against = against;
  std::string shown = nameInMessage(name, "standard input");
  if (isStandard(name) || fileKind(name) == FileKind::Other) {
    int error = 0;
    if (!copyToTemporaryFile(input.file, batch.temporary, sizeof batch.temporary, error))
      return fileError("cannot read", shown.c_str(), std::strerror(error));
    input.file = batch.temporary;
    if (!batch.options.quiet) sayReadOnce(shown.c_str());
  }
  openStream(inputStream, input.file, OpenMode::ReadExisting);
  if (streamFailed(inputStream)) return fileError("cannot read", shown.c_str(), inputStream.errorText());
  InputFormat asked = appSettings.inputFormat;
  input.format = asked;
  input.blankLineSeparated = appSettings.blankLineSeparated;
  if (asked != InputFormat::Detect) std::snprintf(input.database, sizeof input.database, "%s", inputFormatInfo(asked).name);
  if (asked == InputFormat::Detect && inputStream.peek() >= 0) {
    DetectedFormat detected = detectInput();
    appSettings.inputFormat = asked;
    if (detected.result != Detection::Readable) {
      sayRefused(shown.c_str(), detected);
      return nothingRecognised;
    }
    input.format = detected.format;
    input.blankLineSeparated = detected.blankLineSeparated;
    nameDetected(detected, input.database, sizeof input.database);
  }
  inputStream.close();
  batch.shownNames.push_back(shown);
  return push(batch.inputs, input) ? goOn : fileError("cannot read", shown.c_str(), std::strerror(ENOMEM));
}

void writeRemoval(void* context, const DedupeRemoval& removal, const RunInput& removed, const RunInput& kept) {
  writeDuplicateRow(static_cast<Batch*>(context)->duplicatesFile, removal, removed, kept);
}

int convertList(Batch& batch) {
  const Options& options = batch.options;
  int status;
  guessInputEncoding();
  for (int i = 0; i < options.againstCount; ++i)
    if ((status = prepareInput(batch, options.against[i], true)) != goOn) return status;
  // No names after -o, or the two-name form: the one input.
  bool named = options.listed && options.inputCount > 0;
  for (int i = 0; i < (named ? options.inputCount : 1); ++i)
    if ((status = prepareInput(batch, named ? options.inputs[i] : options.input, false)) != goOn) return status;
  if (int refused = openOutput(batch)) return refused;
  if (int refused = openReport(batch)) return refused;
  if (options.duplicates) {
    if (int refused = openSideFile(batch, options.duplicates, batch.duplicatesFile, batch.duplicatesCreated))
      return refused;
    writeDuplicatesHeader(batch.duplicatesFile);
  }
  if (options.counts)
    if (int refused = openSideFile(batch, options.counts, batch.countsFile, batch.countsCreated)) return refused;

  holdEndingSignals();
  RunRequest request{options.existing == Existing::Append && fileHasContent(outputFile(options)), options.bom};
  request.inputs = batch.inputs.data;
  request.inputCount = static_cast<int>(batch.inputs.count);
  request.dedupe = options.dedupe;
  request.sources = true;
  if (batch.duplicatesFile) {
    request.removal = writeRemoval;
    request.removalContext = &batch;
  }
  RunResult result = convertInput(request);
  if ((status = finishOutput(batch, result)) != goOn) return status;
  for (size_t i = 0; i < batch.inputs.count; ++i)
    if (batch.inputs.data[i].readFailed)
      return runFailed(batch, "read failed on", batch.shownNames[i],
                       result.readError[0] ? result.readError : "it could not be read to its end");
  if (batch.countsFile) writeCountsTable(batch.countsFile, batch.inputs.data, request.inputCount, result);
  if (int failed = closeReport(batch)) return failed;
  if (int failed = closeSideFile(batch, batch.duplicatesFile, options.duplicates)) return failed;
  if (int failed = closeSideFile(batch, batch.countsFile, options.counts)) return failed;
  int records = 0;
  for (size_t i = 0; i < batch.inputs.count; ++i) records += batch.inputs.data[i].count;
  if (records == 0 && result.hadInput) {
    const RunInput& first = batch.inputs.data[options.againstCount];
    sayNothingRecognised(batch.shownNames[options.againstCount].c_str(), inputFormatName(first.format));
    return nothingRecognised;
  }
  if (!options.quiet) sayEncoding(result);
  if (!options.quiet) sayCounts(batch.inputs.data, batch.shownNames.data(), request.inputCount, result, options.dedupe);
  if (result.dedupeShort) sayDedupeShort();
  sayCuts(result.cut, options.report ? reportName(options).c_str() : nullptr);
  return converted;
}
}  // namespace

int main(int argc, char** argv) {
  Batch batch;
  int status = parseArguments(argc, argv, batch.options);
  if (status != goOn) return status;
  if (!runsList(batch.options)) return convertOne(batch);
  status = convertList(batch);
  if (*batch.temporary) removeFile(batch.temporary);
  release(batch.inputs);
  return status;
}
