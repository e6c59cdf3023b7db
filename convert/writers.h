#pragma once
// The writers: one reference from the record to outputStream.

// The writer of appSettings.outputFormat.
void writeReference();

void writeCommaDelimited();
void writeMedline();
