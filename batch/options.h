#pragma once
// nuvoro-convert's command line: the options as GNU tools take them, into
// the settings of the run and the batch converter's own choices.

extern const char* const programName;

// The exit statuses, as --help lists them.
constexpr int converted = 0;
constexpr int fileFailed = 1;
constexpr int usageFailed = 2;
constexpr int nothingRecognised = 3;
constexpr int goOn = -1;  // "no exit yet"

enum class Existing { Refuse, Append, Replace };

struct Options {
  bool haveFrom = false;
  bool haveTo = false;
  bool quiet = false;
  bool bom = false;
  Existing existing = Existing::Refuse;
  const char* input = nullptr;
  const char* output = nullptr;
  const char* report = nullptr;
};

// "-" stands for standard input or output.
bool isStandard(const char* name);

// Sets appSettings and options from the command line. Returns goOn, or the
// exit status (after --help, --version, or a usage error said on standard
// error).
int parseArguments(int argc, char** argv, Options& options);
