// nuvoro: the interactive converter on a terminal.
#include <cstdio>

#include "platform/program.h"
#include "shell/entry.h"

int main(int argc, char** argv) {
  if (!platformStart()) {
    std::fputs("nuvoro: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  programEntry(argc, argv);
}
