/*
 * Checks the faults that installTestFaults() takes from NUVORO_TEST_FAULT, written as
 * call:error:path with an optional number of failures at the end. setFault() stores the setting
 * and installs it; a text stream is then opened, read or written on a small file in the test's own
 * directory, and its state shows whether the fault struck. TearDown() removes both the hook and
 * the variable, since they would otherwise reach later tests in the same process.
 */
#include "platform/fault_injection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/critical_error.h"
#include "platform/text_stream.h"
#include "tests/support/work_dir.h"

namespace {
// One open, and a read or a write, of name; the stream as it ends.
struct Attempt {
  const char* call;
  void (*run)(TextStream& stream, const char* name);
};

void openOnly(TextStream& stream, const char* name) { openStream(stream, name, OpenMode::ReadExisting); }

void readOne(TextStream& stream, const char* name) {
  openStream(stream, name, OpenMode::ReadExisting);
  stream.get();
}

void writeOne(TextStream& stream, const char* name) {
  openStream(stream, name, OpenMode::WriteAppend);
  stream.writeText("line\n");
  stream.close();
}

const Attempt attempts[] = {{"open", openOnly}, {"read", readOne}, {"write", writeOne}};

class TestFaults : public ::testing::Test {
 protected:
  WorkDir dir;
  void SetUp() override {
    installCriticalErrorHandler(nullptr);  // a critical error simply fails the call
    dir.write("refs.txt", "x\r\n");
  }
  void TearDown() override {
    setStreamFaultHook(nullptr);
    unsetenv("NUVORO_TEST_FAULT");
  }
  static void setFault(const std::string& setting) {
    setenv("NUVORO_TEST_FAULT", setting.c_str(), 1);
    installTestFaults();
  }
  // One open, write and close of name: true when the line reached the file.
  static bool writeLine(const char* name) {
    TextStream stream;
    openStream(stream, name, OpenMode::WriteCreateOrEmpty);
    stream.writeText("line\n");
    // The verdict comes after close(), so that an error met only when buffered text is written out
    // counts too.
    stream.close();
    return streamGood(stream);
  }
};

TEST_F(TestFaults, EachCallItNamesFailsWithEachErrorItNames) {
  const struct {
    const char* name;
    int error;
  } errors[] = {{"EIO", EIO},       {"EROFS", EROFS},         {"ENXIO", ENXIO},
                {"ENODEV", ENODEV}, {"ENOMEDIUM", ENOMEDIUM}, {"ENOSPC", ENOSPC}};
  for (const auto& e : errors)
    for (const Attempt& a : attempts) {
      setFault(std::string(a.call) + ":" + e.name + ":refs.txt");
      TextStream stream;
      a.run(stream, "refs.txt");
      EXPECT_TRUE(streamFailed(stream)) << a.call << " " << e.name;
      EXPECT_STREQ(stream.errorText(), std::strerror(e.error)) << a.call << " " << e.name;
    }
}

TEST_F(TestFaults, TheNamedCallFailsTheGivenNumberOfTimesOnMatchingPathsOnly) {
  // The count of 2 is used up by the first two writes to refs.txt. The write to other.txt neither
  // fails nor uses any of it, and the third write to refs.txt goes through.
  setFault("write:ENOSPC:refs.txt:2");
  EXPECT_TRUE(writeLine("other.txt"));
  EXPECT_FALSE(writeLine("refs.txt"));
  EXPECT_FALSE(writeLine("refs.txt"));
  EXPECT_TRUE(writeLine("refs.txt"));
  EXPECT_EQ(dir.read("refs.txt"), "line\r\n");
}

TEST_F(TestFaults, AnUnsetOrMalformedSettingChangesNothing) {
  // In order: no setting, no path, a call name that is not known, an error name outside the list
  // tested above, and a count of zero.
  const char* settings[] = {"", "write:EIO", "append:EIO:refs.txt", "write:EPERM:refs.txt",
                            "write:EIO:refs.txt:0"};
  for (const char* setting : settings) {
    setFault(setting);
    EXPECT_TRUE(writeLine("refs.txt")) << setting;
  }
}
}  // namespace
