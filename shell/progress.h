#pragma once
// The run's screens in the lower-left panel while it reads: the progress
// line, a number on the screen, and the stop question.

// Called after every reference written, with row 19 and column 2.
void showProgress(int row, int column, int count);
// The number in decimal at (row, column): a minus sign for negative values,
// no leading zeros or blanks.
void writeNumber(int row, int column, int number, int attr);
// The engine's hooks while "Go" runs: the count at row 19, column 2, and
// Esc (or the right button) confirmed with "Terminate input?" to stop.
void showRunProgress(int count);
bool askToStopRun();
