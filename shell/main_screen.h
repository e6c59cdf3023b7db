#pragma once
// The main screen: file panel, instructions, system information and clock
// under the menu bar.

// {"No ", "Yes", ""}: "No " overwrites "Yes" completely.
extern const char* const yesNoLabels[3];
// The File pull-down's labels, shown on the file panel too.
extern const char inputFileLabel[];
extern const char outputFileLabel[];

// Draws the whole screen; sets menuNav to 1 as its last step.
void drawMainScreen();
// The two file names, at most 30 characters each.
void showFileNames();
// Blanks and rewrites the two format names.
void showFormatNames();
// The time of this redraw at (24, 55); sets menuNav to 1.
void showClock();
// Rows 18 to 24, columns 3 to 49: where the format and option commands
// write their instructions.
void clearCommandPanel();
// The two instruction lines of a format or option command, at (19, 5) and
// (20, 7), or from a lower row on, after clearing the panel.
void showCommandInstructions(const char* first, const char* second, int row = 19);
// "<label>N kb", the figure in MB or GB when it would not fit in width.
void formatMemoryLine(char* line, int size, const char* label, unsigned long kb, int width);
