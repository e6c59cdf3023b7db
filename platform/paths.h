#pragma once
// Path rules of this system: no drive; the directory runs up to and
// including the last "/"; the extension starts at the last "." of the final
// component.

#include <cstddef>

constexpr int pathSize = 4096;

struct PathParts {
  char directory[pathSize];  // "" or ending in "/"
  char name[pathSize];       // base name without the extension
  char extension[pathSize];  // "" or starting with "."
};

// Copies a path (or a name) into target of size bytes, zero-terminated, cut
// when it does not fit.
void copyPath(char* target, size_t size, const char* text);

void splitPath(const char* path, PathParts& parts);
// Joins directory, name and extension into result of resultSize bytes.
// False, with result untouched, when the joined path does not fit.
bool joinPath(const PathParts& parts, char* result, int resultSize);

// A file (or anything else, a dangling link too) of that name exists.
bool fileExists(const char* name);
// Both names lead to the same existing file.
bool sameFile(const char* first, const char* second);

// The program's own path, read from /proc/self/exe at entry.
extern char programPath[pathSize];
// Sets programPath; leaves it empty when the link cannot be read.
void readProgramPath();

// What a name leads to, links followed.
enum class FileKind : unsigned char { Missing, Regular, Directory, Other };
FileKind fileKind(const char* name);
// A regular file, links followed, that holds at least one byte.
bool fileHasContent(const char* name);
// Removes name when it is an empty regular file; true when it was removed.
bool removeEmptyFile(const char* name);

// Copies what name delivers (standard input, a FIFO) to a new file in
// $TMPDIR (or /tmp), whose name goes to copy; for an input read twice. False
// when it cannot be made or written; errorCode then holds the reason.
bool copyToTemporaryFile(const char* name, char* copy, size_t size, int& errorCode);
// Removes a file this program made.
void removeFile(const char* name);
