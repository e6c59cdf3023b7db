// nuvoro-convert: the conversion engine without a screen, for scripts and
// large files. Same readers, same writers, same bytes as the menus' "Go".
#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "convert/app_settings.h"
#include "convert/cut_report.h"
#include "convert/format_detect.h"
#include "convert/full/full_record.h"
#include "convert/readers.h"
#include "convert/record.h"
#include "platform/ending_signals.h"
#include "platform/paths.h"
#include "platform/quoted_name.h"
#include "platform/text_stream.h"

namespace {
const char* const programName = "nuvoro-convert";

// The exit statuses, as --help lists them.
constexpr int converted = 0;
constexpr int fileFailed = 1;
constexpr int usageFailed = 2;
constexpr int nothingRecognised = 3;
constexpr int goOn = -1;  // an option handler's "no exit yet"

enum class Existing { Refuse, Append, Replace };

struct Options {
  bool haveFrom = false;
  bool haveTo = false;
  bool quiet = false;
  Existing existing = Existing::Refuse;
  const char* input = nullptr;
  const char* output = nullptr;
  const char* report = nullptr;
};
Options options;

bool isStandard(const char* name) { return std::strcmp(name, "-") == 0; }

int tryHelp() {
  std::fprintf(stderr, "Try '%s --help' for more information.\n", programName);
  return usageFailed;
}

int usageError(const char* message, const char* detail) {
  std::fprintf(stderr, "%s: %s%s\n", programName, message, detail);
  return tryHelp();
}

template <typename Format>
struct FormatName {
  const char* name;
  Format value;
};

const FormatName<InputFormat> inputFormats[] = {
    {"csv", InputFormat::CommaDelimited}, {"brs", InputFormat::BrsColleague}, {"eric", InputFormat::Eric},
    {"medline", InputFormat::Medline},    {"psyclit", InputFormat::PsycLit},  {"auto", InputFormat::Detect},
};
const FormatName<OutputFormat> outputFormats[] = {
    {"csv", OutputFormat::CommaDelimited}, {"medline", OutputFormat::Medline}, {"ris", OutputFormat::Ris},
    {"bibtex", OutputFormat::Bibtex},      {"table", OutputFormat::Table},
};

bool sameWord(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

// A format is named by its short name or by the menus' name, in any case.
template <typename Format, size_t N>
bool findFormat(const FormatName<Format> (&formats)[N], const char* const menuNames[], const char* name,
                Format& value) {
  for (const FormatName<Format>& format : formats)
    if (sameWord(format.name, name) || sameWord(menuNames[static_cast<int>(format.value)], name)) {
      value = format.value;
      return true;
    }
  return false;
}

int setFrom(const char* value) {
  if (!findFormat(inputFormats, inputFormatNames, value, appSettings.inputFormat))
    return usageError("unknown input format: ", value);
  options.haveFrom = true;
  return goOn;
}

int setTo(const char* value) {
  if (!findFormat(outputFormats, outputFormatNames, value, appSettings.outputFormat))
    return usageError("unknown output format: ", value);
  options.haveTo = true;
  return goOn;
}

int setBlankLines(const char*) {
  appSettings.blankLineSeparated = 1;
  return goOn;
}

int setExisting(Existing existing) {
  if (options.existing != Existing::Refuse && options.existing != existing)
    return usageError("choose one of --append and --replace", "");
  options.existing = existing;
  return goOn;
}
int setAppend(const char*) { return setExisting(Existing::Append); }
int setReplace(const char*) { return setExisting(Existing::Replace); }

int setQuiet(const char*) {
  options.quiet = true;
  return goOn;
}

int setBom(const char*) {
  fullOutputBom = true;
  return goOn;
}

int setInputEncoding(const char* value) {
  // The stream takes an empty name for bytes as they are; here it is a slip.
  if (*value == '\0' || !inputStream.setInputEncoding(value))
    return usageError("unknown input encoding: ", value);
  return goOn;
}

int setReport(const char* value) {
  if (*value == '\0') return usageError("--report needs a file name", "");
  options.report = value;
  return goOn;
}

int setSeparator(char* separator, const char* value) {
  if (std::strlen(value) >= static_cast<size_t>(separatorSize))
    return usageError("a separator has at most two characters: ", value);
  std::strcpy(separator, value);
  return goOn;
}
int setInAuthorSep(const char* value) { return setSeparator(appSettings.inAuthorSep, value); }
int setInKeywordSep(const char* value) { return setSeparator(appSettings.inKeywordSep, value); }
int setOutAuthorSep(const char* value) { return setSeparator(appSettings.outAuthorSep, value); }
int setOutKeywordSep(const char* value) { return setSeparator(appSettings.outKeywordSep, value); }

int showHelp(const char*);
int showVersion(const char*);

// One row per option: getopt_long's table, the short options and --help are
// all made from these rows.
struct OptionRow {
  const char* name;
  char shortName;        // 0 when the option has only its long name
  const char* argument;  // the value's name in --help; null when it takes none
  int (*apply)(const char* value);
  const char* help;
};

const OptionRow optionRows[] = {
    {"from", 'f', "FORMAT", setFrom, "the input's format (see FORMATS)"},
    {"to", 't', "FORMAT", setTo, "the output's format (see FORMATS)"},
    {"blank-lines", 'b', nullptr, setBlankLines, "comma-delimited references are separated by blank lines"},
    {"in-author-sep", 0, "S", setInAuthorSep, "the input's author separator"},
    {"in-keyword-sep", 0, "S", setInKeywordSep, "the input's keyword separator"},
    {"out-author-sep", 0, "S", setOutAuthorSep, "the output's author separator"},
    {"out-keyword-sep", 0, "S", setOutKeywordSep, "the output's keyword separator"},
    {"input-encoding", 0, "E", setInputEncoding, "convert INPUT from E (utf-8, latin1, cp1252, cp437)"},
    {"report", 0, "FILE", setReport, "list in FILE each text cut to fit"},
    {"append", 'a', nullptr, setAppend, "write after the content of an existing OUTPUT"},
    {"replace", 'r', nullptr, setReplace, "empty an existing OUTPUT first"},
    {"bom", 0, nullptr, setBom, "write a UTF-8 byte-order mark first (ris, bibtex, table)"},
    {"quiet", 'q', nullptr, setQuiet, "leave out the lines that say what was done"},
    {"help", 'h', nullptr, showHelp, "show this help and exit"},
    {"version", 'V', nullptr, showVersion, "show the version and exit"},
};
constexpr int rowCount = static_cast<int>(std::size(optionRows));
// getopt_long returns this plus the row's index for an option without a short name.
constexpr int longOnly = 256;

int showHelp(const char*) {
  std::printf("Usage: %s [OPTION]... --from FORMAT --to FORMAT INPUT OUTPUT\n", programName);
  std::puts(
      "Converts a literature-database download; \"-\" is standard input or output.\n"
      "An existing regular OUTPUT is only written with --append or --replace;\n"
      "a device or FIFO is written as it is.\n");
  for (const OptionRow& row : optionRows) {
    char names[48];
    std::snprintf(names, sizeof names, "%c%c%s --%s%s%s", row.shortName ? '-' : ' ',
                  row.shortName ? row.shortName : ' ', row.shortName ? "," : " ", row.name,
                  row.argument ? "=" : "", row.argument ? row.argument : "");
    std::printf("  %-28s%s\n", names, row.help);
  }
  std::puts(
      "\nA separator is up to two characters, \"; \" when not given.\n"
      "\nFORMATS (any case; the menus' names are taken too)");
  InputFormat asInput;
  OutputFormat asOutput;
  for (const FormatName<InputFormat>& format : inputFormats)
    std::printf(
        "  %-8s %s%s\n", format.name, inputFormatNames[static_cast<int>(format.value)],
        findFormat(outputFormats, outputFormatNames, format.name, asOutput) ? " (input and output)" : "");
  for (const FormatName<OutputFormat>& format : outputFormats)
    if (!findFormat(inputFormats, inputFormatNames, format.name, asInput))
      std::printf("  %-8s %s (output only)\n", format.name,
                  outputFormatNames[static_cast<int>(format.value)]);
  std::puts(
      "\nEXIT STATUS\n"
      "  0  converted\n"
      "  1  a file could not be read or written\n"
      "  2  a usage error\n"
      "  3  nothing in a non-empty INPUT was recognised as its format, or --from auto\n"
      "     found no format that Nuvoro reads\n"
      "  128+n  stopped by signal n (SIGTERM, SIGINT, SIGHUP); OUTPUT holds the references\n"
      "         finished before it");
  return converted;
}

int showVersion(const char*) {
  std::printf(
      "%s (Nuvoro) %s\n"
      "Copyright (C) 2026 the Nuvoro developers\n"
      "License MIT: <https://opensource.org/licenses/MIT>\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      programName, NUVORO_VERSION);
  return converted;
}

// Returns goOn, or the exit status.
int parseArguments(int argc, char** argv) {
  option longOptions[rowCount + 1] = {};
  char shortOptions[2 * rowCount + 1] = "";
  int shortLength = 0;
  for (int i = 0; i < rowCount; ++i) {
    const OptionRow& row = optionRows[i];
    int hasValue = row.argument ? required_argument : no_argument;
    longOptions[i] = {row.name, hasValue, nullptr, row.shortName ? row.shortName : longOnly + i};
    if (!row.shortName) continue;
    shortOptions[shortLength++] = row.shortName;
    if (row.argument) shortOptions[shortLength++] = ':';
  }
  // getopt_long names the program by argv[0] in its messages.
  argv[0] = const_cast<char*>(programName);
  for (int value; (value = getopt_long(argc, argv, shortOptions, longOptions, nullptr)) != -1;) {
    if (value == '?') return tryHelp();  // getopt_long has said what is wrong
    int index = value >= longOnly ? value - longOnly : 0;
    while (value < longOnly && optionRows[index].shortName != value) ++index;
    int status = optionRows[index].apply(optarg);
    if (status != goOn) return status;
  }
  if (optind < argc) options.input = argv[optind++];
  if (optind < argc) options.output = argv[optind++];
  if (optind < argc) return usageError("too many file names: ", quotedName(argv[optind]).c_str());
  if (!options.haveFrom || !options.haveTo) return usageError("--from and --to are both needed", "");
  if (!options.output) return usageError("INPUT and OUTPUT are both needed", "");
  if (fullOutputBom && !fullRecordOutput())
    return usageError("--bom is for the ris, bibtex and table outputs", "");
  if (options.report && isStandard(options.report) && isStandard(options.output))
    return usageError("--report - and OUTPUT - would both go to standard output", "");
  return goOn;
}

int fileError(const char* what, const std::string& name, const char* reason) {
  std::fprintf(stderr, "%s: %s %s: %s\n", programName, what, name.c_str(), reason);
  return fileFailed;
}

// The names for messages, quoted so that no name can drive the terminal, and
// the names the system resolves to the file behind a standard stream.
std::string nameInMessage(const char* name, const char* standardStream) {
  return isStandard(name) ? standardStream : quotedName(name);
}
std::string inputName() { return nameInMessage(options.input, "standard input"); }
std::string outputName() { return nameInMessage(options.output, "standard output"); }
const char* inputFile() { return isStandard(options.input) ? "/dev/stdin" : options.input; }
const char* outputFile() { return isStandard(options.output) ? "/dev/stdout" : options.output; }

// How OUTPUT, and the report by the same rules, is opened: an existing file
// only with --append or --replace; nothing stored can be lost on a device
// or a FIFO, so it is written as it is.
enum class WriteRule { Exclusive, Append, Empty };
WriteRule writeRule(FileKind kind) {
  if (kind == FileKind::Other || options.existing == Existing::Append) return WriteRule::Append;
  return options.existing == Existing::Replace ? WriteRule::Empty : WriteRule::Exclusive;
}
const char* const existsHint = "file exists (use --append or --replace)";
const char* openFailure(FileKind kind) { return kind == FileKind::Missing ? "cannot create" : "cannot open"; }

// Set when this run made the output file: a failed run takes it away again
// while it is still empty.
bool outputCreated = false;

int openOutput() {
  FileKind kind = fileKind(outputFile());
  if (kind == FileKind::Directory) return fileError("cannot write", outputName(), "is a directory");
  // Writing into the file being read would destroy it (replace) or read
  // back its own output without end (append), whichever side is a standard
  // stream.
  if (kind == FileKind::Regular && sameFile(inputFile(), outputFile()))
    return fileError("cannot write", outputName(), "input file is output file");
  if (isStandard(options.output)) {
    outputStream.openStandard(true);
    return converted;
  }
  const OpenMode modes[] = {OpenMode::WriteExclusive, OpenMode::WriteAppend, OpenMode::WriteCreateOrEmpty};
  WriteRule rule = writeRule(kind);
  openStream(outputStream, options.output, modes[static_cast<int>(rule)]);
  if (streamGood(outputStream)) {
    outputCreated = kind == FileKind::Missing;
    return converted;
  }
  if (rule == WriteRule::Exclusive && fileExists(options.output))
    return fileError("cannot write", outputName(), existsHint);
  return fileError(openFailure(kind), outputName(), outputStream.errorText());
}

// --report FILE: "-" is standard output; each cut of the run is one line.
std::FILE* reportFile = nullptr;
bool reportCreated = false;
std::string reportName() { return nameInMessage(options.report, "standard output"); }

int runFailed(const char* what, const std::string& name, const char* reason) {
  if (outputCreated) removeEmptyFile(options.output);
  if (reportCreated) removeEmptyFile(options.report);
  return fileError(what, name, reason);
}

void writeCut(const CutEvent& event) {
  char line[160];
  describeCut(event, line, sizeof line);
  std::fprintf(reportFile, "%s\n", line);
}

// Opened by the rules of OUTPUT: an existing file only with --append or
// --replace, and never the input or the output itself. The full-record
// outputs cut nothing, so their report stays empty.
int openReport() {
  if (!options.report) return converted;
  if (isStandard(options.report)) {
    reportFile = stdout;
  } else {
    FileKind kind = fileKind(options.report);
    if (kind == FileKind::Directory) return runFailed("cannot write", reportName(), "is a directory");
    if (kind == FileKind::Regular &&
        (sameFile(inputFile(), options.report) || sameFile(outputFile(), options.report)))
      return runFailed("cannot write", reportName(), "the report would overwrite INPUT or OUTPUT");
    const char* const modes[] = {"wx", "a", "w"};
    reportFile = std::fopen(options.report, modes[static_cast<int>(writeRule(kind))]);
    if (!reportFile && errno == EEXIST) return runFailed("cannot write", reportName(), existsHint);
    if (!reportFile) return runFailed(openFailure(kind), reportName(), std::strerror(errno));
    reportCreated = kind == FileKind::Missing;
  }
  if (!fullRecordOutput()) setCutListener(writeCut);
  return converted;
}

int closeReport() {
  if (!reportFile) return converted;
  bool failed = std::ferror(reportFile) != 0;
  failed |= (reportFile == stdout ? std::fflush(reportFile) : std::fclose(reportFile)) != 0;
  reportFile = nullptr;
  return failed ? runFailed("write failed on", reportName(), std::strerror(errno)) : converted;
}

// After the count: a reference with text cut is never passed over in silence.
void sayCuts() {
  int cut = referencesWithCuts();
  if (cut == 0 || fullRecordOutput()) return;
  std::fprintf(stderr, "%s: %d %s text cut to fit (", programName, cut,
               cut == 1 ? "reference had" : "references had");
  if (options.report)
    std::fprintf(stderr, "listed in %s)\n", reportName().c_str());
  else
    std::fputs("--report FILE lists them)\n", stderr);
}

// With --from auto, before the output is opened: a refused INPUT leaves an
// existing OUTPUT as it was, even under --replace. An empty INPUT has
// nothing to detect and converts to nothing.
DetectedFormat detected = {Detection::Unknown, InputFormat::Detect, false, ""};
int detectInput() {
  if (inputStream.peek() < 0) return goOn;
  detected = useDetectedFormat();
  if (detected.result == Detection::Readable) return goOn;
  char reason[80];
  describeDetection(detected, reason, sizeof reason);
  std::fprintf(stderr, "%s: %s: %s%s\n", programName, inputName().c_str(), reason,
               detected.result == Detection::Unknown ? " (name its format with --from)" : "");
  return nothingRecognised;
}

// Said once the output is open, so that a refused output is the one message.
void sayDetected() {
  if (detected.result == Detection::Readable && !options.quiet)
    std::fprintf(stderr, "%s: input detected as %s%s\n", programName, detected.name,
                 detected.blankLineSeparated ? ", blank lines between references" : "");
}
}  // namespace

int main(int argc, char** argv) {
  int status = parseArguments(argc, argv);
  if (status != goOn) return status;

  if (isStandard(options.input))
    inputStream.openStandard(false);
  else
    openStream(inputStream, options.input, OpenMode::ReadExisting);
  if (streamFailed(inputStream)) return fileError("cannot read", inputName(), inputStream.errorText());
  if (appSettings.inputFormat == InputFormat::Detect && (status = detectInput()) != goOn) return status;
  if (int refused = openOutput()) return refused;
  if (int refused = openReport()) return refused;
  sayDetected();

  holdEndingSignals();
  // Appended references follow the header and byte-order mark already there.
  beginFullOutput(appSettings.outputFormat,
                  options.existing == Existing::Append && fileHasContent(outputFile()));
  bool hadInput = inputStream.peek() >= 0;
  int count = readInput();
  endFullOutput();
  bool readFailed = (inputStream.state() & HardMark) != 0;
  outputStream.flush();
  bool deleted = !outputStream.stillNamed();
  outputStream.close();
  if (streamFailed(outputStream)) return runFailed("write failed on", outputName(), outputStream.errorText());
  if (deleted) return fileError("lost", outputName(), "it was deleted during the run");
  // Stopped by a signal: what was finished is written, and the status says why.
  if (int signalNumber = heldEndingSignal()) {
    std::fprintf(stderr, "%s: stopped by signal %d after %d %s\n", programName, signalNumber, count,
                 count == 1 ? "reference" : "references");
    return 128 + signalNumber;
  }
  if (readFailed) return runFailed("read failed on", inputName(), inputStream.errorText());
  if (int failed = closeReport()) return failed;
  if (count == 0 && hadInput) {
    std::fprintf(stderr, "%s: nothing in %s was recognised as %s\n", programName, inputName().c_str(),
                 inputFormatNames[static_cast<int>(appSettings.inputFormat)]);
    return nothingRecognised;
  }
  if (!options.quiet)
    std::fprintf(stderr, "%s: %d %s converted\n", programName, count,
                 count == 1 ? "reference" : "references");
  sayCuts();
  return converted;
}
