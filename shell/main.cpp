// nuvoro: the interactive converter on a terminal.
#include <cstdio>
#include <cstring>

#include "platform/program.h"
#include "shell/entry.h"

namespace {
// The text sticks to plain ASCII, and each line ends with its own newline because fputs adds none.
const char usageText[] =
    "Usage: nuvoro [/A] [/G]\n"
    "Converts literature-database downloads (MEDLINE and PubMed .nbib, ERIC,\n"
    "PsycLit, BRS/Colleague tagged text, ten-field comma-delimited, or detected\n"
    "automatically) into RIS, BibTeX, a spreadsheet table, comma-delimited lines or\n"
    "MEDLINE-tagged files, on a full-screen 80 x 25 text screen driven by menus, keys\n"
    "and the mouse.\n"
    "\n"
    "  /A, /G     start in monochrome (so does a non-empty NO_COLOR)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Any other argument is reported and ignored. For scripts, use nuvoro-convert.\n";

const char versionText[] = "nuvoro (Nuvoro) " NUVORO_VERSION
                           "\n"
                           "Copyright (C) 2026 the Nuvoro developers\n"
                           "License MIT\n";

// --help and --version answer without taking the terminal. True when one
// was given; status is then the exit status.
bool answeredInfoOption(int argc, char** argv, int& status) {
  // The first of the two options found wins: "nuvoro /A --version --help" prints the version and
  // leaves the rest unread.
  for (int i = 1; i < argc; ++i) {
    const char* text = std::strcmp(argv[i], "--help") == 0      ? usageText
                       : std::strcmp(argv[i], "--version") == 0 ? versionText
                                                                : nullptr;
    if (!text) continue;
    std::fputs(text, stdout);
    // stdout is buffered, so a full disk or closed pipe may only show at the flush; that gives
    // status 1 instead of 0.
    status = std::fflush(stdout) == 0 ? 0 : 1;
    return true;
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  // Asked before platformStart, so both options also work with output sent to a file or pipe.
  if (int status = 0; answeredInfoOption(argc, argv, status)) return status;
  // Status 2 tells a start without a terminal apart from the write failure's 1.
  if (!platformStart()) {
    std::fputs("nuvoro: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  // If programEntry returns, the end of main gives status 0.
  programEntry(argc, argv);
}
