/* The floor: every byte of the file looked at once, by memchr for the
   line ends, in 1 MiB reads; nothing is copied or written. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(void) {
  static char buffer[1 << 20];
  unsigned long lines = 0;
  ssize_t got;
  while ((got = read(0, buffer, sizeof buffer)) > 0)
    for (const char* p = buffer; (p = memchr(p, '\n', (size_t)(buffer + got - p))); ++p) ++lines;
  printf("%lu\n", lines);
  return got < 0 ? 1 : 0;
}
