#pragma once
// The file-problem dialogs (module KVTIO): what the user is asked when the input file is
// not where it was said to be, or the output file is already there.
#include "platform/text_stream.h"

// Shows message, the file name (edited in place under F4, fileNameSize bytes) and one
// row for each non-empty label of F1 to F10. Returns the function key chosen
// (1 to 9), or 0 when the dialog was left with Ctrl+C. A function key
// without a label does nothing, or beeps when its bit (1 << (n - 1) for Fn)
// is set in refusedKeys. Without memory for the screen copy it ends the
// program with a fatal message.
int fileNotFound(const char* message, char* fileName, const char* const labels[10], int refusedKeys = 0);

// Prepares stream for writing to fileName. A file that is not there yet is
// created with baseMode (the exclusive create, so nothing is ever replaced
// unasked); an existing one, or the input file itself, leads to the dialog.
// -1: no output, the run must not start; otherwise 0, 4, 5 or 6, and stream
// is what the run writes to.
int checkOutputFile(TextStream& stream, char* fileName, OpenMode baseMode);
// The last checkOutputFile opened its file beside the program because the
// name chosen could not be opened: fileName holds the path it went to.
bool outputMovedBesideProgram();
