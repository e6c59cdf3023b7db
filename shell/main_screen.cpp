/*
 * Paints the main menu screen at fixed rows and columns counted from 1, with colours from the
 * shared colors table and values from appSettings. A full redraw lays down the frame first,
 * because that step blanks the interior, then the panels on top of it and the clock last. The
 * small show functions can also be called alone after a setting changes, so they clean up the
 * cells that a shorter text would leave behind.
 */
#include "shell/main_screen.h"

#include <cstdio>
#include <cstring>

#include "settings/app_settings.h"
#include "formats/format_table.h"
#include "platform/sysinfo.h"
#include "ui/clock.h"
#include "ui/menu.h"
#include "ui/screen.h"

const char* const yesNoLabels[3] = {"No ", "Yes", ""};
const char inputFileLabel[] = "Input filename  \x10";
const char outputFileLabel[] = "Output filename \x10";

// The information panel runs from column 52 to column 79.
constexpr int infoWidth = 28;

namespace {
// A cell's attribute is background * 16 + foreground. It is worked out at each call, so a colour
// table refilled by initColorScheme takes effect at the next drawing.
int panelAttr() { return colors.cyan * 16 + colors.black; }
// The added 8 is the bright bit of the foreground: in the standard text palette brown is 6, and 6
// + 8 = 14 is yellow.
int yellowOnCyan() { return colors.cyan * 16 + colors.brown + 8; }
}  // namespace

void showFileNames() {
  putTextClipped(8, 20, appSettings.inputFileName, panelAttr(), 30);
  putTextClipped(11, 20, appSettings.outputFileName, panelAttr(), 30);
  // Under the first input, how many more the File menu added.
  putCharRun(10, 20, ' ', panelAttr(), 30);
  // The row was blanked first, so a count of 0 leaves it empty and "and 1 more input file" leaves
  // no tail of "and 10 more input files".
  if (int more = appSettings.addedInputCount) {
    char line[32];
    std::snprintf(line, sizeof line, "and %d more input %s", more, more == 1 ? "file" : "files");
    putText(10, 20, line, panelAttr());
  }
}

void showRunChoices() {
  // Blanks columns 52 to 79 and stops before the frame in column 80. With the option off the row
  // stays blank.
  putCharRun(10, 52, ' ', panelAttr(), infoWidth);
  if (appSettings.removeDuplicates) putText(10, 52, "Remove duplicates: Yes", panelAttr());
}

void showFormatNames() {
  // Blanked before writing, since a short name would not cover a longer one.
  putCharRun(9, 20, ' ', panelAttr(), 20);
  putCharRun(12, 20, ' ', panelAttr(), 20);
  putText(9, 20, inputFormatName(appSettings.inputFormat), panelAttr());
  // The enum value is the table index, so OutputFormat and outputFormatNames must keep the same
  // order.
  putText(12, 20, outputFormatNames[static_cast<int>(appSettings.outputFormat)], panelAttr());
}

void showClock() {
  // Room for 24 characters and the terminator; from column 55 that many end at column 78, inside
  // the frame.
  char clock[25];
  formatClock(clock);
  putText(24, 55, clock, panelAttr());
  menuNav = 1;
}

// The bounds stop short of the rule in row 16, the divider in column 50 and the bottom frame in
// row 25.
void clearCommandPanel() { scrollWindowUp(18, 3, 24, 49, 0, panelAttr()); }

void showCommandInstructions(const char* first, const char* second, int row) {
  clearCommandPanel();
  putText(row, 5, first, panelAttr());
  putText(row + 1, 7, second, panelAttr());
}

void formatMemoryLine(char* line, int size, const char* label, unsigned long kb, int width) {
  static const char* const units[] = {"kb", "MB", "GB", "TB"};
  // Each pass rewrites the line in the next larger unit until it fits. With "Total memory (RAM): "
  // (20 characters) and width 28, 16777216 kb needs 31 characters, while 16384 MB needs exactly 28
  // and is kept. The division drops any remainder, and the TB line stays even if it is too wide.
  // snprintf returns the full length even when it had to cut the text, so the comparison holds for
  // a small buffer too.
  for (int unit = 0; unit < 4; ++unit, kb /= 1024) {
    int length = std::snprintf(line, static_cast<size_t>(size), "%s%lu %s", label, kb, units[unit]);
    if (length <= width) return;
  }
}

namespace {
void drawFrameAndDividers() {
  scrollWindowUp(2, 2, 24, 79, 0, panelAttr());
  drawBox(1, 1, 25, 80, "d", "", colors.cyan);
  // Replaces the box's top edge with a blank bar for the title.
  putCharRun(1, 1, ' ', panelAttr(), 80);
  // A hex escape takes in any hex digits that follow it; "v" and "r" are none, so \xFA ends where
  // it should.
  putCentered(1, "Nu\xFAvo\xFAro Main Menu", yellowOnCyan());
  putCharRun(2, 2, ' ', colors.lightGray * 16 + colors.black, 78);
  scrollWindowUp(3, 2, 24, 79, 0, panelAttr());
  for (int row = 3; row <= 24; ++row) putCharRun(row, 50, 179, panelAttr(), 1);
  putCharRun(16, 2, 196, panelAttr(), 48);
  // Drawn after the vertical and horizontal lines, whose crossing it replaces with a junction open
  // to the left only.
  putCharRun(16, 50, 180, panelAttr(), 1);
}

void drawFilePanel() {
  putText(4, 18, " File Names ", yellowOnCyan());
  putText(8, 3, inputFileLabel, panelAttr());
  putText(9, 3, "Input file type \x10", panelAttr());
  putText(11, 3, outputFileLabel, panelAttr());
  putText(12, 3, "Output file type\x10", panelAttr());
  showFormatNames();
  showFileNames();
}

void drawInstructions() {
  putText(16, 18, " Instructions ", yellowOnCyan());
  putText(18, 3, "Press the first letter of the command you", panelAttr());
  putText(19, 5, "wish to invoke, or use the left & right", panelAttr());
  putText(20, 5, "arrow keys to highlight any command and", panelAttr());
  putText(21, 5, "press Enter to invoke.", panelAttr());
  putKeyHint(23, 8, keyNames[0], "=Help");
  putKeyHint(23, 22, keyNames[10], "=Exit Nuvoro");
}

void drawSystemInformation() {
  char line[96];
  putText(4, 56, "System Information", yellowOnCyan());
  putText(6, 52, "Error/Warning Beep:", panelAttr());
  putText(6, 72, yesNoLabels[appSettings.beepOn ? 1 : 0], panelAttr());
  putText(7, 52, "Color Mode:", panelAttr());
  // The setting is stored the other way round: monochrome on shows as color mode "No ".
  putText(7, 64, yesNoLabels[appSettings.monochrome ? 0 : 1], panelAttr());
  formatMemoryLine(line, sizeof line, "Total memory (RAM): ", totalMemoryKb(), infoWidth);
  putTextClipped(8, 52, line, panelAttr(), infoWidth);
  formatMemoryLine(line, sizeof line, "Memory available: ", availableMemoryKb(), infoWidth);
  putTextClipped(9, 52, line, panelAttr(), infoWidth);
  showRunChoices();
  putCharRun(16, 56, 196, panelAttr(), 19);
  putText(18, 59, "Nu\xFAvo\xFAro", yellowOnCyan());
  putText(18, 67, "(tm)", panelAttr());
  putText(20, 52, "Version " NUVORO_VERSION, panelAttr());
  putText(21, 52, "Downloads made ready to use", panelAttr());
  SystemVersion version = systemVersion();
  std::snprintf(line, sizeof line, "%s Version: %i.%i", version.name, version.major, version.minor);
  // 80 - 57 leaves 23 cells, columns 57 to 79, so a long system name cannot overwrite the frame.
  putTextClipped(23, 57, line, panelAttr(), 80 - 57);
}
}  // namespace

void drawMainScreen() {
  drawFrameAndDividers();
  drawFilePanel();
  drawInstructions();
  drawSystemInformation();
  showClock();
}
