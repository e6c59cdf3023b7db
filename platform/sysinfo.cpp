/*
 * Memory sizes come from /proc/meminfo first, and from sysconf page counts when that gives 0; the
 * version is parsed out of uname's release text.
 */
#include "platform/sysinfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// A "Name:   12345 kB" line of /proc/meminfo, or 0 when it is not there.
unsigned long memInfoKb(const char* name) {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (file == nullptr) return 0;
  char line[128];
  size_t nameLength = std::strlen(name);
  unsigned long value = 0;
  while (std::fgets(line, sizeof line, file)) {
    // The colon must follow at once, so a longer name with the same start is passed over.
    if (std::strncmp(line, name, nameLength) == 0 && line[nameLength] == ':') {
      value = std::strtoul(line + nameLength + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(file);
  return value;
}

unsigned long pagesKb(int which) {
  long pages = sysconf(which);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages < 0 || pageSize < 0) return 0;
  // The page size is divided first, which keeps the product small: a 4096-byte page counts as 4
  // kB.
  return static_cast<unsigned long>(pages) * (static_cast<unsigned long>(pageSize) / 1024);
}
}  // namespace

unsigned long totalMemoryKb() {
  unsigned long kb = memInfoKb("MemTotal");
  return kb ? kb : pagesKb(_SC_PHYS_PAGES);
}

unsigned long availableMemoryKb() {
  unsigned long kb = memInfoKb("MemAvailable");
  return kb ? kb : pagesKb(_SC_AVPHYS_PAGES);
}

SystemVersion systemVersion() {
  SystemVersion version = {"", 0, 0};
  utsname names;
  if (uname(&names) != 0) return version;
  std::snprintf(version.name, sizeof version.name, "%s", names.sysname);
  char* rest = nullptr;
  version.major = static_cast<int>(std::strtol(names.release, &rest, 10));
  // rest stands at the first character after the major number; without a dot there, minor stays 0.
  if (*rest == '.') version.minor = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
  return version;
}
