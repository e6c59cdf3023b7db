#pragma once
// The Conversion type pull-down's commands: the input and output formats
// and, for comma-delimited files, the author and keyword separators.

void chooseInputFormat();
void chooseOutputFormat();
