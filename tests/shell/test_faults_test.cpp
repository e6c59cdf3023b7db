#include "shell/test_faults.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text_stream.h"
#include "tests/convert/work_dir.h"

namespace {
class TestFaults : public ::testing::Test {
 protected:
  WorkDir dir;
  void TearDown() override {
    setStreamFaultHook(nullptr);
    unsetenv("NUVORO_TEST_FAULT");
  }
  // One open, write and close of name: true when the line reached the file.
  static bool writeLine(const char* name) {
    TextStream stream;
    openStream(stream, name, OpenMode::WriteCreateOrEmpty);
    stream.writeText("line\n");
    stream.close();
    return streamGood(stream);
  }
};

TEST_F(TestFaults, TheNamedCallFailsTheGivenNumberOfTimesOnMatchingPathsOnly) {
  setenv("NUVORO_TEST_FAULT", "write:ENOSPC:refs.txt:2", 1);
  installTestFaults();
  EXPECT_TRUE(writeLine("other.txt"));
  EXPECT_FALSE(writeLine("refs.txt"));
  EXPECT_FALSE(writeLine("refs.txt"));
  EXPECT_TRUE(writeLine("refs.txt"));
  EXPECT_EQ(dir.read("refs.txt"), "line\r\n");
}

TEST_F(TestFaults, AnUnsetOrMalformedSettingChangesNothing) {
  const char* settings[] = {"", "write:EIO", "append:EIO:refs.txt", "write:EPERM:refs.txt",
                            "write:EIO:refs.txt:0"};
  for (const char* setting : settings) {
    setenv("NUVORO_TEST_FAULT", setting, 1);
    installTestFaults();
    EXPECT_TRUE(writeLine("refs.txt")) << setting;
  }
}
}  // namespace
