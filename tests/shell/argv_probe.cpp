// Stands in for a command processor in the shell tests: writes its argument
// count and argument 0 to the file named by NUVORO_PROBE_LOG. With
// NUVORO_PROBE_INTERRUPT set it then sends Ctrl+C's signal to the program
// that started it and to itself, as a terminal would to its foreground
// group, and notes when it outlived it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* log = std::getenv("NUVORO_PROBE_LOG");
  if (log == nullptr) return 1;
  std::FILE* file = std::fopen(log, "w");
  if (file == nullptr) return 1;
  std::fprintf(file, "%d %s\n", argc, argc > 0 ? argv[0] : "(none)");
  std::fflush(file);
  if (std::getenv("NUVORO_PROBE_INTERRUPT")) {
    kill(getppid(), SIGINT);
    raise(SIGINT);
    std::fputs("interrupt ignored\n", file);
  }
  std::fclose(file);
  return 0;
}
