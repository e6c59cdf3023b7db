#include "platform/program_dir.h"

#include <cstring>

#include "platform/paths.h"

void moveToProgramDir(char* name, int size) {
  static PathParts program;
  static PathParts file;
  splitPath(programPath, program);
  splitPath(name, file);
  if (program.directory[0] != '\0') std::strcpy(file.directory, program.directory);
  // A name cut to fit would lead to another file: it is kept as it was.
  joinPath(file, name, size);
}

bool openWithRetry(TextStream& stream, char* name, OpenMode mode) {
  openStream(stream, name, mode);
  if (streamGood(stream)) return true;
  if (stream.openCancelled()) return false;
  moveToProgramDir(name);
  openStream(stream, name, mode);
  return streamGood(stream);
}
