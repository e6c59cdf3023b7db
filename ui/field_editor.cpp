#include "ui/field_editor.h"

#include <cstring>

#include "ui/help_hook.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/str_edit.h"

// Blank, Ctrl-P, then 33 to 126 in order; the file names take the same
// characters without Ctrl-P.
const char separatorChars[] =
    " \x10!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

const char fileNameChars[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

int insertMode = 1;

namespace {
// Fields of more than 78 characters show a window of 60 columns that
// scrolls so that the cursor always stands on the character at pos; shorter
// fields show the whole text and never scroll.
constexpr int longFieldLimit = 78;
constexpr int longFieldWindow = 60;

struct Field {
  int row;
  int column;  // of the field's first cell
  int width;   // visible columns
  int maxLen;
  char* text;
  int pos;
  int first;  // text index shown at the field's first column
  bool touched;
  int editAttr;
};

int textLength(const Field& f) { return static_cast<int>(std::strlen(f.text)); }

bool isWordChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The visible window from index first, then blanks to the field's end.
void drawWindow(const Field& f, int attr) {
  putCharRun(f.row, f.column, ' ', attr, f.width);
  int length = textLength(f);
  if (f.first < length) putTextClipped(f.row, f.column, f.text + f.first, attr, f.width);
}

// Puts the cursor on pos, scrolling a long field's window when pos has
// left it.
void placeCursor(Field& f) {
  int first = f.first;
  if (f.pos < first) first = f.pos;
  if (f.pos > first + f.width - 1) first = f.pos - f.width + 1;
  if (first != f.first) {
    f.first = first;
    drawWindow(f, f.editAttr);
  }
  setCursor(f.row, f.column + f.pos - f.first);
}

void typeChar(Field& f, char c) {
  if (!f.touched) {
    f.text[0] = '\0';
    f.first = 0;
    putCharRun(f.row, f.column, ' ', f.editAttr, f.width);
    f.touched = true;
  }
  if (insertMode) {
    if (textLength(f) >= f.maxLen - 1) f.text[f.maxLen - 1] = '\0';
    char piece[2] = {c, '\0'};
    strInsert(f.text, piece, f.pos);
    drawWindow(f, f.editAttr);
  } else {
    if (f.text[f.pos] == '\0') f.text[f.pos + 1] = '\0';
    f.text[f.pos] = c;
    putCharRun(f.row, f.column + f.pos - f.first, static_cast<uint8_t>(c), f.editAttr, 1);
  }
  if (f.pos < f.maxLen - 1) {
    ++f.pos;
  } else if (f.maxLen > 11) {
    beep(uiBeep);
  }
  placeCursor(f);
}

void backspace(Field& f) {
  if (f.pos == 0) {
    beep(uiBeep);
    return;
  }
  --f.pos;
  strDelete(f.text, f.pos, 1);
  placeCursor(f);
  drawWindow(f, f.editAttr);
}

void wordRight(Field& f) {
  int length = textLength(f);
  while (f.pos < length && f.pos < f.maxLen - 1 && isWordChar(f.text[f.pos])) ++f.pos;
  while (f.pos < length && f.pos < f.maxLen - 1 && !isWordChar(f.text[f.pos])) ++f.pos;
}

void wordLeft(Field& f) {
  if (f.pos > 0 && isWordChar(f.text[f.pos]) && !isWordChar(f.text[f.pos - 1])) --f.pos;
  while (f.pos > 0 && !isWordChar(f.text[f.pos])) --f.pos;
  while (f.pos > 0 && isWordChar(f.text[f.pos])) --f.pos;
  if (f.pos != 0) ++f.pos;
}

// An extended key that does not end the editing; false for one that does.
bool editKey(Field& f, int key, int helpContext) {
  int length = textLength(f);
  switch (key) {
    case KeyF1:
      if (helpContext != 0) openHelp(helpContext);
      break;
    case KeyHome: f.pos = 0; break;
    case KeyLeft:
      if (f.pos > 0) --f.pos;
      else beep(uiBeep);
      break;
    case KeyRight:
      if (f.pos < length && f.pos < f.maxLen - 1) ++f.pos;
      else if (length != 0 || f.pos >= f.maxLen - 1) beep(uiBeep);
      break;
    case KeyEnd: f.pos = length < f.maxLen - 1 ? length : f.maxLen - 1; break;
    case KeyIns: insertMode = !insertMode; break;
    case KeyDel:
      if (f.pos < length) {
        strDelete(f.text, f.pos, 1);
        drawWindow(f, f.editAttr);
      } else {
        beep(uiBeep);
      }
      break;
    case KeyCtrlLeft: wordLeft(f); break;
    case KeyCtrlRight: wordRight(f); break;
    case KeyCtrlEnd:
      f.text[f.pos] = '\0';
      drawWindow(f, f.editAttr);
      break;
    default: return false;
  }
  f.touched = true;
  placeCursor(f);
  return true;
}

bool allowedChar(const char* allowed, int key) {
  return key > 0 && key <= 255 && std::strchr(allowed, key) != nullptr;
}
}  // namespace

int editField(int row, int column, const char* prompt, char* text, int helpContext, const char* allowed,
              int promptAttr, int editAttr, int doneAttr, int maxLen) {
  putText(row, column, prompt, promptAttr);
  int promptLength = static_cast<int>(std::strlen(prompt));
  Field f = {row, promptLength ? column + promptLength + 1 : column,
             maxLen > longFieldLimit ? longFieldWindow : maxLen,
             maxLen, text, 0, 0, false, editAttr};
  drawWindow(f, editAttr);
  setCursor(f.row, f.column);

  int result;
  for (;;) {
    int key = getKey();
    if (key == KeyEnter || key == KeyTab) {
      result = KeyEnter;
      break;
    }
    if (key == KeyEsc) return KeyEsc;
    if (key == KeyBackspace) {
      backspace(f);
    } else if (key == 16 && allowedChar(allowed, key)) {
      // Ctrl-P: the next key is taken literally, an extended key as its
      // scan code.
      int literal = getKey();
      typeChar(f, static_cast<char>(literal < 0 ? -literal : literal));
    } else if (allowedChar(allowed, key)) {
      typeChar(f, static_cast<char>(key));
    } else if (key > 0) {
      beep(uiBeep);
    } else if (!editKey(f, key, helpContext)) {
      result = key;
      break;
    }
  }
  f.first = 0;
  drawWindow(f, doneAttr);
  return result;
}
