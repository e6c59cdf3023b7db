#pragma once
// The two readers of a conversion run. Each reads the opened inputStream to
// its end, writes every reference to the opened outputStream in the output
// format, and returns the number of references written.

int readTaggedInput();
int readCommaDelimited();
