/* The yardstick: a plain C line copy, fgets and fputs through stdio. */
#include <stdio.h>

int main(void) {
  static char line[1001];
  while (fgets(line, sizeof line, stdin)) fputs(line, stdout);
  return ferror(stdout) ? 1 : 0;
}
