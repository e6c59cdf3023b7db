/* A line copy through stdio with 1 MiB buffers: getline finds each line
   and copies it out of the buffer, fwrite puts it back. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
  static char in[1 << 20], out[1 << 20];
  setvbuf(stdin, in, _IOFBF, sizeof in);
  setvbuf(stdout, out, _IOFBF, sizeof out);
  char* line = NULL;
  size_t size = 0;
  ssize_t length;
  while ((length = getline(&line, &size, stdin)) > 0) fwrite(line, 1, (size_t)length, stdout);
  free(line);
  return ferror(stdout) || fflush(stdout) ? 1 : 0;
}
