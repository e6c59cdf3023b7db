/* measure INPUT COMMAND [ARGUMENT...]: runs the command with INPUT as its
   standard input and its output to /dev/null; prints its wall time, its
   processor time (user and system) in seconds and its peak resident
   memory in KB, that of the largest process when it runs a pipe. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: measure INPUT COMMAND [ARGUMENT...]\n");
    return 2;
  }
  struct timespec began, ended;
  clock_gettime(CLOCK_MONOTONIC, &began);
  pid_t child = fork();
  if (child == 0) {
    int in = open(argv[1], O_RDONLY), out = open("/dev/null", O_WRONLY), quiet = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || quiet < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(quiet, 2);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (child < 0 || wait4(child, &status, 0, &usage) < 0) return 1;
  clock_gettime(CLOCK_MONOTONIC, &ended);
  double wall = (double)(ended.tv_sec - began.tv_sec) + (double)(ended.tv_nsec - began.tv_nsec) / 1e9;
  printf("%.4f %.4f %ld\n", wall, seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
