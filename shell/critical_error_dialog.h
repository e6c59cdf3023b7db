#pragma once
// The program's own answer to a failing disk or device operation: a dialog
// that says what went wrong and offers Continue, Try again or Exit.
#include "platform/critical_error.h"

// Installed on the critical-error seam at entry. Returns CriticalIgnore or
// CriticalRetry; after Exit it ends the program itself with the termination
// lines on the screen and the terminal handed back.
int criticalErrorHandler(const CriticalError& error);
// kind: 0 disk, 1 printer, 2 another device. Returns 0 continue, 1 try
// again, 2 exit (the caller ends the program).
int criticalErrorDialog(const char* message, int kind);
