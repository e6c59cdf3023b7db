// nuvoro-convert: the conversion engine without a screen, for scripts and
// large files. Same readers, same writers, same bytes as the menus' "Go".
#include <cstdio>
#include <cstring>

#include "convert/app_settings.h"
#include "convert/readers.h"
#include "platform/text_stream.h"

namespace {
const char* const programName = "nuvoro-convert";

const char* const usageText =
    "Usage: nuvoro-convert --from {csv,brs,eric,medline,psyclit} --to {csv,medline} [--blank-lines]\n"
    "         [--in-author-sep S] [--in-keyword-sep S] [--out-author-sep S] [--out-keyword-sep S]\n"
    "         [--append | --replace] INPUT OUTPUT\n"
    "Converts a literature-database download; \"-\" is standard input or output.\n"
    "A separator is up to two characters, \"; \" when not given. An existing OUTPUT is\n"
    "only written with --append (after its content) or --replace.\n";

template <typename Format>
struct FormatName {
  const char* name;
  Format value;
};

const FormatName<InputFormat> inputFormats[] = {
    {"csv", InputFormat::CommaDelimited}, {"brs", InputFormat::BrsColleague}, {"eric", InputFormat::Eric},
    {"medline", InputFormat::Medline},    {"psyclit", InputFormat::PsycLit},
};
const FormatName<OutputFormat> outputFormats[] = {{"csv", OutputFormat::CommaDelimited},
                                                  {"medline", OutputFormat::Medline}};

enum class Existing { Refuse, Append, Replace };

struct Options {
  bool haveFrom = false;
  bool haveTo = false;
  Existing existing = Existing::Refuse;
  const char* input = nullptr;
  const char* output = nullptr;
};

int usageError(const char* message, const char* detail) {
  std::fprintf(stderr, "%s: %s%s (see %s --help)\n", programName, message, detail, programName);
  return 2;
}

template <typename Format, size_t N>
bool findFormat(const FormatName<Format> (&formats)[N], const char* name, Format& value) {
  for (const FormatName<Format>& format : formats)
    if (std::strcmp(format.name, name) == 0) {
      value = format.value;
      return true;
    }
  return false;
}

bool setSeparator(char* separator, const char* value) {
  if (std::strlen(value) >= static_cast<size_t>(separatorSize)) return false;
  std::strcpy(separator, value);
  return true;
}

// Returns -1 to go on, otherwise the exit status.
int parseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    char* separator = nullptr;
    if (std::strcmp(argument, "--help") == 0) {
      std::fputs(usageText, stdout);
      return 0;
    } else if (std::strcmp(argument, "--version") == 0) {
      std::puts("nuvoro-convert 1.0");
      return 0;
    } else if (std::strcmp(argument, "--blank-lines") == 0) {
      appSettings.blankLineSeparated = 1;
      continue;
    } else if (std::strcmp(argument, "--append") == 0 || std::strcmp(argument, "--replace") == 0) {
      if (options.existing != Existing::Refuse) return usageError("choose one of --append and --replace", "");
      options.existing = argument[2] == 'a' ? Existing::Append : Existing::Replace;
      continue;
    } else if (std::strcmp(argument, "--from") == 0 || std::strcmp(argument, "--to") == 0) {
      if (!value) return usageError("missing format after ", argument);
      bool from = argument[2] == 'f';
      bool known = from ? findFormat(inputFormats, value, appSettings.inputFormat)
                        : findFormat(outputFormats, value, appSettings.outputFormat);
      if (!known) return usageError("unknown format: ", value);
      (from ? options.haveFrom : options.haveTo) = true;
      ++i;
      continue;
    } else if (std::strcmp(argument, "--in-author-sep") == 0) {
      separator = appSettings.inAuthorSep;
    } else if (std::strcmp(argument, "--in-keyword-sep") == 0) {
      separator = appSettings.inKeywordSep;
    } else if (std::strcmp(argument, "--out-author-sep") == 0) {
      separator = appSettings.outAuthorSep;
    } else if (std::strcmp(argument, "--out-keyword-sep") == 0) {
      separator = appSettings.outKeywordSep;
    } else if (argument[0] == '-' && argument[1] == '-' && argument[2] != '\0') {
      return usageError("unknown option: ", argument);
    } else if (!options.input) {
      options.input = argument;
      continue;
    } else if (!options.output) {
      options.output = argument;
      continue;
    } else {
      return usageError("too many file names: ", argument);
    }
    if (!value) return usageError("missing separator after ", argument);
    if (!setSeparator(separator, value)) return usageError("a separator has at most two characters: ", value);
    ++i;
  }
  if (!options.haveFrom || !options.haveTo) return usageError("--from and --to are both needed", "");
  if (!options.input || !options.output) return usageError("INPUT and OUTPUT are both needed", "");
  return -1;
}

int fileError(const char* what, const char* name, const char* reason) {
  std::fprintf(stderr, "%s: %s %s: %s\n", programName, what, name, reason);
  return 1;
}

bool isStandard(const char* name) { return std::strcmp(name, "-") == 0; }

int openOutput(const Options& options) {
  if (isStandard(options.output)) {
    outputStream.openStandard(true);
    return 0;
  }
  if (!isStandard(options.input) && sameFile(options.input, options.output))
    return fileError("cannot write", options.output, "it is the input file");
  OpenMode mode = OpenMode::WriteExclusive;
  if (options.existing == Existing::Append) mode = OpenMode::WriteAppend;
  if (options.existing == Existing::Replace) mode = OpenMode::WriteCreateOrEmpty;
  openStream(outputStream, options.output, mode);
  if (streamGood(outputStream)) return 0;
  if (mode == OpenMode::WriteExclusive && fileExists(options.output))
    return fileError("cannot write", options.output, "file exists (use --append or --replace)");
  return fileError("cannot create", options.output, outputStream.errorText());
}
}  // namespace

int main(int argc, char** argv) {
  appSettings.outputFormat = OutputFormat::Medline;
  Options options;
  int status = parseArguments(argc, argv, options);
  if (status >= 0) return status;

  if (isStandard(options.input))
    inputStream.openStandard(false);
  else
    openStream(inputStream, options.input, OpenMode::ReadExisting);
  if (streamFailed(inputStream)) return fileError("cannot read", options.input, inputStream.errorText());
  if (int refused = openOutput(options)) return refused;

  int count = readInput();
  bool readFailed = (inputStream.state() & HardMark) != 0;
  outputStream.close();
  if (streamFailed(outputStream)) {
    const char* name = isStandard(options.output) ? "standard output" : options.output;
    return fileError("write failed on", name, outputStream.errorText());
  }
  if (readFailed) return fileError("read failed on", options.input, inputStream.errorText());
  std::fprintf(stderr, "%s: %d %s converted\n", programName, count, count == 1 ? "reference" : "references");
  return 0;
}
