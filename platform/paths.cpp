/*
 * Splits and joins path names, asks the system about files, and copies an input to a temporary
 * file. splitPath and joinPath work on text alone, and the parts of one can go straight into the
 * other. programPath is the state shared here, empty until readProgramPath fills it.
 * copyToTemporaryFile opens both ends and leaves the transfer to copyDescriptor, which passes each
 * block to writeAll.
 */
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char programPath[pathSize];

namespace {
void copyPart(char* part, const char* from, size_t length) {
  std::memcpy(part, from, length);
  part[length] = '\0';
}
}  // namespace

void copyPath(char* target, size_t size, const char* text) {
  size_t length = std::strlen(text);
  if (length >= size) length = size - 1;
  copyPart(target, text, length);
}

void splitPath(const char* path, PathParts& parts) {
  size_t length = strnlen(path, pathSize - 1);
  size_t nameStart = 0;
  for (size_t i = 0; i < length; ++i)
    if (path[i] == '/') nameStart = i + 1;
  size_t extensionStart = length;
  // Starting at the name keeps a dot in a directory out of it: "a.d/b" has no extension,
  // "x/a.tar.gz" gives "a.tar" and ".gz", and ".rc" gives an empty name.
  for (size_t i = nameStart; i < length; ++i)
    if (path[i] == '.') extensionStart = i;
  copyPart(parts.directory, path, nameStart);
  copyPart(parts.name, path + nameStart, extensionStart - nameStart);
  copyPart(parts.extension, path + extensionStart, length - extensionStart);
}

bool joinPath(const PathParts& parts, char* result, int resultSize) {
  size_t directory = std::strlen(parts.directory);
  size_t name = std::strlen(parts.name);
  size_t extension = std::strlen(parts.extension);
  // The terminating zero needs a byte too: 10 characters fit in 11 bytes, not in 10. Checking
  // before the first memcpy is what leaves result untouched.
  if (resultSize <= 0 || directory + name + extension >= static_cast<size_t>(resultSize)) return false;
  std::memcpy(result, parts.directory, directory);
  std::memcpy(result + directory, parts.name, name);
  std::memcpy(result + directory + name, parts.extension, extension);
  result[directory + name + extension] = '\0';
  return true;
}

bool fileExists(const char* name) {
  struct stat info;
  return lstat(name, &info) == 0;
}

bool sameFile(const char* first, const char* second) {
  struct stat a;
  struct stat b;
  // An inode number is unique only within its device, so both must match; hard links count as the
  // same file.
  return stat(first, &a) == 0 && stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void readProgramPath() {
  // readlink adds no terminating zero, so one byte is kept back for it.
  ssize_t length = readlink("/proc/self/exe", programPath, sizeof programPath - 1);
  programPath[length > 0 ? length : 0] = '\0';
}

FileKind fileKind(const char* name) {
  struct stat info;
  if (stat(name, &info) != 0) return FileKind::Missing;
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
  if (S_ISDIR(info.st_mode)) return FileKind::Directory;
  return FileKind::Other;
}

bool fileHasContent(const char* name) {
  struct stat info;
  return stat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

bool removeEmptyFile(const char* name) {
  struct stat info;
  // lstat does not follow links, so a link to an empty file stays.
  return lstat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 && unlink(name) == 0;
}

namespace {
bool writeAll(int descriptor, const char* data, ssize_t length) {
  while (length > 0) {
    // write may take only part of the data, so the loop goes on from the first byte not yet
    // written.
    ssize_t wrote = write(descriptor, data, static_cast<size_t>(length));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    data += wrote;
    length -= wrote;
  }
  return true;
}

bool copyDescriptor(int from, int to) {
  char block[64 * 1024];
  for (;;) {
    ssize_t got = read(from, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the input and means success; a negative count is a read error.
    if (got <= 0) return got == 0;
    if (!writeAll(to, block, got)) return false;
  }
}
}  // namespace

bool copyToTemporaryFile(const char* name, char* copy, size_t size, int& errorCode) {
  const char* folder = std::getenv("TMPDIR");
  if (!folder || !*folder) folder = "/tmp";
  if (std::snprintf(copy, size, "%s/nuvoro-input-XXXXXX", folder) >= static_cast<int>(size)) {
    errorCode = ENAMETOOLONG;
    return false;
  }
  // mkstemp replaces the X's in copy with the name it created.
  int to = mkstemp(copy);
  if (to < 0) {
    errorCode = errno;
    return false;
  }
  int from = std::strcmp(name, "/dev/stdin") == 0 ? STDIN_FILENO : open(name, O_RDONLY | O_CLOEXEC);
  bool copied = from >= 0 && copyDescriptor(from, to);
  // errno is read before the calls to close and unlink, which could change it.
  errorCode = copied ? 0 : errno;
  if (from > STDIN_FILENO) close(from);
  // close comes first in the condition so that it runs after a failed copy too.
  copied = close(to) == 0 && copied;
  if (!copied) unlink(copy);
  return copied;
}

void removeFile(const char* name) { unlink(name); }
