#pragma once
// The writers: one reference from the record to outputStream.

// The writer of appSettings.outputFormat.
void writeReference();

void writeCommaDelimited();
void writeMedline();
// Writes scratchLine as one or more lines of at most 75 characters, the
// continuation lines indented; leaves scratchLine empty.
void wrapTaggedText();
