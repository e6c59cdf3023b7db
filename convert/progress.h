#pragma once
// The progress line of a conversion run and a number on the screen.

// Called after every reference written, with row 19 and column 2.
void showProgress(int row, int column, int count);
// The number in decimal at (row, column): a minus sign for negative values,
// no leading zeros or blanks.
void writeNumber(int row, int column, int number, int attr);
