#pragma once
// The help viewer: one topic of Nuvoro.Hlp in a window over the left part of
// the screen, scrolled with the keys and the mouse. The help file is looked
// for in the current directory, then beside the program.

// Only the low 8 bits of the context are compared with a topic's number.
void showHelp(int helpContext);
// How far into a help file a topic is looked for: a larger file is not a
// help file of ours, and reading it whole would keep the screen waiting.
constexpr long helpFileLimit = 4L * 1024 * 1024;
// Finds the topic in the open help stream, shows it and runs the keys until
// Esc. Called by showHelp with its window drawn. False when the topic was
// not within the first helpFileLimit bytes of a file that goes on past them.
bool runHelpViewer(int helpContext);
// One topic line from column 4 of the row; "|" switches emphasis.
void drawHelpLine(const char* line, int row);
