/*
 * Draws the label while the count is below 2; later calls rewrite only the number beside it.
 */
#include "convert/progress.h"

#include <cstdio>

#include "ui/screen.h"

void showProgress(int row, int column, int count) {
  if (count < 2) putText(row, column + 3, "Number of references read:", colors.cyan * 16 + colors.black);
  writeNumber(row, column + 30, count, colors.cyan * 16 + colors.brown + 8);
}

void writeNumber(int row, int column, int number, int attr) {
  // Fits the longest 32-bit value, -2147483648: 11 characters plus the ending zero.
  char text[12];
  std::snprintf(text, sizeof text, "%d", number);
  putText(row, column, text, attr);
}
