#pragma once
// The specified writers: one reference from the record to outputStream.
void writeCommaDelimited();
void writeMedline();
