#pragma once
// Looking for a file in the program's own directory.
#include "platform/paths.h"
#include "platform/text_stream.h"

// Rewrites name (size bytes: pathSize for a whole path) in place to
// the same base name and extension in the directory of programPath. A name
// that would not fit stays as it was.
void moveToProgramDir(char* name, int size = pathSize);
// Opens; when that fails, moves the name into the program's directory and
// opens once more, unless the user cancelled the wait for a FIFO. True when
// the last attempt succeeded.
bool openWithRetry(TextStream& stream, char* name, OpenMode mode);
