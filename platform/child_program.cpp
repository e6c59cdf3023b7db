#include "platform/child_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/backend.h"

extern char** environ;

// A shell with job control moves the terminal to a process group of its
// own; one that ends without giving it back would leave us in the
// background, stopped at our first write.
static void takeTerminalBack() {
  pid_t group = getpgrp();
  if (tcgetpgrp(STDIN_FILENO) < 0 || tcgetpgrp(STDIN_FILENO) == group) return;
  sigset_t stopSignal, old;
  sigemptyset(&stopSignal);
  sigaddset(&stopSignal, SIGTTOU);
  sigprocmask(SIG_BLOCK, &stopSignal, &old);
  tcsetpgrp(STDIN_FILENO, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

static ChildResult spawnAndWait(const char* program) {
  // Like system(): while the child has the terminal, Ctrl+C and Ctrl+\ are
  // meant for it. The child starts with both at their defaults.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInterrupt, oldQuit;
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  char* arguments[] = {const_cast<char*>(program), nullptr};
  pid_t child = 0;
  int error = posix_spawnp(&child, program, nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  if (error == 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    takeTerminalBack();
  }

  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  switch (error) {
    case 0:
      return ChildResult::Ran;
    case ENOENT:
    case ENOTDIR:
      return ChildResult::Missing;
    case ENOMEM:
    case EAGAIN:
      return ChildResult::NoMemory;
    default:
      return ChildResult::Failed;
  }
}

ChildResult runChildProgram(const char* program) {
  backendPresent(true);
  backendSuspend();
  // The command processor of old began with a line break, so its prompt
  // came up under whatever stood on the cursor's row.
  ssize_t written = write(STDOUT_FILENO, "\r\n", 2);
  (void)written;  // a terminal that takes no output shows no prompt either
  ChildResult result = spawnAndWait(program);
  backendResume();
  return result;
}

const char* commandProcessor() {
  const char* shell = std::getenv("SHELL");
  return shell && *shell ? shell : "/bin/sh";
}
