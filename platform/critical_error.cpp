/*
 * Turns a failed system call into a critical-error report and passes such reports to an installed
 * handler. describeCriticalError first decides whether the failure counts at all, then fills in
 * either a device name or the mount point of the file's file system. raiseCriticalError hands a
 * report to the handler and returns its answer, or CriticalIgnore while none is installed.
 */
#include "platform/critical_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace {
CriticalErrorHandler installedHandler = nullptr;

// The file system a path lies on, by the longest mount point that leads to it.
void findMountPoint(const char* path, char* mountPoint, size_t size) {
  // Root is the answer on each early return below and when no longer mount point matches.
  copyPath(mountPoint, size, "/");
  char absolute[pathSize];
  if (path[0] == '/') {
    copyPath(absolute, sizeof absolute, path);
  } else {
    char cwd[pathSize];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    // A path too long to spell out lies, as far as we can tell, on the root.
    if (std::snprintf(absolute, sizeof absolute, "%s/%s", cwd, path) >= static_cast<int>(sizeof absolute))
      return;
  }
  FILE* mounts = std::fopen("/proc/self/mounts", "r");
  if (!mounts) return;
  char line[2 * pathSize];
  size_t best = 1;
  while (std::fgets(line, sizeof line, mounts)) {
    char point[pathSize];
    if (std::sscanf(line, "%*s %4095s", point) != 1) continue;
    size_t length = std::strlen(point);
    // The character after the match must end a component: "/mnt/usb" (8 characters) leads to
    // "/mnt/usb/a" but not to "/mnt/usb2/a", where absolute[8] is '2'.
    bool leads = std::strncmp(absolute, point, length) == 0 &&
                 (absolute[length] == '/' || absolute[length] == '\0');
    if (leads && length > best) {
      best = length;
      copyPath(mountPoint, size, point);
    }
  }
  std::fclose(mounts);
}
}  // namespace

bool describeCriticalError(int error, bool writing, int descriptor, const char* path, CriticalError& report) {
  report = CriticalError{};
  if (error == ENOSPC || error == EDQUOT) return false;  // a full disk is an ordinary failure
  struct stat info;
  // Tested before the switch, so on a character device a failed write counts as WriteFault
  // whatever the remaining errno values are.
  if (writing && descriptor >= 0 && fstat(descriptor, &info) == 0 && S_ISCHR(info.st_mode)) {
    report.errorCode = WriteFault;
    report.deviceError = true;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    size_t i = 0;
    // Stops at 8 characters to leave room for the terminator; "/dev/lp0" becomes "LP0".
    for (; name[i] && i + 1 < sizeof report.deviceName; ++i) {
      char c = name[i];
      report.deviceName[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    report.deviceName[i] = '\0';
    return true;
  }
  switch (error) {
    case EROFS: report.errorCode = WriteProtect; break;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: report.errorCode = DriveNotReady; break;
    case EIO: report.errorCode = writing ? WriteFault : ReadFault; break;
    default: return false;
  }
  findMountPoint(path, report.mountPoint, sizeof report.mountPoint);
  return true;
}

void installCriticalErrorHandler(CriticalErrorHandler handler) { installedHandler = handler; }

int raiseCriticalError(const CriticalError& error) {
  return installedHandler ? installedHandler(error) : CriticalIgnore;
}
