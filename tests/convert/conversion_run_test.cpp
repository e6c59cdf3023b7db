/*
 * Runs whole conversions on files in a scratch directory, with keys, mouse and screen supplied by
 * the headless platform. A test queues its script first, snapshots included, then calls
 * runConversion, which takes the events as it waits, and afterwards checks the screen, the files
 * and the settings. The script must follow the order of the waits, and headlessScriptDone shows
 * that nothing was left over. Each snapshot adds to frames the screen at that point of the script.
 * The second fixture calls the file-problem dialog directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "convert/app_settings.h"
#include "convert/conversion_run.h"
#include "convert/file_problem_dialogs.h"
#include "platform/headless/headless.h"
#include "platform/text_stream.h"
#include "tests/convert/work_dir.h"
#include "tests/ui/ui_fixture.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
// Three references, the last without an empty line after it. The tests below tell a full run by
// the count 3.
const char* const medlineInput =
    "PMID- 1\r\nTI  - First title.\r\nAU  - Smith JA\r\nSO  - J Test 1990 May;12(3):45-9.\r\n\r\n"
    "PMID- 2\r\nTI  - Second title.\r\nAU  - Jones B\r\nSO  - J Test 1991;13:1-2.\r\n\r\n"
    "PMID- 3\r\nTI  - Third title.\r\nAU  - Brown C\r\nSO  - J Test 1992;14(1):7.\r\n";

// One reference on one line, so the count is 1 whichever way the question about blank lines is
// answered.
const char* const commaInput =
    "\"Smith JA\",\"A title\",\"J Test\",\"1990\",\"12\",\"\",\"45-9\",\"\",\"\",\"Kw\"\r\n";

// The tagged reader looks for Esc after every reference and takes whatever
// key it finds, so the key for "Press any key" comes after pointer moves
// enough for its looks; the moves left over pass in the wait.
void keyAfterRun(int key) {
  // The tagged input used here has three references, so eight moves outlast the looks.
  for (int i = 0; i < 8; ++i) headlessMouse(0, 1 + i % 2, 70);
  headlessKey(key);
}

int redraws = 0;
void countRedraw() { ++redraws; }

int occurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The streams and settings are globals that outlive a test, so SetUp puts those it depends on into
// a known state. The file names are relative while the files are made through dir, so the tests
// rely on dir being the current directory; its bin stands for the program's directory.
class ConversionRun : public UiTest {
 protected:
  WorkDir dir;
  void SetUp() override {
    UiTest::SetUp();
    redraws = 0;
    setDrawMainScreenHook(countRedraw);
    // Every test starts as the first run after start-up: no stream failed.
    inputStream.resetToEndOfFile();
    outputStream.resetToEndOfFile();
    appSettings.inputFormat = InputFormat::Medline;
    appSettings.outputFormat = OutputFormat::Medline;
    appSettings.blankLineSeparated = 0;
    std::strcpy(appSettings.outAuthorSep, "; ");
    std::strcpy(appSettings.outKeywordSep, "; ");
    std::strcpy(appSettings.inAuthorSep, "; ");
    std::strcpy(appSettings.inKeywordSep, "; ");
    name(appSettings.inputFileName, "in.txt");
    name(appSettings.outputFileName, "out.txt");
    dir.write("in.txt", medlineInput);
  }
  void TearDown() override {
    setDrawMainScreenHook(nullptr);
    // Checked after each test, so that no way out of a run, be it finished, abandoned or failed,
    // may leave a stream open.
    EXPECT_FALSE(inputStream.isOpen());
    EXPECT_FALSE(outputStream.isOpen());
  }
  static void name(char* buffer, const std::string& text) { std::strcpy(buffer, text.c_str()); }
  // The result line of the panel, without the blanks after it.
  static std::string resultLine() {
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    std::string text = headlessText(20, 5, 49);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(ConversionRun, ATaggedRunWritesEveryReferenceAndReportsTheCount) {
  keyAfterRun(KeyHome);  // "Press any key": both codes of an extended key are taken
  runConversion();
  EXPECT_EQ(headlessText(18, 14, 32), "Conversion Results:");
  EXPECT_EQ(headlessAttr(18, 14), 0x3E);
  EXPECT_EQ(resultLine(), "References read in from Input file = 3");
  EXPECT_EQ(headlessAttr(20, 42), 0x30);
  EXPECT_EQ(headlessText(22, 10, 35), "Press any key to continue.");
  EXPECT_EQ(cursorRow(), 22);
  EXPECT_EQ(cursorColumn(), 36);
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(headlessScriptDone());
  std::string output = dir.read("out.txt");
  EXPECT_EQ(occurrences(output, "TI  - "), 3);
  EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
}

// An input that held text but gave no reference gets the hint below the
// count; an empty input, or one that was understood, does not.
TEST_F(ConversionRun, AnInputWithNoReferenceAsksWhetherTheTypeIsRight) {
  // The input type stays MEDLINE, so the second and third inputs are text in which the tagged
  // reader finds no reference. The full input comes last and shows that the hint of the run before
  // is cleared away.
  const struct {
    const char* input;
    const char* count;
    bool hint;
  } cases[] = {
      {"", "References read in from Input file = 0", false},
      {"\"Smith\",\"A title\"\r\n", "References read in from Input file = 0", true},
      {"%0 Journal Article\r\n%T A title\r\n", "References read in from Input file = 0", true},
      {medlineInput, "References read in from Input file = 3", false},
  };
  for (const auto& c : cases) {
    dir.write("in.txt", c.input);
    // An output left by the case before would bring up the dialog for existing files, which would
    // take events meant for the results.
    std::filesystem::remove(dir.path("out.txt"));
    keyAfterRun('k');
    runConversion();
    EXPECT_EQ(resultLine(), c.count) << c.input;
    EXPECT_EQ(headlessText(23, 5, 24), c.hint ? "No references found:" : "                    ") << c.input;
    EXPECT_EQ(headlessText(24, 5, 33), c.hint ? "is the Input file type right?" : std::string(29, ' ')) << c.input;
    EXPECT_EQ(headlessText(22, 10, 35), "Press any key to continue.");
  }
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(ConversionRun, CommaDelimitedInputAsksAboutBlankLinesFirst) {
  appSettings.inputFormat = InputFormat::CommaDelimited;
  dir.write("in.txt", commaInput);
  // Just y and Y mean yes. They come first, so the keys after them also show that the setting is
  // put back to 0.
  const struct {
    int key;
    int blankLines;
  } answers[] = {{'y', 1}, {'Y', 1}, {'n', 0}, {KeyEnter, 0}, {'x', 0}, {KeyUp, 0}};
  for (const auto& a : answers) {
    std::filesystem::remove(dir.path("out.txt"));
    frames.clear();
    fillScreen();
    setCursor(2, 10);
    // Two bytes a cell, character first, row by row: row 8, column 12 is at (7 * 80 + 11) * 2 =
    // 1142. The loop below compares the characters of the dialog's rectangle with this copy.
    std::vector<uint8_t> before = screenCopy();
    snapshot();
    headlessKey(a.key);
    // No mouse moves are needed before this key, as the comma reader leaves it for the results.
    headlessKey('k');
    runConversion();
    EXPECT_EQ(appSettings.blankLineSeparated, a.blankLines) << a.key;
    EXPECT_TRUE(headlessScriptDone()) << a.key;
    ASSERT_EQ(frames.size(), 1u);
    const Frame& asked = frames[0];
    EXPECT_EQ(asked.text(8, 23, 42), " Response Requested ");
    EXPECT_EQ(asked.ch(8, 12), 218);
    EXPECT_EQ(asked.ch(14, 52), 217);
    EXPECT_EQ(asked.text(10, 15, 36), "Comma-delimited input:");
    EXPECT_EQ(asked.text(11, 15, 42), "Are the references separated");
    EXPECT_EQ(asked.text(12, 15, 49), "by one or more blank lines? (y/n) n");
    EXPECT_EQ(asked.attr(12, 15), 0x50);
    EXPECT_EQ(asked.cursorRow, 12);
    // The prompt ends in column 49, so the cursor stands on the suggested n, which Enter accepts.
    EXPECT_EQ(asked.cursorColumn, 49);
    // Answered: the rectangle is back.
    for (int row = 8; row <= 14; ++row)
      for (int column = 12; column <= 52; ++column)
        ASSERT_EQ(headlessChar(row, column), before[((row - 1) * 80 + column - 1) * 2])
            << row << "," << column;
    EXPECT_EQ(resultLine(), "References read in from Input file = 1");
  }
}

TEST_F(ConversionRun, TaggedInputAsksNothingAndKeepsTheBlankLineSetting) {
  // Starts at 1, because a 0 that was kept could not be told from a setting that was reset.
  appSettings.blankLineSeparated = 1;
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(appSettings.blankLineSeparated, 1);
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(ConversionRun, AnInputBesideTheProgramOpensWithoutADialog) {
  // Moved, not copied, so in.txt no longer opens in the current directory; the run must find the
  // file in bin and store its full path.
  std::filesystem::rename(dir.path("in.txt"), dir.path("bin/in.txt"));
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(std::string(appSettings.inputFileName), dir.path("bin/in.txt"));
  EXPECT_EQ(resultLine(), "References read in from Input file = 3");
}

TEST_F(ConversionRun, AMissingInputOffersANewNameOrTheMainMenu) {
  name(appSettings.inputFileName, "missing.txt");
  snapshot();
  // F8 goes back before any reference is read, so a plain key is enough for the results.
  headlessKey(KeyF8);
  headlessKey('k');
  runConversion();
  const Frame& asked = frames.at(0);
  // The dialog shows the name in the program's directory, where the run looked last. It starts in
  // column 9, after the six characters of the File label in column 3.
  std::string moved = dir.path("bin/missing.txt");
  EXPECT_EQ(asked.text(6, 9, 8 + static_cast<int>(moved.size())), moved);
  EXPECT_EQ(asked.text(7, 5, 58), "The Input file you specified can't be found.  You may:");
  EXPECT_EQ(resultLine(), "References read in from Input file = 0");
  EXPECT_FALSE(dir.exists("out.txt"));

  // F4: the name typed replaces the old one and the run goes on with it.
  frames.clear();
  headlessKey(KeyF4);
  headlessType(dir.path("in.txt").c_str());
  headlessKey(KeyEnter);
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(std::string(appSettings.inputFileName), dir.path("in.txt"));
  EXPECT_EQ(resultLine(), "References read in from Input file = 3");
  EXPECT_TRUE(headlessScriptDone());
}

// Names as downloads are saved today: blanks and parentheses, deep folders.
// The name given under F4 is taken whole and the run reads that very file.
TEST_F(ConversionRun, ALongNameWithBlanksIsTakenWholeUnderF4) {
  std::string folder = "My Downloads/" + std::string(150, 'd') + "/sets";
  std::filesystem::create_directories(dir.path(folder));
  std::string input = dir.path(folder + "/pubmed-set (1).txt");
  // With a short path the test would prove nothing about long names.
  ASSERT_GT(input.size(), 200u);
  std::filesystem::rename(dir.path("in.txt"), input);
  // A decoy in the current directory with a single reference: if the folders were lost from the
  // typed name, the count would be 1 instead of 3.
  dir.write("pubmed-set (1).txt", "PMID- 9\r\nTI  - Not this one.\r\n");
  name(appSettings.inputFileName, "missing.txt");
  headlessKey(-62);
  headlessType(input.c_str());
  headlessKey(KeyEnter);
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(std::string(appSettings.inputFileName), input);
  EXPECT_EQ(resultLine(), "References read in from Input file = 3");
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(ConversionRun, AnExistingOutputIsOnlyReplacedWithF6) {
  const std::string old = "OLD CONTENT\r\n";
  // The key, whether the run goes on to write, and whether the old text stays at the start of the
  // file. Code 3 is Ctrl+C and has the same effect as F3.
  const struct {
    int key;
    bool written;
    bool keepsOld;
  } choices[] = {{KeyF3, false, true}, {3, false, true}, {KeyF5, true, true}, {KeyF6, true, false}};
  for (const auto& c : choices) {
    dir.write("out.txt", old);
    frames.clear();
    snapshot();
    headlessKey(c.key);
    // For F3 and Ctrl+C this second frame holds the Output Error notice; for F5 and F6 it is not
    // looked at.
    snapshot();
    if (!c.written) headlessKey(KeyF1);  // the Output Error notice's key, taken whole
    keyAfterRun('k');
    runConversion();
    EXPECT_TRUE(headlessScriptDone()) << c.key;
    std::string output = dir.read("out.txt");
    // rfind with position 0 can match at the very start alone, so this asks whether the file
    // begins with the old text.
    EXPECT_EQ(output.rfind(old, 0) == 0, c.keepsOld) << c.key;
    EXPECT_EQ(occurrences(output, "TI  - "), c.written ? 3 : 0) << c.key;
    const Frame& asked = frames.at(0);
    EXPECT_EQ(asked.text(7, 5, 66), "This file already exists.  Please choose one of these options:");
    EXPECT_EQ(asked.text(11, 13, 43), "F5=Append new data to this file");
    if (c.written) {
      EXPECT_EQ(resultLine(), "References read in from Input file = 3") << c.key;
    } else {
      const Frame& notice = frames.at(1);
      EXPECT_EQ(notice.text(8, 22, 35), " Output Error ");
      EXPECT_EQ(notice.text(10, 15, 41), "Disk file output abandoned.");
      EXPECT_EQ(notice.text(11, 15, 36), "Output file not ready.");
      EXPECT_EQ(notice.text(12, 15, 40), "Press any key to continue.");
      EXPECT_EQ(notice.cursorRow, 12);
      EXPECT_EQ(notice.cursorColumn, 41);
      EXPECT_EQ(resultLine(), "Error(s) encountered by Nuvoro.") << c.key;
    }
  }
}

TEST_F(ConversionRun, ANewNameThatExistsTooIsAskedAboutAgain) {
  // Both files exist, so F4 leads from one dialog to the next. Neither may be changed on the way,
  // and the name stored at the end is the last one typed.
  dir.write("out.txt", "first\r\n");
  dir.write("other.txt", "second\r\n");
  headlessKey(KeyF4);
  headlessType(dir.path("other.txt").c_str());
  headlessKey(KeyEnter);
  snapshot();
  headlessKey(KeyF4);
  headlessType(dir.path("new.txt").c_str());
  headlessKey(KeyEnter);
  keyAfterRun('k');
  runConversion();
  std::string other = dir.path("other.txt");
  EXPECT_EQ(frames.at(0).text(6, 9, 8 + static_cast<int>(other.size())), other);
  EXPECT_EQ(dir.read("out.txt"), "first\r\n");
  EXPECT_EQ(dir.read("other.txt"), "second\r\n");
  EXPECT_EQ(occurrences(dir.read("new.txt"), "TI  - "), 3);
  EXPECT_EQ(std::string(appSettings.outputFileName), dir.path("new.txt"));
}

TEST_F(ConversionRun, AFullDiskEndsWithTheErrorLine) {
  // /dev/full can be opened but fails when data is written, so the error comes from the writing
  // and not from the opening.
  name(appSettings.outputFileName, "/dev/full");
  headlessKey(KeyF6);  // it exists
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(resultLine(), "Error(s) encountered by Nuvoro.");
  EXPECT_EQ(dir.read("in.txt"), medlineInput);
}

TEST_F(ConversionRun, AnOutputThatCannotBeCreatedEndsWithTheErrorLine) {
  // The directory does not exist, so the file cannot be created. The single key in the script is
  // for the results, where the failure is reported.
  name(appSettings.outputFileName, "no/such/dir/out.txt");
  headlessKey('k');
  runConversion();
  EXPECT_EQ(resultLine(), "Error(s) encountered by Nuvoro.");
  EXPECT_TRUE(headlessScriptDone());
}

// An output that is the input, under whatever name, gets the file-problem
// dialog with F3 and F4 only: F5 and F6 would destroy the download or feed
// the run its own output, so they are not offered and beep.
TEST_F(ConversionRun, TheInputIsNeverItsOwnOutput) {
  // Two names that differ from in.txt as text but lead to the same file, so a comparison of the
  // strings would miss both.
  std::filesystem::create_symlink(dir.path("in.txt"), dir.path("link.txt"));
  const char* const names[] = {"./in.txt", "link.txt"};
  const struct {
    int key;  // after a refused F5 and F6
    const char* result;
  } cases[] = {{-61, "Error(s) encountered by Nuvoro."}, {-62, "References read in from Input file = 3"}};
  for (const char* output : names) {
    for (const auto& c : cases) {
      // Created by the F4 case; left in place, it would bring up a further dialog at the next F4
      // and upset the check that F3 creates nothing.
      std::filesystem::remove(dir.path("new.txt"));
      name(appSettings.outputFileName, output);
      snapshot();
      headlessKey(-63);  // F5
      headlessKey(-64);  // F6
      headlessKey(c.key);
      if (c.key == -62) {
        headlessType("new.txt");
        headlessKey(KeyEnter);
      } else {
        headlessKey('k');  // the Output Error notice after F3
      }
      keyAfterRun('k');
      // The bell count runs on over both loops, so the test works with the difference.
      int bellsBefore = headlessBellCount();
      runConversion();
      const Frame& asked = frames.back();
      EXPECT_EQ(asked.text(6, 3, 8 + static_cast<int>(std::strlen(output))), std::string("File: ") + output);
      EXPECT_EQ(asked.text(7, 5, 64), "This is the Input file.  Please choose one of these options:");
      EXPECT_EQ(asked.text(9, 13, 47), "F3=Abandon attempt to write to file");
      EXPECT_EQ(asked.text(10, 13, 46), "F4=Provide a new name for the file");
      // Row 11 holds the F5 choice when an ordinary existing file is asked about.
      EXPECT_EQ(asked.text(11, 13, 40), std::string(28, ' ')) << "no further choice";
      EXPECT_EQ(asked.text(12, 10, 54), "Please press the function key of your choice:");
      // One bell opens the dialog, one for each of F5 and F6, one more for
      // the Output Error notice after F3.
      EXPECT_EQ(headlessBellCount() - bellsBefore, c.key == -61 ? 4 : 3) << output << " " << c.key;
      EXPECT_EQ(resultLine(), c.result) << output << " " << c.key;
      EXPECT_EQ(dir.read("in.txt"), medlineInput) << output << " " << c.key;
      EXPECT_EQ(dir.exists("new.txt"), c.key == -62) << output;
      EXPECT_TRUE(headlessScriptDone()) << output << " " << c.key;
    }
  }
}

// A new name given under F4 that turns out to be the input leads to the
// same dialog: F5 and F6 are refused there too.
TEST_F(ConversionRun, ANewNameThatIsTheInputIsNotWrittenInto) {
  for (int choice : {KeyF5, KeyF6}) {
    dir.write("out.txt", "first\r\n");
    headlessKey(KeyF4);
    headlessType(dir.path("in.txt").c_str());
    headlessKey(KeyEnter);
    snapshot();
    headlessKey(choice);  // in the dialog shown again for the input's name
    headlessKey(-61);
    headlessKey('k');  // the Output Error notice
    headlessKey('k');
    runConversion();
    // The last frame is the one of this pass, since those of the first pass are still there in the
    // second.
    EXPECT_EQ(frames.back().text(7, 5, 64), "This is the Input file.  Please choose one of these options:");
    EXPECT_EQ(resultLine(), "Error(s) encountered by Nuvoro.") << choice;
    EXPECT_EQ(dir.read("in.txt"), medlineInput) << choice;
    EXPECT_EQ(dir.read("out.txt"), "first\r\n") << choice;
    EXPECT_TRUE(headlessScriptDone()) << choice;
    // The run stored the typed name, and the next pass has to begin with the existing out.txt
    // again.
    name(appSettings.outputFileName, "out.txt");
  }
}

// F5 and F6 on a file that cannot be opened look beside the program, but
// never empty or extend a file there without asking about it first.
TEST_F(ConversionRun, AFileBesideTheProgramIsNotTouchedUnasked) {
  // A directory named refs cannot be opened for writing, while bin holds an ordinary file of that
  // name. After F6 fails on the first, the search beside the program finds the second, and the
  // dialog must appear again for it.
  std::filesystem::create_directory(dir.path("refs"));
  dir.write("bin/refs", "keep me\r\n");
  name(appSettings.outputFileName, "refs");
  headlessKey(KeyF6);  // on the directory: it cannot be written
  snapshot();
  headlessKey(KeyF3);  // on the file beside the program
  headlessKey('k');
  headlessKey('k');
  runConversion();
  std::string moved = dir.path("bin/refs");
  EXPECT_EQ(frames.at(0).text(6, 9, 8 + static_cast<int>(moved.size())), moved);
  EXPECT_EQ(dir.read("bin/refs"), "keep me\r\n");
}

class FileProblemDialog : public UiTest {};

// Entry i belongs to function key i + 1, and an empty text means that the key offers nothing: here
// F4 and F8 are the choices.
const char* const inputLabels[10] = {
    "", "", "", "=Provide new name for file", "", "", "", "=Return to Main Menu", "", ""};
const char* const outputLabels[10] = {"",
                                      "",
                                      "=Abandon attempt to write to file",
                                      "=Provide a new name for the file",
                                      "=Append new data to this file",
                                      "=Delete file & create new one with same name",
                                      "",
                                      "",
                                      "",
                                      ""};

TEST_F(FileProblemDialog, ChoicesStandOnConsecutiveRowsInsideTheFrame) {
  // Choices start on row 9 and leave no gaps for empty labels: two take rows 9 and 10 and put the
  // prompt on 12, four take 9 to 12 and put it on 14. One row stays free in between, and the frame
  // closes on the row below the prompt.
  const struct {
    const char* const* labels;
    int promptRow;
  } cases[] = {{inputLabels, 12}, {outputLabels, 14}};
  for (const auto& c : cases) {
    frames.clear();
    fillScreen();
    setCursor(2, 3);
    std::vector<uint8_t> before = screenCopy();
    char name[fileNameSize] = "data.txt";
    snapshot();
    headlessKey(3);  // Ctrl+C
    // Ctrl+C gives 0, which is apart from the numbers returned for function keys.
    EXPECT_EQ(fileNotFound("Message.", name, c.labels), 0);
    const Frame& f = frames.at(0);
    EXPECT_EQ(f.text(6, 3, 16), "File: data.txt");
    EXPECT_EQ(f.attr(6, 3), 0x5F);
    EXPECT_EQ(f.attr(6, 9), 0x50);
    EXPECT_EQ(f.text(7, 5, 12), "Message.");
    int row = 9;
    for (int key = 0; key < 10; ++key) {
      if (!c.labels[key][0]) continue;
      std::string hint = std::string("F") + std::to_string(key + 1) + c.labels[key];
      EXPECT_EQ(f.text(row, 13, 12 + static_cast<int>(hint.size())), hint);
      EXPECT_EQ(f.attr(row, 13), 0x3F);
      // The key's name takes columns 13 and 14 in a brighter attribute; the label follows from
      // column 15.
      EXPECT_EQ(f.attr(row, 15), 0x30);
      ++row;
    }
    EXPECT_EQ(row + 1, c.promptRow);
    EXPECT_EQ(f.text(c.promptRow, 10, 54), "Please press the function key of your choice:");
    EXPECT_EQ(f.ch(5, 1), 218);
    EXPECT_EQ(f.ch(c.promptRow + 1, 80), 217);
    // The screen was filled beforehand, so a blank here shows that the dialog clears the area
    // outside its frame too.
    EXPECT_EQ(f.ch(c.promptRow + 2, 1), ' ');
    EXPECT_EQ(f.attr(20, 40), 0x50);
    EXPECT_EQ(f.cursorRow, c.promptRow);
    EXPECT_EQ(f.cursorColumn, 55);
    // For that reason the whole screen has to come back, not just the frame, and the cursor with
    // it.
    EXPECT_EQ(screenCopy(), before);
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 3);
  }
}

TEST_F(FileProblemDialog, KeysWithoutAChoiceDoNothingAndOthersBeep) {
  const struct {
    int key;
    // F1, F2 and F7 have empty labels here and are passed over in silence. F10 beeps although its
    // label is empty as well, as do the keys that have no entry in the table.
    int bells;
  } keys[] = {{KeyF1, 0},  {KeyF2, 0}, {KeyF7, 0}, {KeyF10, 1},  {KeyF11, 1},
              {KeyF12, 1}, {KeyUp, 1}, {'a', 1},   {KeyEnter, 1}};
  for (const auto& k : keys) {
    char name[fileNameSize] = "out.txt";
    headlessKey(k.key);
    // F3 has a label, so it ends the dialog after the key under test and fixes the result at 3.
    headlessKey(KeyF3);
    int bellsBefore = headlessBellCount();
    EXPECT_EQ(fileNotFound("Exists.", name, outputLabels), 3);
    // One bell opens the dialog.
    EXPECT_EQ(headlessBellCount() - bellsBefore, 1 + k.bells) << k.key;
  }
}

TEST_F(FileProblemDialog, F4EditsTheNameInPlaceAndReturns4AfterEscToo) {
  char name[fileNameSize] = "old.txt";
  snapshot();
  headlessKey(KeyF4);
  snapshot();
  // End comes first so that typing adds to the old name; a name typed straight away replaces it.
  headlessKey(KeyEnd);
  headlessType("x");
  headlessKey(KeyEsc);
  // Esc keeps the text as edited so far, so the caller finds the changed name in its buffer and
  // cannot tell from the 4 how the edit ended.
  EXPECT_EQ(fileNotFound("Missing.", name, inputLabels), 4);
  EXPECT_EQ(std::string(name), "old.txtx");
  // Taken before End and x, so it still shows the old name.
  const Frame& editing = frames.at(1);
  EXPECT_EQ(editing.text(9, 2, 34), "Please enter new file name below:");
  EXPECT_EQ(editing.text(10, 2, 8), "old.txt");
  EXPECT_EQ(editing.attr(10, 2), 0x50);
  // Row 12 held the prompt of this two-choice dialog, which is gone while the name is edited.
  EXPECT_EQ(editing.text(12, 10, 20), std::string(11, ' '));
}
}  // namespace
