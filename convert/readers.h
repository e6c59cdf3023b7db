#pragma once
// The readers of a conversion run. Each reads the opened inputStream to its
// end, writes every reference to the opened outputStream in the output
// format, and returns the number of references written.

// The reader of appSettings.inputFormat.
int readInput();

// The output is written from the full record (RIS, BibTeX, the table): the
// readers feed it only then.
bool fullRecordOutput();

int readTaggedInput();
int readCommaDelimited();
