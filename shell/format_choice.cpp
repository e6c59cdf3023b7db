#include "shell/format_choice.h"

#include <cstring>

#include "settings/app_settings.h"
#include "formats/format_table.h"
#include "shell/main_screen.h"
#include "ui/field_editor.h"
#include "ui/menu.h"
#include "ui/popup.h"
#include "ui/screen.h"

namespace {
// The format list opens under the pull-down's item; a negative result is no
// choice and keeps the current format.
int pickFormat(const char* const* names, const char* first, const char* second, int current) {
  // A list that reaches the instructions' first row would hide it: they
  // stand below the list's frame then.
  int count = 0;
  while (names[count][0] != '\0') ++count;
  int listBottom = cursorRow() + count + 2;
  showCommandInstructions(first, second, listBottom >= 19 ? listBottom + 1 : 19);
  int chosen = chooseOption(names);
  return chosen >= 0 ? chosen : current;
}

// One separator in a window of its own; Esc keeps the former value.
bool askSeparator(int top, int column, int width, const char* prompt, char* separator) {
  char edited[separatorSize];
  std::strcpy(edited, separator);
  uint8_t* saved = nullptr;
  if (!popUp(top, column, top + 2, column + width, &saved, 0)) return false;
  int result = editField(top + 1, column + 2, prompt, edited, 0, separatorChars,
                         colors.lightGray * 16 + colors.black, colors.lightGray * 16 + colors.brown + 8,
                         colors.lightGray * 16 + colors.brown + 8, separatorSize - 1);
  popUp(top, column, top + 2, column + width, &saved, -1);
  if (result != 27) std::strcpy(separator, edited);
  return true;
}

// After the list: the main screen shows the format, and a comma-delimited
// file gets its two separators asked beside the list's last position.
void finishFormatChoice(int format, char* authorSep, char* keywordSep) {
  showFormatNames();
  clearCommandPanel();
  menuNav = 1;
  if (format != 0) return;
  int row = cursorRow();
  int column = cursorColumn();
  if (!askSeparator(row + 1, column, 36, "Multiple authors separated by:", authorSep)) return;
  askSeparator(row + 3, column, 37, "Multiple keywords separated by:", keywordSep);
}
}  // namespace

void chooseInputFormat() {
  int format = pickFormat(inputFormatNames.data(), "Choose the format type that your Input", "file currently has.",
                          static_cast<int>(appSettings.inputFormat));
  appSettings.inputFormat = static_cast<InputFormat>(format);
  finishFormatChoice(format, appSettings.inAuthorSep, appSettings.inKeywordSep);
}

void chooseOutputFormat() {
  int format = pickFormat(outputFormatNames.data(), "Choose the format type that you want the",
                          "Output file to have.", static_cast<int>(appSettings.outputFormat));
  appSettings.outputFormat = static_cast<OutputFormat>(format);
  finishFormatChoice(format, appSettings.outAuthorSep, appSettings.outKeywordSep);
}
