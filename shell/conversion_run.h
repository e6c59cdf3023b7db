#pragma once
// The conversion run behind "Go": prepares the two files, hands the input to
// the reader of the input format and reports the count in the lower-left
// panel of the main screen.

// The run ends by redrawing the main screen through this hook, which the
// shell sets to drawMainScreen at start-up (convert/ does not call up into
// shell/ directly). While none is set the run leaves the screen as it is.
void setDrawMainScreenHook(void (*hook)());

// The menu-bar command "Go". Returns after the main screen has been redrawn.
void runConversion();
// -1 when the run must not start; otherwise checkOutputFile's result (0 or
// more), with outputStream open for writing.
int openConversionFiles();
