/*
 * Turns the command line into Options, while formats, separators and the input encoding go
 * straight into the shared appSettings and inputStream. parseArguments walks the options in the
 * order getopt_long gives them and calls the handler from each one's row; a handler returns goOn
 * to continue, and another value ends the program with that status. File names are assigned after
 * the last option, and then come the checks that need several options at once. Options keeps
 * pointers into argv instead of copies, so argv has to outlive it.
 */
#include "batch/options.h"

#include <getopt.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/run.h"
#include "formats/format_table.h"
#include "platform/quoted_name.h"
#include "platform/text_stream.h"
#include "settings/app_settings.h"

const char* const programName = "nuvoro-convert";

// Compares the whole name, so "./-" is an ordinary file. name must not be null: callers test
// optional names such as the report first.
bool isStandard(const char* name) { return std::strcmp(name, "-") == 0; }

namespace {
int tryHelp() {
  std::fprintf(stderr, "Try '%s --help' for more information.\n", programName);
  return usageFailed;
}

// message and detail are joined without a space, so the message brings its own ": " at the end;
// detail is "" when there is nothing to add.
int usageError(const char* message, const char* detail) {
  std::fprintf(stderr, "%s: %s%s\n", programName, message, detail);
  return tryHelp();
}

bool sameWord(const char* a, const char* b) {
  // The casts are needed because tolower is undefined for a negative char, which a byte above 127
  // can be.
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  // The loop also ends where one word runs out: "med" against "medline" stops at the zero and the
  // 'l', which differ, so a prefix is no match.
  return *a == *b;
}

// A format is named by its short name or by the menus' name, in any case;
// auto is the input's Detect, and a PubMed download is MEDLINE.
bool findInput(const char* name, InputFormat& value) {
  // A match writes value and ends the search; an unknown name leaves it alone, so a failed --from
  // does not disturb appSettings.
  if (sameWord(name, "pubmed")) {
    value = InputFormat::Medline;
    return true;
  }
  for (const InputFormatInfo& format : inputFormatTable)
    if (sameWord(format.option, name) || sameWord(format.name, name) ||
        (format.label && sameWord(format.label, name))) {
      value = format.format;
      return true;
    }
  // The entry at inputFormatCount, just past the formats' own names, is the name of Detect, which
  // has no row in inputFormatTable.
  if (!sameWord(detectOption, name) && !sameWord(inputFormatNames[inputFormatCount], name)) return false;
  value = InputFormat::Detect;
  return true;
}

bool findOutput(const char* name, OutputFormat& value) {
  for (const OutputFormatInfo& format : outputFormatTable)
    if (sameWord(format.option, name) || sameWord(format.name, name)) {
      value = format.format;
      return true;
    }
  return false;
}

// haveFrom keeps parseArguments from putting Detect back over the chosen format. When --from is
// repeated, the last one counts.
int setFrom(Options& options, const char* value) {
  if (!findInput(value, appSettings.inputFormat))
    return usageError("unknown input format: ", value);
  options.haveFrom = true;
  return goOn;
}

int setTo(Options& options, const char* value) {
  if (!findOutput(value, appSettings.outputFormat))
    return usageError("unknown output format: ", value);
  options.haveTo = true;
  return goOn;
}

// In convertList an input of a named format takes this value; a detected one carries the
// detector's own answer.
int setBlankLines(Options&, const char*) {
  appSettings.blankLineSeparated = 1;
  return goOn;
}

// Repeating the same option is accepted; the other one after it is refused, whichever came first.
int setExisting(Options& options, Existing existing) {
  if (options.existing != Existing::Refuse && options.existing != existing)
    return usageError("choose one of --append and --replace", "");
  options.existing = existing;
  return goOn;
}
int setAppend(Options& options, const char*) { return setExisting(options, Existing::Append); }
int setReplace(Options& options, const char*) { return setExisting(options, Existing::Replace); }

int setQuiet(Options& options, const char*) {
  options.quiet = true;
  return goOn;
}

int setBom(Options& options, const char*) {
  options.bom = true;
  return goOn;
}

int setInputEncoding(Options&, const char* value) {
  // The stream takes an empty name for bytes as they are; here it is a slip.
  if (*value == '\0' || !inputStream.setInputEncoding(value))
    return usageError("unknown input encoding: ", value);
  return goOn;
}

int setReport(Options& options, const char* value) {
  if (*value == '\0') return usageError("--report needs a file name", "");
  options.report = value;
  return goOn;
}

int setSeparator(char* separator, const char* value) {
  // strlen must stay below separatorSize to leave a byte for the closing zero; this check is what
  // bounds the strcpy, and each array passed in needs separatorSize bytes. Bytes are counted, not
  // letters: an accented letter in UTF-8 already takes two.
  if (std::strlen(value) >= static_cast<size_t>(separatorSize))
    return usageError("a separator has at most two characters: ", value);
  std::strcpy(separator, value);
  return goOn;
}
int setInAuthorSep(Options&, const char* value) { return setSeparator(appSettings.inAuthorSep, value); }
int setInKeywordSep(Options&, const char* value) { return setSeparator(appSettings.inKeywordSep, value); }
int setOutAuthorSep(Options&, const char* value) { return setSeparator(appSettings.outAuthorSep, value); }
int setOutKeywordSep(Options&, const char* value) { return setSeparator(appSettings.outKeywordSep, value); }

// listed changes what the file names mean, and parseArguments looks at it after the last option,
// so -o may also come after some of the inputs.
int setOutput(Options& options, const char* value) {
  if (*value == '\0') return usageError("-o needs a file name", "");
  options.output = value;
  options.listed = true;
  return goOn;
}

int setDedupe(Options& options, const char*) {
  options.dedupe = true;
  return goOn;
}

// The option's name is the message here and the fixed text its detail, which gives "--counts needs
// a file name".
int setTable(const char*& table, const char* option, const char* value) {
  if (*value == '\0') return usageError(option, " needs a file name");
  table = value;
  return goOn;
}
int setDuplicates(Options& options, const char* value) { return setTable(options.duplicates, "--duplicates", value); }
int setCounts(Options& options, const char* value) { return setTable(options.counts, "--counts", value); }

int setAgainst(Options& options, const char* value) {
  if (*value == '\0') return usageError("--against needs a file name", "");
  // Each --against adds a file instead of replacing the one before; testing first keeps the store
  // below inside the array.
  if (options.againstCount == static_cast<int>(std::size(options.against)))
    return usageError("too many earlier sets: ", value);
  options.against[options.againstCount++] = value;
  return goOn;
}

// Declared ahead because optionRows points to both functions, while showHelp itself reads
// optionRows.
int showHelp(Options&, const char*);
int showVersion(Options&, const char*);

// One row per option: getopt_long's table, the short options and --help are
// all made from these rows.
struct OptionRow {
  const char* name;
  char shortName;        // 0 when the option has only its long name
  const char* argument;  // the value's name in --help; null when it takes none
  // value is getopt_long's optarg: null for an option that takes no argument, so those handlers
  // must not read it.
  int (*apply)(Options& options, const char* value);
  const char* help;
};

const OptionRow optionRows[] = {
    {"from", 'f', "FORMAT", setFrom, "the input's format (see FORMATS; auto when not given)"},
    {"to", 't', "FORMAT", setTo, "the output's format (see FORMATS)"},
    {"blank-lines", 'b', nullptr, setBlankLines, "comma-delimited references are separated by blank lines"},
    {"in-author-sep", 0, "S", setInAuthorSep, "the input's author separator"},
    {"in-keyword-sep", 0, "S", setInKeywordSep, "the input's keyword separator"},
    {"out-author-sep", 0, "S", setOutAuthorSep, "the output's author separator"},
    {"out-keyword-sep", 0, "S", setOutKeywordSep, "the output's keyword separator"},
    {"input-encoding", 0, "E", setInputEncoding, "convert INPUT from E (utf-8, latin1, cp1252, cp437)"},
    {"report", 0, "FILE", setReport, "list in FILE each text cut to fit"},
    {"output", 'o', "OUTPUT", setOutput, "write to OUTPUT; every file name is then an INPUT"},
    {"dedupe", 0, nullptr, setDedupe, "leave out duplicates within and across the inputs"},
    {"duplicates", 0, "FILE", setDuplicates, "list in FILE each record left out and the one kept"},
    {"against", 0, "FILE", setAgainst, "leave out what duplicates FILE, an earlier set"},
    {"counts", 0, "FILE", setCounts, "write the records of each input and the totals to FILE"},
    {"append", 'a', nullptr, setAppend, "write after the content of an existing OUTPUT"},
    {"replace", 'r', nullptr, setReplace, "empty an existing OUTPUT first"},
    {"bom", 0, nullptr, setBom, "write a UTF-8 byte-order mark first (ris, bibtex, table)"},
    {"quiet", 'q', nullptr, setQuiet, "print nothing on success (the report still lists cuts)"},
    {"help", 'h', nullptr, showHelp, "show this help and exit"},
    {"version", 'V', nullptr, showVersion, "show the version and exit"},
};
constexpr int rowCount = static_cast<int>(std::size(optionRows));
// getopt_long returns this plus the row's index for an option without a short name.
constexpr int longOnly = 256;

// Returns converted, not goOn, so parsing stops here and main exits without converting; options
// after --help are not looked at.
int showHelp(Options&, const char*) {
  std::printf("Usage: %s [OPTION]... --to FORMAT [INPUT [OUTPUT]]\n", programName);
  std::printf("  or:  %s [OPTION]... --to FORMAT -o OUTPUT [INPUT]...\n", programName);
  std::puts(
      "Converts a literature-database download (MEDLINE and PubMed .nbib, ERIC,\n"
      "PsycLit, BRS/Colleague, comma-delimited) into comma-delimited, MEDLINE,\n"
      "RIS, BibTeX or a spreadsheet table. Without --from the input's format is\n"
      "detected; without INPUT or OUTPUT, or as \"-\", standard input and output.\n"
      "An existing regular OUTPUT is only written with --append or --replace;\n"
      "a device or FIFO is written as it is.\n");
  for (const OptionRow& row : optionRows) {
    char names[48];
    // Both forms put four characters before the long name, "-f, " or four spaces, so the long
    // names line up: "-f, --from=FORMAT" has 17 characters and is padded to 28.
    std::snprintf(names, sizeof names, "%c%c%s --%s%s%s", row.shortName ? '-' : ' ',
                  row.shortName ? row.shortName : ' ', row.shortName ? "," : " ", row.name,
                  row.argument ? "=" : "", row.argument ? row.argument : "");
    std::printf("  %-28s%s\n", names, row.help);
  }
  std::puts(
      "\nA separator is up to two characters, \"; \" when not given. For ris, bibtex and\n"
      "table an input whose first 64 KiB are not UTF-8 is read as cp1252 unless\n"
      "--input-encoding names its encoding.\n"
      "\nFORMATS (any case; the menus' names are taken too)");
  // These just receive what the lookups below find; passing the appSettings fields would change
  // the chosen formats.
  InputFormat asInput;
  OutputFormat asOutput;
  for (const InputFormatInfo& format : inputFormatTable)
    std::printf("  %-11s %s%s\n", format.option, format.name,
                findOutput(format.option, asOutput) ? " (input and output)" : "");
  std::printf("  %-11s MEDLINE (a PubMed download, .nbib)\n", "pubmed");
  std::printf("  %-11s %s\n", detectOption, inputFormatNames[inputFormatCount]);
  // Formats that findInput knows were listed above, so the ones left here are output only.
  for (const OutputFormatInfo& format : outputFormatTable)
    if (!findInput(format.option, asInput)) std::printf("  %-11s %s (output only)\n", format.option, format.name);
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

int showVersion(Options&, const char*) {
  std::printf(
      "%s (Nuvoro) %s\n"
      "Copyright (C) 2026 the Nuvoro developers\n"
      "License MIT: <https://opensource.org/licenses/MIT>\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      programName, NUVORO_VERSION);
  return converted;
}

}  // namespace

int parseArguments(int argc, char** argv, Options& options) {
  // The extra row stays all zero: it marks the end of the table for getopt_long.
  option longOptions[rowCount + 1] = {};
  // A row adds at most two characters, its letter and a ':' when it takes a value, and one more
  // byte holds the closing zero. The first three rows give "f:t:b".
  char shortOptions[2 * rowCount + 1] = "";
  int shortLength = 0;
  for (int i = 0; i < rowCount; ++i) {
    const OptionRow& row = optionRows[i];
    int hasValue = row.argument ? required_argument : no_argument;
    // Letters lie below 256, so the two kinds of value cannot collide: in-author-sep, row 3, is
    // returned as 259.
    longOptions[i] = {row.name, hasValue, nullptr, row.shortName ? row.shortName : longOnly + i};
    // Without this a zero would be stored as a letter and cut the string short.
    if (!row.shortName) continue;
    shortOptions[shortLength++] = row.shortName;
    if (row.argument) shortOptions[shortLength++] = ':';
  }
  // getopt_long names the program by argv[0] in its messages.
  argv[0] = const_cast<char*>(programName);
  for (int value; (value = getopt_long(argc, argv, shortOptions, longOptions, nullptr)) != -1;) {
    if (value == '?') return tryHelp();  // getopt_long has said what is wrong
    // 259 leads straight to row 3, while 'o' starts at row 0 and is searched for by its letter.
    // The search ends because getopt_long returns no letters but those of the rows, and '?' has
    // been dealt with.
    int index = value >= longOnly ? value - longOnly : 0;
    while (value < longOnly && optionRows[index].shortName != value) ++index;
    int status = optionRows[index].apply(options, optarg);
    if (status != goOn) return status;
  }
  if (options.listed) {
    // -o OUTPUT: every file name is an input, standard input when none is.
    options.inputs = argv + optind;
    options.inputCount = argc - optind;
    options.input = options.inputCount > 0 ? options.inputs[0] : "-";
    // Marks every name as used, so the test for too many file names below stays quiet.
    optind = argc;
  } else {
    // A filter: standard input and output where no file is named, the
    // input's format detected where none is.
    options.input = optind < argc ? argv[optind++] : "-";
    options.output = optind < argc ? argv[optind++] : "-";
  }
  if (optind < argc) return usageError("too many file names: ", quotedName(argv[optind]).c_str());
  if (!options.haveTo) return usageError("--to is needed", "");
  // Replaces whatever input format the settings held before.
  if (!options.haveFrom) appSettings.inputFormat = InputFormat::Detect;
  // Tested after the loop because --bom may stand before --to on the command line.
  if (options.bom && !fullRecordOutput())
    return usageError("--bom is for the ris, bibtex and table outputs", "");
  // Sharing the stream would put the lines about cuts among the converted references.
  if (options.report && isStandard(options.report) && isStandard(options.output))
    return usageError("--report - and OUTPUT - would both go to standard output", "");
  int standardInputs = !options.listed && isStandard(options.input);
  for (int i = 0; i < options.inputCount; ++i) standardInputs += isStandard(options.inputs[i]);
  for (int i = 0; i < options.againstCount; ++i) standardInputs += isStandard(options.against[i]);
  if (standardInputs > 1) return usageError("standard input can be read only once", "");
  const char* tables[] = {options.duplicates, options.counts};
  for (const char* table : tables)
    if (table && isStandard(table) && (isStandard(options.output) || (options.report && isStandard(options.report))))
      return usageError("two of the files would go to standard output", "");
  // main goes on to convert on this value alone, and runsList then picks convertOne or
  // convertList.
  return goOn;
}

