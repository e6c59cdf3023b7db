#pragma once
// The handler of the source line: journal, year, volume with issue, pages.

// Fills source (always), and year, volume and pages while they are empty;
// returns SourceCode.
int parseSource(char* line);
