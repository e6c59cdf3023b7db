/*
 * Scripted keys drive the critical-error dialog on a headless screen, and the checks cover what it
 * draws, which keys it accepts and what each answer leads to. Some tests call the dialog or its
 * handler directly; snapshots queued among the keys fill frames, which show the dialog as it stood
 * while it waited for input. The seam tests install the handler under the stream layer and make a
 * write fail, so the answer has to travel back into the write. Keys are queued before the call
 * that reads them, because the dialog returns only once it has an answer.
 */
#include "shell/critical_error_dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "platform/text_stream.h"
#include "tests/support/work_dir.h"
#include "tests/support/ui_fixture.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
using CriticalErrorDialog = UiTest;

// The copy is unbounded, so mountPoint must fit the fixed array in CriticalError.
CriticalError diskError(int code, const char* mountPoint) {
  CriticalError error{};
  error.errorCode = code;
  std::strcpy(error.mountPoint, mountPoint);
  return error;
}

// The code is WriteFault, yet the expected text is the hardware message: the device flag outranks
// the error code.
CriticalError deviceError(const char* name) {
  CriticalError error{};
  error.errorCode = WriteFault;
  error.deviceError = true;
  std::strcpy(error.deviceName, name);
  return error;
}

TEST_F(CriticalErrorDialog, DiskErrorShowsItsTitleMessageAndOptionsAndRestoresTheScreen) {
  // A filled screen and an unusual cursor position make an incomplete restore visible in the
  // comparisons at the end.
  fillScreen();
  setCursor(3, 7);
  std::vector<uint8_t> before = screenCopy();
  snapshot();
  headlessKey('c');
  EXPECT_EQ(criticalErrorHandler(diskError(WriteProtect, "/media/floppy")), CriticalIgnore);
  const Frame& f = frames.at(0);
  // Both columns are included: 32 to 43 are the 12 characters of the title with its spaces.
  EXPECT_EQ(f.text(10, 32, 43), " Disk Error ");
  EXPECT_EQ(f.attr(10, 32), 0x7E);
  EXPECT_EQ(f.ch(10, 15), 218);  // the window's frame
  EXPECT_EQ(f.text(12, 20, 58), "Write protect on drive '/media/floppy'.");
  EXPECT_EQ(f.attr(12, 20), 0x70);
  EXPECT_EQ(f.text(14, 20, 43), "Please choose an option:");
  EXPECT_EQ(f.attr(14, 20), 0x7E);
  EXPECT_EQ(f.text(15, 23, 51), "Continue (ignore the problem)");
  EXPECT_EQ(f.text(16, 23, 50), "Try the operation over again");
  EXPECT_EQ(f.text(17, 23, 61), "Exit program (do this as a last resort)");
  for (int row = 15; row <= 17; ++row) {
    EXPECT_EQ(f.attr(row, 23), 0x7E) << row;
    EXPECT_EQ(f.attr(row, 24), 0x70) << row;
  }
  // The prompt fills columns 20 to 43; the cursor waits one blank further on, at 45, where the
  // answer is echoed.
  EXPECT_EQ(f.cursorRow, 14);
  EXPECT_EQ(f.cursorColumn, 45);
  EXPECT_EQ(screenCopy(), before);
  EXPECT_EQ(cursorRow(), 3);
  EXPECT_EQ(cursorColumn(), 7);
}

// The mount point gets what the fixed words leave of the 45 columns. "Write protect on drive ''."
// takes 26, leaving 19: 8 characters, three dots, 8 characters, or a 19-character path uncut.
// "Read fault on drive ''." takes 23, leaving 22, and the odd character goes to the tail: 9, dots,
// 10.
TEST_F(CriticalErrorDialog, TitleAndMessageFollowTheKindOfFailure) {
  const struct {
    CriticalError error;
    const char* title;
    const char* message;
  } cases[] = {
      {deviceError("LP0"), " Printer Error ", "Hardware error writing to output device."},
      {deviceError("TTYS0"), " Hardware Error ", "Hardware error writing to output device."},
      {diskError(DriveNotReady, "/mnt"), " Disk Error ", "Drive not ready on drive '/mnt'."},
      {diskError(ReadFault, "/"), " Disk Error ", "Read fault on drive '/'."},
      {diskError(40, "/"), " Disk Error ", "General failure on drive '/'."},
      // The window is 45 columns wide inside: a long mount point keeps both ends.
      {diskError(WriteProtect, "/srv/storage/very/long/mount/point/for/backups"), " Disk Error ",
       "Write protect on drive '/srv/sto.../backups'."},
      {diskError(ReadFault, "/srv/storage/very/long/mount/point/for/backups"), " Disk Error ",
       "Read fault on drive '/srv/stor...or/backups'."},
      {diskError(WriteProtect, "/media/nineteen-chr"), " Disk Error ",
       "Write protect on drive '/media/nineteen-chr'."},
  };
  for (const auto& c : cases) {
    frames.clear();
    snapshot();
    headlessKey('T');
    EXPECT_EQ(criticalErrorHandler(c.error), CriticalRetry);
    const Frame& f = frames.at(0);
    std::string title = c.title;
    std::string message = c.message;
    EXPECT_EQ(f.text(10, 32, 31 + static_cast<int>(title.size())), title);
    EXPECT_EQ(f.text(12, 20, 19 + static_cast<int>(message.size())), message);
  }
}

TEST_F(CriticalErrorDialog, OnlyTheThreeLettersAnswer) {
  // Plain numbers pin the values behind the names: 'e' must give 2, which the exit test below
  // expects as CriticalAbort.
  const struct {
    int key;
    int answer;
  } answers[] = {{'C', 0}, {'c', 0}, {'T', 1}, {'t', 1}, {'E', 2}, {'e', 2}};
  for (const auto& a : answers) {
    frames.clear();
    headlessKey('X');
    snapshot();
    headlessKey(KeyEnter);
    snapshot();
    headlessKey(KeyF1);  // two codes, 0 and 59 (";"), each read and refused
    snapshot();
    headlessKey(a.key);
    EXPECT_EQ(criticalErrorDialog("Write fault on drive '/'.", 0), a.answer) << static_cast<char>(a.key);
    // Each refused code's echo is blanked again before the next key is read.
    ASSERT_EQ(frames.size(), 3u);
    for (const Frame& f : frames) {
      EXPECT_EQ(f.ch(14, 45), ' ');
      EXPECT_EQ(f.attr(14, 45), 0x70);
      EXPECT_EQ(f.text(10, 32, 43), " Disk Error ");
    }
    EXPECT_TRUE(headlessScriptDone());
  }
}

// The dialog itself only returns CriticalAbort, so the final screen can still be read here; ending
// the process is checked in the seam tests.
TEST_F(CriticalErrorDialog, ExitLeavesTheTerminationLinesOnAClearedScreen) {
  fillScreen();
  headlessKey('e');
  EXPECT_EQ(criticalErrorDialog("Write fault on drive '/home'.", 0), CriticalAbort);
  EXPECT_EQ(headlessText(1, 1, 27), "Program terminated by user.");
  EXPECT_EQ(headlessAttr(1, 1), 0x0F);
  EXPECT_EQ(headlessText(2, 1, 12), " Disk Error ");
  EXPECT_EQ(headlessAttr(2, 2), 0x0E);
  EXPECT_EQ(headlessText(3, 1, 29), "Write fault on drive '/home'.");
  EXPECT_EQ(headlessAttr(3, 1), 0x0E);
  EXPECT_EQ(headlessRow(4), std::string(80, ' '));
  EXPECT_EQ(headlessAttr(20, 40), 0x07);
  EXPECT_EQ(cursorRow(), 4);
  EXPECT_EQ(cursorColumn(), 1);
}

// A write that fails once with EIO, as a failing disk would, then works.
int failures = 0;
// Returning 0 lets the call run, an errno value makes it fail. The count drops before the failure
// is reported, so a retry of the same write goes through.
int failWrites(StreamCall call, const char*) {
  if (call != StreamCall::Write || failures == 0) return 0;
  --failures;
  return EIO;
}

class CriticalErrorSeam : public UiTest {
 protected:
  WorkDir dir;
  void SetUp() override {
    UiTest::SetUp();
    installCriticalErrorHandler(criticalErrorHandler);
    setStreamFaultHook(failWrites);
  }
  // The hook, the handler and outputStream outlive a test, so all are put back. The hook goes
  // first, so that closing a stream cannot meet another injected fault.
  void TearDown() override {
    setStreamFaultHook(nullptr);
    installCriticalErrorHandler(nullptr);
    if (outputStream.isOpen()) outputStream.close();
  }
  // Writes one line through the stream layer, failing the first write.
  void writeFailingOnce() {
    failures = 1;
    openStream(outputStream, "out.txt", OpenMode::WriteCreateOrEmpty);
    outputStream.writeText("reference\n");
    // Flushing forces the write here, so the dialog appears inside this call and not at a later
    // close.
    outputStream.flush();
  }
};

TEST_F(CriticalErrorSeam, ContinueFailsTheOperation) {
  headlessKey('c');
  writeFailingOnce();
  EXPECT_TRUE(streamFailed(outputStream));
  outputStream.close();
  // failures is 0 by now, so a write at close would succeed; the empty file shows that the refused
  // text was dropped.
  EXPECT_EQ(dir.read("out.txt"), "");
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(CriticalErrorSeam, TryAgainRepeatsItWithoutASecondDialog) {
  // One key is queued, enough for one dialog; the repeated write has to succeed without asking.
  headlessKey('t');
  writeFailingOnce();
  EXPECT_TRUE(streamGood(outputStream));
  outputStream.close();
  EXPECT_EQ(dir.read("out.txt"), "reference\r\n");
  EXPECT_TRUE(headlessScriptDone());
}

TEST_F(CriticalErrorSeam, ExitEndsTheProgram) {
  headlessKey('e');
  // The statement runs in a child process, so the parent's key script is not used up and is not
  // checked afterwards.
  EXPECT_EXIT(writeFailingOnce(), ::testing::ExitedWithCode(3), "");
}
}  // namespace
