#include "shell/conversion_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "settings/app_settings.h"
#include "shell/file_problem_dialogs.h"
#include "platform/headless/headless.h"
#include "platform/text_stream.h"
#include "tests/support/work_dir.h"
#include "tests/support/ui_fixture.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
const char* const medlineInput =
    "PMID- 1\r\nTI  - First title.\r\nAU  - Smith JA\r\nSO  - J Test 1990 May;12(3):45-9.\r\n\r\n"
    "PMID- 2\r\nTI  - Second title.\r\nAU  - Jones B\r\nSO  - J Test 1991;13:1-2.\r\n\r\n"
    "PMID- 3\r\nTI  - Third title.\r\nAU  - Brown C\r\nSO  - J Test 1992;14(1):7.\r\n";

const char* const commaInput =
    "\"Smith JA\",\"A title\",\"J Test\",\"1990\",\"12\",\"\",\"45-9\",\"\",\"\",\"Kw\"\r\n";

// The readers look for Esc after every reference and take whatever
// key it finds, so the key for "Press any key" comes after pointer moves
// enough for its looks; the moves left over pass in the wait.
void keyAfterRun(int key) {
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
    EXPECT_FALSE(inputStream.isOpen());
    EXPECT_FALSE(outputStream.isOpen());
  }
  static void name(char* buffer, const std::string& text) { std::strcpy(buffer, text.c_str()); }
  // The result line of the panel, without the blanks after it.
  static std::string resultLine() {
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
    std::filesystem::remove(dir.path("out.txt"));
    keyAfterRun('k');
    runConversion();
    EXPECT_EQ(resultLine(), c.count) << c.input;
    EXPECT_EQ(headlessText(23, 5, 24), c.hint ? "No references found:" : "                    ") << c.input;
    EXPECT_EQ(headlessText(24, 5, 33), c.hint ? "is the Input file type right?" : std::string(29, ' '))
        << c.input;
    EXPECT_EQ(headlessText(22, 10, 35), "Press any key to continue.");
  }
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(ConversionRun, CommaDelimitedInputAsksAboutBlankLinesFirst) {
  appSettings.inputFormat = InputFormat::CommaDelimited;
  dir.write("in.txt", commaInput);
  const struct {
    int key;
    int blankLines;
  } answers[] = {{'y', 1}, {'Y', 1}, {'n', 0}, {KeyEnter, 0}, {'x', 0}, {KeyUp, 0}};
  for (const auto& a : answers) {
    std::filesystem::remove(dir.path("out.txt"));
    frames.clear();
    fillScreen();
    setCursor(2, 10);
    std::vector<uint8_t> before = screenCopy();
    snapshot();
    headlessKey(a.key);
    keyAfterRun('k');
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
  appSettings.blankLineSeparated = 1;
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(appSettings.blankLineSeparated, 1);
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(ConversionRun, AnInputBesideTheProgramOpensWithoutADialog) {
  std::filesystem::rename(dir.path("in.txt"), dir.path("bin/in.txt"));
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(std::string(appSettings.inputFileName), dir.path("bin/in.txt"));
  EXPECT_EQ(resultLine(), "References read in from Input file = 3");
}

TEST_F(ConversionRun, AMissingInputOffersANewNameOrTheMainMenu) {
  name(appSettings.inputFileName, "missing.txt");
  snapshot();
  headlessKey(KeyF8);
  headlessKey('k');
  runConversion();
  const Frame& asked = frames.at(0);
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
  ASSERT_GT(input.size(), 200u);
  std::filesystem::rename(dir.path("in.txt"), input);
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
    snapshot();
    if (!c.written) headlessKey(KeyF1);  // the Output Error notice's key, taken whole
    keyAfterRun('k');
    runConversion();
    EXPECT_TRUE(headlessScriptDone()) << c.key;
    std::string output = dir.read("out.txt");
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

// The whole-reference outputs through "Go": each reference once, and the
// table's header row only at the head of the file, not after F5 onto a
// table that holds one.
TEST_F(ConversionRun, TheFullRecordOutputsWriteTheirHeaderOnlyAtTheHeadOfTheFile) {
  const std::string header = "Type,Authors,Title,";
  const struct {
    OutputFormat format;
    const char* existing;  // null: no output file yet
    int key;               // the existing-file dialog's answer
    const char* each;      // what each reference writes once
    int headers;
    int references;
  } cases[] = {
      {OutputFormat::Ris, nullptr, 0, "ER  - \r\n", 0, 3},
      {OutputFormat::Bibtex, nullptr, 0, "@article{", 0, 3},
      {OutputFormat::Table, nullptr, 0, ",https://pubmed.ncbi.nlm.nih.gov/", 1, 3},
      {OutputFormat::Table, "table", KeyF5, ",https://pubmed.ncbi.nlm.nih.gov/", 1, 6},
      {OutputFormat::Table, "table", KeyF6, ",https://pubmed.ncbi.nlm.nih.gov/", 1, 3},
      {OutputFormat::Table, "", KeyF5, ",https://pubmed.ncbi.nlm.nih.gov/", 1, 3},
      {OutputFormat::Ris, "ris", KeyF5, "ER  - \r\n", 0, 6},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir.path("out.txt"));
    if (c.existing) {
      appSettings.outputFormat = c.format;
      if (*c.existing) {
        keyAfterRun('k');
        runConversion();
      } else {
        dir.write("out.txt", "");
      }
      headlessKey(c.key);
    }
    appSettings.outputFormat = c.format;
    keyAfterRun('k');
    runConversion();
    EXPECT_TRUE(headlessScriptDone()) << static_cast<int>(c.format) << c.existing;
    std::string output = dir.read("out.txt");
    EXPECT_EQ(occurrences(output, header), c.headers) << output;
    EXPECT_EQ(output.rfind(header, 0) == 0, c.headers == 1) << output;
    EXPECT_EQ(occurrences(output, c.each), c.references) << output;
    EXPECT_EQ(resultLine(), "References read in from Input file = 3") << output;
  }
}

TEST_F(ConversionRun, ANewNameThatExistsTooIsAskedAboutAgain) {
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
  name(appSettings.outputFileName, "/dev/full");
  headlessKey(KeyF6);  // it exists
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(resultLine(), "Error(s) encountered by Nuvoro.");
  EXPECT_EQ(dir.read("in.txt"), medlineInput);
}

// The output's name goes while the run reads (its directory removed, say):
// the references are nowhere, and the run must not call them written.
std::string outputToDelete;
int deleteOutputOnRead(StreamCall call, const char*) {
  if (call == StreamCall::Read) std::filesystem::remove(outputToDelete);
  return 0;
}

TEST_F(ConversionRun, AnOutputDeletedDuringTheRunEndsWithTheErrorLine) {
  outputToDelete = dir.path("out.txt");
  setStreamFaultHook(deleteOutputOnRead);
  keyAfterRun('k');
  runConversion();
  setStreamFaultHook(nullptr);
  EXPECT_EQ(resultLine(), "Error(s) encountered by Nuvoro.");
  EXPECT_FALSE(std::filesystem::exists(outputToDelete));
}

TEST_F(ConversionRun, AnOutputThatCannotBeCreatedEndsWithTheErrorLine) {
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
  std::filesystem::create_symlink(dir.path("in.txt"), dir.path("link.txt"));
  const char* const names[] = {"./in.txt", "link.txt"};
  const struct {
    int key;  // after a refused F5 and F6
    const char* result;
  } cases[] = {{-61, "Error(s) encountered by Nuvoro."}, {-62, "References read in from Input file = 3"}};
  for (const char* output : names) {
    for (const auto& c : cases) {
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
      int bellsBefore = headlessBellCount();
      runConversion();
      const Frame& asked = frames.back();
      EXPECT_EQ(asked.text(6, 3, 8 + static_cast<int>(std::strlen(output))), std::string("File: ") + output);
      EXPECT_EQ(asked.text(7, 5, 64), "This is the Input file.  Please choose one of these options:");
      EXPECT_EQ(asked.text(9, 13, 47), "F3=Abandon attempt to write to file");
      EXPECT_EQ(asked.text(10, 13, 46), "F4=Provide a new name for the file");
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
    EXPECT_EQ(frames.back().text(7, 5, 64), "This is the Input file.  Please choose one of these options:");
    EXPECT_EQ(resultLine(), "Error(s) encountered by Nuvoro.") << choice;
    EXPECT_EQ(dir.read("in.txt"), medlineInput) << choice;
    EXPECT_EQ(dir.read("out.txt"), "first\r\n") << choice;
    EXPECT_TRUE(headlessScriptDone()) << choice;
    name(appSettings.outputFileName, "out.txt");
  }
}

// F5 and F6 on a file that cannot be opened look beside the program, but
// never empty or extend a file there without asking about it first.
TEST_F(ConversionRun, AFileBesideTheProgramIsNotTouchedUnasked) {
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

// F5 and F6 on an output that cannot be opened where it is named: the file
// goes beside the program, and the results say where. When it cannot be
// written there either, the dialog shown again does not call the missing
// file existing.
TEST_F(ConversionRun, AnOutputWrittenBesideTheProgramIsReportedWithItsPath) {
  std::filesystem::create_directory(dir.path("refs"));  // exists, cannot be written
  name(appSettings.outputFileName, "refs");
  for (int key : {KeyF5, KeyF6}) {
    std::filesystem::create_directory(dir.path("bin"));
    std::filesystem::remove(dir.path("bin/refs"));
    name(appSettings.outputFileName, "refs");
    headlessKey(key);
    keyAfterRun('k');
    runConversion();
    EXPECT_EQ(resultLine(), "References read in from Input file = 3") << key;
    EXPECT_EQ(headlessText(23, 5, 21), "Output written to") << key;
    std::string moved = dir.path("bin/refs");
    std::string shown =
        moved.size() <= 45 ? moved : moved.substr(0, 21) + "..." + moved.substr(moved.size() - 21);
    EXPECT_EQ(headlessText(24, 5, 4 + static_cast<int>(shown.size())), shown) << key;
    EXPECT_EQ(occurrences(dir.read("bin/refs"), "TI  - "), 3) << key;
  }
  // The program's directory is gone: the second try fails as well.
  std::filesystem::remove_all(dir.path("bin"));
  name(appSettings.outputFileName, "refs");
  frames.clear();
  headlessKey(KeyF6);
  snapshot();
  headlessKey(KeyF3);
  snapshot();
  headlessKey('k');
  headlessKey('k');
  runConversion();
  EXPECT_EQ(frames.at(0).text(7, 5, 68), "This file can't be written.  Please choose one of these options:");
  EXPECT_EQ(resultLine(), "Error(s) encountered by Nuvoro.");
  EXPECT_EQ(headlessText(23, 5, 21), std::string(17, ' '));
}

// Detect automatically: the run says above the results what it took the
// input for, asks no blank-line question, writes what the named format
// writes, and leaves the choice at Detect for the next run.
TEST_F(ConversionRun, DetectionSaysTheFormatAndWritesWhatTheNamedFormatWrites) {
  const struct {
    const char* input;
    InputFormat format;
    int blankAnswer;  // for the run with the format named
    const char* said;
    const char* count;
  } cases[] = {
      {medlineInput, InputFormat::Medline, 0, "Detected: MEDLINE", "References read in from Input file = 3"},
      {"AU  Smith-J.\r\nTI  One.\r\nSO  J. 1990.\r\n\r\nAU  Doe-J.\r\nTI  Two.\r\n",
       InputFormat::BrsColleague, 0, "Detected: BRS/Colleague", "References read in from Input file = 2"},
      {"\"A\",\"One\",\"J\",\"1990\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n\r\n"
       "\"B\",\"Two\",\"J\",\"1991\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n",
       InputFormat::CommaDelimited, 'y', "Detected: Comma-delimited, blank lines",
       "References read in from Input file = 2"},
      {commaInput, InputFormat::CommaDelimited, 'n', "Detected: Comma-delimited",
       "References read in from Input file = 1"},
      {"Title,Authors\r\n\"One\",\"Smith J\"\r\n\"Two\",\"Doe J\"\r\n", InputFormat::Table, 0,
       "Detected: table", "References read in from Input file = 2"},
      {"@article{one, title = {One}}\r\n", InputFormat::Bibtex, 0, "Detected: BibTeX",
       "References read in from Input file = 1"},
      {"", InputFormat::Detect, 0, "", "References read in from Input file = 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    dir.write("in.txt", c.input);
    std::string named;
    if (c.format != InputFormat::Detect) {
      appSettings.inputFormat = c.format;
      if (c.blankAnswer) headlessKey(c.blankAnswer);
      keyAfterRun('k');
      runConversion();
      named = dir.read("out.txt");
      std::filesystem::remove(dir.path("out.txt"));
    }
    appSettings.inputFormat = InputFormat::Detect;
    appSettings.blankLineSeparated = 0;
    keyAfterRun('k');
    runConversion();
    EXPECT_TRUE(headlessScriptDone());
    EXPECT_EQ(headlessText(17, 5, 49).substr(0, std::strlen(c.said) + 1), std::string(c.said) + " ");
    EXPECT_EQ(headlessText(18, 14, 32), "Conversion Results:");
    EXPECT_EQ(resultLine(), c.count);
    EXPECT_EQ(headlessText(23, 5, 24), std::string(20, ' '));
    EXPECT_EQ(dir.read("out.txt"), named);
    EXPECT_EQ(appSettings.inputFormat, InputFormat::Detect);
    std::filesystem::remove(dir.path("out.txt"));
  }
}

// Today's downloads: the database detected, the records of the file beside
// the references written, and the records skipped, in the panel's width.
TEST_F(ConversionRun, TodaysDownloadsShowTheirRecordsAndReferences) {
  const struct {
    const char* input;
    const char* said;
    const char* skipped;
    const char* count;
  } cases[] = {
      {"TY  - JOUR\r\nTI  - One\r\nDB  - Scopus\r\nER  - \r\n\r\nTY  - JOUR\r\nAU  - Nobody, A\r\nER  - \r\n",
       "Detected: RIS (Scopus)", "1 record skipped: no title, no identifier", "2 records, 1 reference written"},
      {"FN Clarivate Analytics Web of Science\r\nVR 1.0\r\nPT J\r\nTI One\r\nER\r\nPT J\r\nTI Two\r\nER\r\nEF\r\n",
       "Detected: Web of Science", "", "2 records, 2 references written"},
      {"<1. >\r\nVN  - Ovid Technologies\r\nDB  - Ovid MEDLINE(R) and Epub Ahead of Print, In-Process, In-Data-"
       "Review & Other Non-Indexed Citations\r\nTI  - One\r\n",
       "Detected: Ovid (Ovid MEDLINE(R) and Epub Ahe", "", "1 record, 1 reference written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    dir.write("in.txt", c.input);
    appSettings.inputFormat = InputFormat::Detect;
    keyAfterRun('k');
    runConversion();
    EXPECT_TRUE(headlessScriptDone());
    std::string said = headlessText(17, 2, 49);
    EXPECT_EQ(said, "   " + std::string(c.said) + std::string(44 - std::strlen(c.said) + 1, ' '));
    std::string skipped = headlessText(19, 5, 49);
    EXPECT_EQ(skipped.substr(0, skipped.find_last_not_of(' ') + 1), c.skipped);
    EXPECT_EQ(resultLine(), c.count);
    std::filesystem::remove(dir.path("out.txt"));
  }
}

// A layout Nuvoro does not read starts no run: the panel says what it looks
// like, the output this run created goes again, an existing one is kept.
TEST_F(ConversionRun, DetectionRefusesWhatNuvoroDoesNotRead) {
  const struct {
    const char* input;
    const char* first;
    const char* second;
  } cases[] = {
      {"Dear colleague,\r\nthe list follows.\r\n", "not recognised", ""},
  };
  appSettings.inputFormat = InputFormat::Detect;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    dir.write("in.txt", c.input);
    for (bool existing : {false, true}) {
      std::filesystem::remove(dir.path("out.txt"));
      if (existing) {
        dir.write("out.txt", "OLD\r\n");
        headlessKey(KeyF5);  // append: the dialog comes before the refusal
      }
      headlessKey('k');
      redraws = 0;
      runConversion();
      EXPECT_TRUE(headlessScriptDone());
      EXPECT_EQ(headlessText(18, 5, 29), "Input file not converted:");
      std::string first = headlessText(19, 5, 49);
      std::string second = headlessText(20, 5, 49);
      EXPECT_EQ(first.substr(0, first.find_last_not_of(' ') + 1), c.first);
      EXPECT_EQ(second.substr(0, second.find_last_not_of(' ') + 1), c.second);
      EXPECT_EQ(headlessText(22, 10, 35), "Press any key to continue.");
      EXPECT_EQ(redraws, 1);
      EXPECT_EQ(dir.exists("out.txt"), existing);
      EXPECT_EQ(dir.read("out.txt"), existing ? "OLD\r\n" : "");
      EXPECT_EQ(appSettings.inputFormat, InputFormat::Detect);
      EXPECT_FALSE(inputStream.isOpen());
      EXPECT_FALSE(outputStream.isOpen());
    }
  }
}

// The file problems come first: a missing input is asked about before
// anything is looked at.
TEST_F(ConversionRun, DetectionWaitsForTheMissingInputDialog) {
  appSettings.inputFormat = InputFormat::Detect;
  name(appSettings.inputFileName, "missing.txt");
  snapshot();
  headlessKey(KeyF4);
  headlessType(dir.path("in.txt").c_str());
  headlessKey(KeyEnter);
  keyAfterRun('k');
  runConversion();
  EXPECT_EQ(frames.at(0).text(7, 5, 58), "The Input file you specified can't be found.  You may:");
  EXPECT_EQ(headlessText(17, 5, 21), "Detected: MEDLINE");
  EXPECT_EQ(resultLine(), "References read in from Input file = 3");
  EXPECT_TRUE(headlessScriptDone());
}

// The results say in how many references text was cut to fit; a run with
// nothing cut, or that read nothing, says nothing of a run before it.
TEST_F(ConversionRun, TheResultsSayHowManyReferencesHadTextCut) {
  const std::string over = "TI  - " + std::string(501, 'x') + "\r\n\r\n";
  const std::string atLimit = "TI  - " + std::string(500, 'x') + "\r\n\r\n";
  const struct {
    std::string input;
    InputFormat format;
    const char* said;
  } cases[] = {
      {over + atLimit + over, InputFormat::Medline, "Text was cut to fit in 2 references."},
      {atLimit, InputFormat::Medline, ""},
      {over, InputFormat::Detect, "Text was cut to fit in 1 reference."},
      {"", InputFormat::Detect, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    dir.write("in.txt", c.input);
    std::filesystem::remove(dir.path("out.txt"));
    appSettings.inputFormat = c.format;
    keyAfterRun('k');
    runConversion();
    EXPECT_TRUE(headlessScriptDone());
    std::string line = headlessText(21, 5, 49);
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.said);
  }
}

class FileProblemDialog : public UiTest {};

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
      EXPECT_EQ(f.attr(row, 15), 0x30);
      ++row;
    }
    EXPECT_EQ(row + 1, c.promptRow);
    EXPECT_EQ(f.text(c.promptRow, 10, 54), "Please press the function key of your choice:");
    EXPECT_EQ(f.ch(5, 1), 218);
    EXPECT_EQ(f.ch(c.promptRow + 1, 80), 217);
    EXPECT_EQ(f.ch(c.promptRow + 2, 1), ' ');
    EXPECT_EQ(f.attr(20, 40), 0x50);
    EXPECT_EQ(f.cursorRow, c.promptRow);
    EXPECT_EQ(f.cursorColumn, 55);
    EXPECT_EQ(screenCopy(), before);
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 3);
  }
}

TEST_F(FileProblemDialog, KeysWithoutAChoiceDoNothingAndOthersBeep) {
  const struct {
    int key;
    int bells;
  } keys[] = {{KeyF1, 0},  {KeyF2, 0}, {KeyF7, 0}, {KeyF10, 1},  {KeyF11, 1},
              {KeyF12, 1}, {KeyUp, 1}, {'a', 1},   {KeyEnter, 1}};
  for (const auto& k : keys) {
    char name[fileNameSize] = "out.txt";
    headlessKey(k.key);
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
  headlessKey(KeyEnd);
  headlessType("x");
  headlessKey(KeyEsc);
  EXPECT_EQ(fileNotFound("Missing.", name, inputLabels), 4);
  EXPECT_EQ(std::string(name), "old.txtx");
  const Frame& editing = frames.at(1);
  EXPECT_EQ(editing.text(9, 2, 34), "Please enter new file name below:");
  EXPECT_EQ(editing.text(10, 2, 8), "old.txt");
  EXPECT_EQ(editing.attr(10, 2), 0x50);
  EXPECT_EQ(editing.text(12, 10, 20), std::string(11, ' '));
}
}  // namespace
