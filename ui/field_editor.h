#pragma once
// The single-line field editor behind every typed entry.

// Every printable ASCII character, the blank included: on Linux only "/"
// and NUL are special, and downloads are saved as "pubmed-set (1).txt".
extern const char fileNameChars[];
// The blank, Ctrl-P and every printable character from 33 to 126.
extern const char separatorChars[];

// Insert (1) or overwrite (0); Ins flips it, and it lasts from one field to
// the next. On from start-up.
extern int insertMode;

// Edits text in place (room for maxLen + 1 bytes) after the prompt at
// (row, column). Returns 13 for Enter or Tab, 27 for Esc, -15 for Shift-Tab
// and minus the scan code of any other extended key it does not handle.
// The text keeps every change, Esc included. A helpContext of 0 makes F1
// show nothing.
int editField(int row, int column, const char* prompt, char* text, int helpContext, const char* allowed,
              int promptAttr, int editAttr, int doneAttr, int maxLen);
