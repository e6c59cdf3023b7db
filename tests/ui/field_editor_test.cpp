/*
 * Feeds scripted keys to editField and checks what comes back: the ending key, the edited text,
 * the bells, the cursor and the cells on the screen. The keys are queued in the headless platform
 * before the call, because editField returns only once it reads a key that ends the editing. A
 * snapshot queued between two keys lands in frames as the screen stood at that point. insertMode
 * is a global that survives from one field to the next, so the fixture and the key table both set
 * it back. Two plain tests at the end cover the string helpers and the character sets.
 */
#include "ui/field_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/ui_fixture.h"
#include "ui/help_hook.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/str_edit.h"

namespace {
// The hook receives nothing but the context number, so its log has to live at namespace scope, and
// SetUp has to empty it for each test.
std::vector<int> helpAsked;
void recordHelp(int context) { helpAsked.push_back(context); }

// Gives each test insert mode switched on, an empty help log and recordHelp as the help hook, on
// top of what UiTest prepares.
class FieldEditor : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    insertMode = 1;
    helpAsked.clear();
    setShowHelpHook(recordHelp);
  }
  void TearDown() override {
    // Takes the hook out again, so that F1 in a later test does not end up in this file's log.
    setShowHelpHook(nullptr);
    insertMode = 1;
  }
};

// A control key arrives as its letter's code less 64: 'P' is 80, which gives 16.
constexpr int ctrlP = 16;
// One character short of the 77 the name fields hold, so End puts the cursor on the last position,
// offset 76, with room for a single character. The table keeps a pointer into this string, so it
// must outlive the cases.
const std::string filled76(76, 'x');

// The file-name fields of the main screen: the prompt "Name:" at (5, 3),
// so the field starts at column 9; the separator fields have no prompt and
// start at column 3.
struct Case {
  const char* what;
  // Copied into a buffer of 100 bytes, so it may have at most 99 characters.
  const char* start;
  // The number of characters the field holds. The cursor offset therefore stops at maxLen - 1,
  // even when the text is full.
  int maxLen;
  bool separator;
  std::vector<int> keys;
  std::string text;
  // The key that ended the editing: 13 for Enter and also for Tab, 27 for Esc, and the key's own
  // code for Shift-Tab, F2, Up and Down.
  int result;
  int bells;
  int cursorOffset;  // where the cursor stood when the editing ended
};

// The first key decides the fate of the old text. A character typed at once replaces it, while a
// moving key such as End or Left keeps it, even when Left can only beep. Backspace at the start
// beeps but does not count as touching, so the 'a' after it still replaces "refs.txt".
TEST_F(FieldEditor, KeyTable) {
  // Two rows traced. "one two": End gives offset 7, two Lefts give 5, on the 'w', Ctrl-Left goes
  // to 4, and '_' makes "one _two" with the cursor on 5. The 76 x's: 'a' fills offset 76 and
  // rings, then 'b' replaces it and rings again, hence two bells. In the separator field of two
  // characters the same replacement is silent.
  const Case cases[] = {
      {"the first character replaces the text", "refs.txt", 77, false, {'a', KeyEnter}, "a", 13, 0, 1},
      {"End keeps it and inserts", "refs.txt", 77, false, {KeyEnd, 'a', KeyEnter}, "refs.txta", 13, 0, 9},
      {"Home then type inserts in front", "refs.txt", 77, false, {KeyEnd, KeyHome, 'z', KeyTab}, "zrefs.txt", 13, 0, 1},
      // A typed e acute arrives as its code page 437 code 130; a name holds ASCII only.
      {"a character beyond ASCII beeps and is not taken", "refs.txt", 77, false, {130, 0xE9, 'a', KeyEnter}, "a", 13,
       2, 1},
      {"the path separator is a file-name character", "", 77, false, {'d', '/', 'f', KeyEnter}, "d/f", 13, 0, 3},
      {"so are the blank and every other printable character", "", 77, false,
       {'a', ' ', '(', '1', ')', '*', '?', '"', ';', KeyEnter}, "a (1)*?\";", 13, 0, 9},
      {"typing on the last position beeps", filled76.c_str(), 77, false, {KeyEnd, 'a', KeyEnter},
       filled76 + "a", 13, 1, 76},
      {"and keeps replacing the last character", filled76.c_str(), 77, false, {KeyEnd, 'a', 'b', KeyEnter},
       filled76 + "b", 13, 2, 76},
      {"separator: one character", "; ", 2, true, {'-', KeyEnter}, "-", 13, 0, 1},
      {"separator: the second stays on the last column", "; ", 2, true, {'-', '+', KeyEnter}, "-+", 13, 0, 1},
      {"separator: a third replaces the second", "; ", 2, true, {'-', '+', 'x', KeyEnter}, "-x", 13, 0, 1},
      {"Backspace at the start beeps and keeps the text untouched", "refs.txt", 77, false,
       {KeyBackspace, 'a', KeyEnter}, "a", 13, 1, 1},
      {"Left at the start beeps and touches", "refs.txt", 77, false, {KeyLeft, 'a', KeyEnter}, "arefs.txt", 13, 1, 1},
      {"Backspace deletes before the cursor", "refs.txt", 77, false, {KeyEnd, KeyBackspace, KeyBackspace, KeyEnter},
       "refs.t", 13, 0, 6},
      {"Right moves over the text", "abc", 77, false, {KeyRight, KeyRight, 'X', KeyEnter}, "abXc", 13, 0, 3},
      {"Right at the end beeps", "ab", 77, false, {KeyEnd, KeyRight, KeyEnter}, "ab", 13, 1, 2},
      {"Right in an empty text is quiet", "", 77, false, {KeyRight, KeyEnter}, "", 13, 0, 0},
      {"Right at the last position beeps", "; ", 2, true, {KeyRight, KeyRight, KeyEnter}, "; ", 13, 1, 1},
      {"End stops on the last position", "ab", 2, true, {KeyEnd, KeyEnter}, "ab", 13, 0, 1},
      {"Del deletes under the cursor", "abc", 77, false, {KeyRight, KeyDel, KeyEnter}, "ac", 13, 0, 1},
      {"Del at the end beeps", "abc", 77, false, {KeyEnd, KeyDel, KeyEnter}, "abc", 13, 1, 3},
      {"Ctrl-End cuts at the cursor", "abcdef", 77, false, {KeyRight, KeyRight, KeyCtrlEnd, KeyEnter}, "ab", 13, 0, 2},
      {"Ins switches to overwrite", "abc", 77, false, {KeyIns, KeyRight, 'X', KeyEnter}, "aXc", 13, 0, 2},
      {"overwrite at the end grows the text", "ab", 77, false, {KeyIns, KeyEnd, 'c', KeyEnter}, "abc", 13, 0, 3},
      {"Ctrl-Left from inside a word", "one two", 77, false,
       {KeyEnd, KeyLeft, KeyLeft, KeyCtrlLeft, '_', KeyEnter}, "one _two", 13, 0, 5},
      {"Ctrl-Left twice reaches the start", "one two", 77, false,
       {KeyEnd, KeyLeft, KeyLeft, KeyCtrlLeft, KeyCtrlLeft, '_', KeyEnter}, "_one two", 13, 0, 1},
      {"Ctrl-Right to the next word", "one two", 77, false, {KeyCtrlRight, '_', KeyEnter}, "one _two", 13, 0, 5},
      {"Ctrl-Right to the end", "one two", 77, false, {KeyCtrlRight, KeyCtrlRight, '_', KeyEnter},
       "one two_", 13, 0, 8},
      {"Ctrl-Right stops on the last position", "ab cd", 5, false, {KeyCtrlRight, KeyCtrlRight, KeyEnter},
       "ab cd", 13, 0, 4},
      {"Ctrl-P takes a character outside the set", "; ", 2, true, {ctrlP, 0xC8, KeyEnter}, "\xC8", 13, 0, 1},
      {"Ctrl-P takes an extended key as its scan code", "; ", 2, true, {ctrlP, KeyF1, KeyEnter}, ";", 13, 0, 1},
      {"Ctrl-P outside the set is refused", "ab", 77, false, {ctrlP, 'c', KeyEnter}, "c", 13, 1, 1},
      {"Esc keeps the edited text", "refs.txt", 77, false, {KeyEnd, 'x', KeyEsc}, "refs.txtx", 27, 0, 9},
      {"Shift-Tab", "ab", 77, false, {KeyShiftTab}, "ab", KeyShiftTab, 0, 0},
      {"F2", "ab", 77, false, {KeyEnd, KeyF2}, "ab", KeyF2, 0, 2},
      {"Up", "ab", 77, false, {KeyUp}, "ab", KeyUp, 0, 0},
      {"Down", "ab", 77, false, {KeyDown}, "ab", KeyDown, 0, 0},
      {"F1 without a help context does nothing but touches", "ab", 77, false, {KeyF1, 'c', KeyEnter},
       "cab", 13, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so each case has to start afresh here. The Ins cases
    // leave insertMode at 0, which would turn the inserts of the cases after them into overwrites.
    headlessReset();
    insertMode = 1;
    char text[100];
    std::strcpy(text, c.start);
    for (int key : c.keys) headlessKey(key);
    // With the prompt, the field starts after the five characters of "Name:" and one free cell: 3
    // + 5 + 1 = 9. An empty prompt takes no room at all.
    int column = c.separator ? 3 : 9;
    int bellsBefore = headlessBellCount();
    // The 0 after the text is the help context, meaning none. The three attributes are for the
    // prompt, for the field while it is edited and for the field afterwards.
    int result = c.separator ? editField(5, 3, "", text, 0, separatorChars, 0x70, 0x7E, 0x7E, c.maxLen)
                             : editField(5, 3, "Name:", text, 0, fileNameChars, 0x07, 0x70, 0x07, c.maxLen);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(text), c.text);
    EXPECT_EQ(headlessBellCount() - bellsBefore, c.bells);
    // The cursor stays where the editing ended, so the offset can be read after the call:
    // "refs.txta" ends with the cursor in column 18, and 18 - 9 = 9.
    EXPECT_EQ(cursorColumn() - column, c.cursorOffset);
    // Catches an editor that returned on an earlier key than the last one queued.
    EXPECT_TRUE(headlessScriptDone());
  }
}

// The first call only presses Ins and leaves. The second must still overwrite: Right goes to the
// 'b' and 'X' replaces it, giving "aXc", where insert mode would give "aXbc".
TEST_F(FieldEditor, InsertModeLastsFromOneFieldToTheNext) {
  char text[80] = "abc";
  headlessKey(KeyIns);
  headlessKey(KeyEnter);
  editField(5, 3, "", text, 0, fileNameChars, 0x07, 0x70, 0x07, 77);
  EXPECT_EQ(insertMode, 0);
  headlessKey(KeyRight);
  headlessKey('X');
  headlessKey(KeyEnter);
  editField(5, 3, "", text, 0, fileNameChars, 0x07, 0x70, 0x07, 77);
  EXPECT_STREQ(text, "aXc");
}

TEST_F(FieldEditor, ColoursWhileEditingAndAfter) {
  char text[80] = "refs.txt";
  // Fills the row with a mark and a colour the editor does not use here, so that any cell it
  // writes outside its prompt and field shows up.
  putCharRun(5, 1, '#', 0x1F, 80);
  snapshot();
  headlessKey(KeyEnd);
  headlessKey(KeyBackspace);
  snapshot();
  headlessKey(KeyF2);
  // With a length of 30 the field covers columns 9 to 38. F2 ends the editing, and the field is
  // then repainted in the last attribute, 0x0E.
  EXPECT_EQ(editField(5, 3, "Name:", text, 0, fileNameChars, 0x07, 0x70, 0x0E, 30), KeyF2);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].text(5, 3, 7), "Name:");
  EXPECT_EQ(frames[0].attr(5, 3), 0x07);
  EXPECT_EQ(frames[0].ch(5, 8), '#');  // the cell between prompt and field is left alone
  EXPECT_EQ(frames[0].text(5, 9, 17), "refs.txt ");
  EXPECT_EQ(frames[0].attr(5, 9), 0x70);
  EXPECT_EQ(frames[0].attr(5, 38), 0x70);  // the field's last column
  EXPECT_EQ(frames[0].ch(5, 39), '#');
  EXPECT_EQ(frames[0].cursorColumn, 9);
  EXPECT_EQ(frames[1].text(5, 9, 17), "refs.tx  ");
  // Column 16 held the deleted 't'. It is blank now but still belongs to the field, so it keeps
  // the editing colour.
  EXPECT_EQ(frames[1].attr(5, 16), 0x70);
  EXPECT_EQ(frames[1].cursorColumn, 16);
  EXPECT_EQ(headlessText(5, 9, 17), "refs.tx  ");
  EXPECT_EQ(headlessAttr(5, 9), 0x0E);
  EXPECT_EQ(headlessAttr(5, 38), 0x0E);
  EXPECT_EQ(headlessAttr(5, 39), 0x1F);

  // Esc leaves the field as it stands, in the editing colours.
  headlessKey('a');
  headlessKey(KeyEsc);
  EXPECT_EQ(editField(5, 3, "Name:", text, 0, fileNameChars, 0x07, 0x70, 0x0E, 30), 27);
  EXPECT_STREQ(text, "a");
  // The buffer held "refs.tx" from the first call. The blank after the 'a' shows that the rest of
  // the old text was wiped from the screen too.
  EXPECT_EQ(headlessText(5, 9, 10), "a ");
  EXPECT_EQ(headlessAttr(5, 9), 0x70);
}

// F1 does not end the editing, so each call needs its own Enter. Only the call with context 225
// reaches the hook; context 0 leaves the log as it was.
TEST_F(FieldEditor, HelpOnlyWithAContext) {
  char text[80] = "ab";
  headlessKey(KeyF1);
  headlessKey(KeyEnter);
  editField(5, 3, "", text, 225, fileNameChars, 0x07, 0x70, 0x07, 77);
  headlessKey(KeyF1);
  headlessKey(KeyEnter);
  editField(5, 3, "", text, 0, fileNameChars, 0x07, 0x70, 0x07, 77);
  EXPECT_EQ(helpAsked, std::vector<int>{225});
}

// The text may be longer than the 60 columns that show it. With 70 characters, End puts the cursor
// on offset 70 in column 60, so column 1 shows offset 70 - 59 = 11, and columns 1 to 59 show
// offsets 11 to 69.
TEST_F(FieldEditor, LongFieldsShowAScrollingWindowOfSixtyColumns) {
  std::string digits;
  for (int i = 0; i < 7; ++i) digits += "0123456789";  // 70 characters
  // The 100 characters the field may hold and the terminating zero.
  char text[101];
  std::strcpy(text, digits.c_str());
  snapshot();
  headlessKey(KeyEnd);
  snapshot();
  headlessKey(KeyHome);
  snapshot();
  // Home has scrolled the window back to the start, so End is needed again before the deletion to
  // bring the first shown offset to 11.
  headlessKey(KeyEnd);
  headlessKey(KeyBackspace);
  snapshot();
  headlessKey(KeyEnter);
  EXPECT_EQ(editField(5, 1, "", text, 0, fileNameChars, 0x07, 0x70, 0x07, 100), 13);
  ASSERT_EQ(frames.size(), 4u);
  // The start: the first 60 characters and nothing beyond the window.
  EXPECT_EQ(frames[0].text(5, 1, 60), digits.substr(0, 60));
  EXPECT_EQ(frames[0].ch(5, 61), ' ');
  EXPECT_EQ(frames[0].attr(5, 61), 0x07);
  // End: the window scrolls so that the cursor, on its last column, stands
  // on the end of the text.
  EXPECT_EQ(frames[1].text(5, 1, 59), digits.substr(11, 59));
  EXPECT_EQ(frames[1].ch(5, 60), ' ');
  EXPECT_EQ(frames[1].cursorColumn, 60);
  EXPECT_EQ(frames[2].text(5, 1, 60), digits.substr(0, 60));
  EXPECT_EQ(frames[2].cursorColumn, 1);
  EXPECT_EQ(frames[3].text(5, 1, 58), digits.substr(11, 58));
  EXPECT_EQ(frames[3].ch(5, 59), ' ');
  // Backspace shortens the text to 69 characters but does not scroll: offset 69 in a window that
  // starts at 11 is column 59.
  EXPECT_EQ(frames[3].cursorColumn, 59);
  EXPECT_EQ(std::string(text), digits.substr(0, 69));
  // Ending shows the start of the text again.
  EXPECT_EQ(headlessText(5, 1, 60), digits.substr(0, 60));
}

// Each step shortens the text, and the cells it gives up must turn blank within the ten columns,
// while the '#' in column 11 stays. The text goes from "abcdef" to "acdef" by Del, to "acde" by
// Backspace and to "a" by Ctrl-End.
TEST_F(FieldEditor, DeletingAndCuttingLeaveNoStaleCells) {
  char text[80] = "abcdef";
  putCharRun(5, 1, '#', 0x1F, 80);
  headlessKey(KeyRight);
  headlessKey(KeyDel);
  snapshot();
  headlessKey(KeyEnd);
  headlessKey(KeyBackspace);
  snapshot();
  headlessKey(KeyHome);
  headlessKey(KeyRight);
  headlessKey(KeyCtrlEnd);
  snapshot();
  headlessKey(KeyEsc);
  EXPECT_EQ(editField(5, 1, "", text, 0, fileNameChars, 0x07, 0x70, 0x07, 10), 27);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].text(5, 1, 11), "acdef     #");
  EXPECT_EQ(frames[0].cursorColumn, 2);
  EXPECT_EQ(frames[1].text(5, 1, 11), "acde      #");
  EXPECT_EQ(frames[1].cursorColumn, 5);
  EXPECT_EQ(frames[2].text(5, 1, 11), "a         #");
  EXPECT_EQ(frames[2].cursorColumn, 2);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(frames[2].attr(5, c), 0x70) << c;
  EXPECT_STREQ(text, "a");
}

// A null piece marks a deletion. A count that reaches past the end has two outcomes: at position 0
// it empties the text, as with 3 from "a", but at position 2 of "abc" a count of 2 changes
// nothing.
TEST(StrEdit, InsertAndDelete) {
  struct Edit { const char* start; const char* piece; int position; int count; const char* result; } cases[] = {
      {"ac", "b", 1, 0, "abc"},     {"ab", "c", 2, 0, "abc"},     {"bc", "a", 0, 0, "abc"},
      {"abc", nullptr, 1, 1, "ac"}, {"abc", nullptr, 2, 2, "abc"}, {"abc", nullptr, 1, 2, "a"},
      {"a", nullptr, 0, 1, ""},     {"a", nullptr, 0, 3, ""},      {"abc", nullptr, 0, 3, ""},
  };
  for (const Edit& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.piece ? " insert " : " delete ") + std::to_string(c.position));
    char text[16];
    std::strcpy(text, c.start);
    if (c.piece) strInsert(text, c.piece, c.position);
    else strDelete(text, c.position, c.count);
    EXPECT_STREQ(text, c.result);
  }
}

// The order counts, as whole strings are compared: the blank first, then codes 33 to 126. The
// separator set has code 16 as well, right after the blank, which is why Ctrl-P works in separator
// fields and is refused with a bell in file names.
TEST(FieldCharacters, FileNameAndSeparatorSets) {
  std::string printable;
  for (int c = 33; c <= 126; ++c) printable += static_cast<char>(c);
  EXPECT_EQ(std::string(fileNameChars), " " + printable);
  EXPECT_EQ(std::string(separatorChars), " \x10" + printable);
}
}  // namespace
