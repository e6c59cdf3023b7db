/*
 * Shows a running count on the screen and lets the user stop a run.
 */
#include "shell/progress.h"

#include <charconv>

#include "ui/input.h"
#include "ui/popup.h"
#include "ui/screen.h"

void showProgress(int row, int column, int count) {
  // The label is drawn for the first count only; later calls rewrite just the number, which needs
  // no blanking while it grows.
  if (count < 2) putText(row, column + 3, "Number of references read:", colors.cyan * 16 + colors.black);
  writeNumber(row, column + 30, count, colors.cyan * 16 + colors.brown + 8);
}

void writeNumber(int row, int column, int number, int attr) {
  // Drawn after every reference of a run: no formatting machinery.
  char text[12];
  *std::to_chars(text, text + sizeof text - 1, number).ptr = '\0';
  // The buffer holds the longest int, the 11 characters of -2147483648, plus the terminator.
  putText(row, column, text, attr);
}

void showRunProgress(int count) { showProgress(19, 2, count); }

// The question is asked only after Esc, so other input does not interrupt the run.
bool askToStopRun() { return pollKeyOrClick() == KeyEsc && confirm("input") == 1; }
