#include "platform/text_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/critical_error.h"

namespace {
std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

void spill(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// What the fault hook answers, and what the critical-error handler saw.
int injected = 0;
int injectOnce = 0;
StreamCall injectedCall = StreamCall::Write;
int handlerAnswer = CriticalIgnore;
int handlerCalls = 0;
CriticalError lastReport;

int hook(StreamCall call, const char*) {
  if (call != injectedCall || injectOnce == 0) return 0;
  --injectOnce;
  return injected;
}

int handler(const CriticalError& error) {
  ++handlerCalls;
  lastReport = error;
  return handlerAnswer;
}

class Streams : public ::testing::Test {
 protected:
  TextStream stream;
  std::string path;
  void SetUp() override {
    static const std::string run = std::to_string(std::random_device{}());
    path = "/tmp/nuvoro_streams_" + run + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::remove(path.c_str());
    setStreamFaultHook(hook);
    installCriticalErrorHandler(handler);
    injectOnce = 0;
    handlerCalls = 0;
    handlerAnswer = CriticalIgnore;
  }
  void TearDown() override {
    if (stream.isOpen()) stream.close();
    setStreamFaultHook(nullptr);
    installCriticalErrorHandler(nullptr);
    std::remove(path.c_str());
  }
  void inject(StreamCall call, int error, int times = 1) {
    injectedCall = call;
    injected = error;
    injectOnce = times;
  }
};

TEST_F(Streams, WritingStoresLineEndsAsCrLf) {
  openStream(stream, path.c_str(), OpenMode::WriteCreateOrEmpty);
  ASSERT_TRUE(streamGood(stream));
  stream.writeText("a\nb");
  stream.put('\n');
  stream.put('c');
  std::string big(200000, 'x');
  big[100000] = '\n';
  stream.write(big.data(), big.size());
  stream.close();
  EXPECT_TRUE(streamGood(stream));
  std::string expected = "a\r\nb\r\nc" + big.substr(0, 100000) + "\r\n" + big.substr(100001);
  EXPECT_EQ(slurp(path), expected);
}

TEST_F(Streams, ReadingDropsCrAndStopsAtCtrlZ) {
  spill(path, "one\r\n\r\ntw\ro\n\nlast\x1a" "after\n");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  char line[8];
  struct Step { int result; const char* text; } steps[] = {{3, "one"}, {0, ""}, {3, "two"}, {0, ""}, {4, "last"}, {-1, ""}};
  for (const Step& step : steps) {
    EXPECT_EQ(stream.readLine(line, sizeof line), step.result) << step.text;
    EXPECT_STREQ(line, step.text);
    // Only the read that obtains nothing at the end fails the stream.
    EXPECT_EQ(streamGood(stream), step.result >= 0) << step.text;
  }
  EXPECT_EQ(stream.state(), FailMark | EofMark);
  stream.resetToEndOfFile();
  EXPECT_TRUE(streamGood(stream));
  EXPECT_EQ(stream.state(), EofMark);
}

// A zero byte ends the kept text, as it ends any string; the rest of its
// line is skipped. The line "xyz" starts in one buffer load and has its zero
// byte in the next.
TEST_F(Streams, AZeroByteEndsTheLineText) {
  std::string filler(streamBufferSize - 10, 'f');
  spill(path, "plain\r\n" + filler + "\nxyz" + std::string(1, '\0') + "w\r\nab" + std::string(1, '\0') + "cd\nlast");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  char line[16];
  struct Step { int result; const char* text; } steps[] = {
      {5, "plain"}, {15, "fffffffffffffff"}, {3, "xyz"}, {2, "ab"}, {4, "last"}, {-1, ""}};
  for (const Step& step : steps) {
    EXPECT_EQ(stream.readLine(line, sizeof line), step.result) << step.text;
    EXPECT_STREQ(line, step.text);
  }
}

TEST_F(Streams, LongLinesAreCutAndTheirRestSkipped) {
  std::string longLine(200000, 'y');
  spill(path, "abcdefghij\n" + longLine + "\nnext");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  char line[5];
  EXPECT_EQ(stream.readLine(line, sizeof line), 4);
  EXPECT_STREQ(line, "abcd");
  EXPECT_EQ(stream.readLine(line, sizeof line), 4);
  EXPECT_STREQ(line, "yyyy");
  EXPECT_EQ(stream.readLine(line, sizeof line), 4);
  EXPECT_STREQ(line, "next");
  EXPECT_TRUE(streamGood(stream));
  EXPECT_EQ(stream.readLine(line, sizeof line), -1);
}

// Whole lines in place: any length, every CR dropped, zero bytes kept; the
// lines that straddle buffer loads (by one byte, by several loads) come whole.
TEST_F(Streams, WholeLinesOfAnyLength) {
  std::string straddling = std::string(streamBufferSize - 20, 'a') + "\r" + std::string(40, 'b');
  std::string huge(3 * streamBufferSize + 7, 'h');
  huge[streamBufferSize] = '\r';
  std::string withZero = std::string("ab") + '\0' + "cd";
  struct Step {
    std::string line;
  } steps[] = {
      {"one"}, {""}, {"tw\ro"}, {straddling}, {huge}, {withZero}, {"\r\r"}, {"last"},
  };
  std::string file;
  for (const Step& step : steps) file += step.line + (&step == &steps[3] ? "\r\n" : "\n");
  file.pop_back();  // the last line has no line end
  spill(path, file);
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  for (const Step& step : steps) {
    std::string expected;
    for (char c : step.line)
      if (c != '\r') expected += c;
    const char* text = nullptr;
    size_t length = 0;
    ASSERT_TRUE(stream.nextLine(text, length)) << step.line.size();
    EXPECT_EQ(std::string(text, length), expected) << step.line.size();
    EXPECT_TRUE(streamGood(stream));
  }
  const char* text = nullptr;
  size_t length = 1;
  EXPECT_FALSE(stream.nextLine(text, length));
  EXPECT_EQ(stream.state(), FailMark | EofMark);
}

// A last line of nothing but CRs is no line, as for readLine.
TEST_F(Streams, NothingButCrsAtTheEndIsNoLine) {
  spill(path, "x\n\r\r");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  const char* text = nullptr;
  size_t length = 0;
  EXPECT_TRUE(stream.nextLine(text, length));
  EXPECT_FALSE(stream.nextLine(text, length));
  EXPECT_FALSE(streamGood(stream));
}

TEST_F(Streams, CharactersAndDelimitedText) {
  spill(path, "ab\r\"cd\r\nef\"g");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  char text[16];
  EXPECT_EQ(stream.readUntil(text, sizeof text, '"'), 2);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(stream.readUntil(text, sizeof text, '"'), 0);  // empty, and still good
  EXPECT_TRUE(streamGood(stream));
  EXPECT_EQ(stream.get(), '"');
  EXPECT_EQ(stream.readUntil(text, 4, '"'), 3);
  EXPECT_STREQ(text, "cd\n");
  EXPECT_EQ(stream.peek(), 'e');
  EXPECT_EQ(stream.readUntil(text, sizeof text, '"'), 2);
  EXPECT_EQ(stream.get(), '"');
  EXPECT_EQ(stream.get(), 'g');
  EXPECT_TRUE(streamGood(stream));
  EXPECT_EQ(stream.get(), -1);
  EXPECT_TRUE(streamFailed(stream));
  EXPECT_EQ(stream.readUntil(text, sizeof text, '"'), -1);
}

TEST_F(Streams, OpenModesAndMarks) {
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  EXPECT_EQ(stream.state(), BadMark);  // missing file
  stream.close();
  EXPECT_TRUE(stream.state() & FailMark);  // closing what is not open
  spill(path, "old\n");
  openStream(stream, path.c_str(), OpenMode::WriteExclusive);
  EXPECT_TRUE(streamFailed(stream));
  EXPECT_STREQ(stream.errorText(), std::strerror(EEXIST));
  openStream(stream, path.c_str(), OpenMode::WriteAppend);
  ASSERT_TRUE(streamGood(stream));  // a successful open clears the marks
  stream.writeText("new\n");
  openStream(stream, path.c_str(), OpenMode::WriteAppend);
  EXPECT_TRUE(stream.state() & FailMark);  // already open
  stream.close();
  EXPECT_EQ(slurp(path), "old\nnew\r\n");
  openStream(stream, path.c_str(), OpenMode::WriteCreateOrEmpty);
  stream.close();
  EXPECT_EQ(slurp(path), "");
  openStream(stream, "/tmp", OpenMode::ReadExisting);
  EXPECT_TRUE(streamFailed(stream));  // a directory is no text file
  EXPECT_TRUE(fileExists(path.c_str()));
  EXPECT_TRUE(sameFile(path.c_str(), ("/tmp/./" + path.substr(5)).c_str()));
  EXPECT_FALSE(sameFile(path.c_str(), "/tmp"));
}

TEST_F(Streams, FullDiskSetsTheBadMarkWithoutADialog) {
  openStream(stream, "/dev/full", OpenMode::WriteAppend);
  ASSERT_TRUE(streamGood(stream));
  stream.writeText("x\n");
  stream.close();
  EXPECT_TRUE(stream.state() & BadMark);
  EXPECT_STREQ(stream.errorText(), std::strerror(ENOSPC));
  EXPECT_EQ(handlerCalls, 0);
  openStream(stream, path.c_str(), OpenMode::WriteCreateOrEmpty);
  inject(StreamCall::Write, EDQUOT);
  stream.writeText("x");
  stream.close();
  EXPECT_TRUE(streamFailed(stream));
  EXPECT_EQ(handlerCalls, 0);
}

TEST_F(Streams, CriticalErrorsAskTheHandler) {
  struct Case { StreamCall call; int error; int code; } cases[] = {
      {StreamCall::Open, EROFS, WriteProtect}, {StreamCall::Open, ENOMEDIUM, DriveNotReady},
      {StreamCall::Read, EIO, ReadFault},      {StreamCall::Write, EIO, WriteFault},
      {StreamCall::Write, ENXIO, DriveNotReady},
  };
  for (const Case& c : cases) {
    for (int answer : {CriticalRetry, CriticalIgnore}) {
      spill(path, "data\n");
      handlerCalls = 0;
      handlerAnswer = answer;
      OpenMode mode = c.call == StreamCall::Read ? OpenMode::ReadExisting : OpenMode::WriteAppend;
      if (c.call == StreamCall::Open) inject(c.call, c.error);
      openStream(stream, path.c_str(), mode);
      if (c.call != StreamCall::Open) inject(c.call, c.error);
      char line[8] = "";
      if (c.call == StreamCall::Read) stream.readLine(line, sizeof line);
      if (c.call == StreamCall::Write) {
        stream.writeText("more\n");
        stream.flush();
      }
      bool good = streamGood(stream);
      EXPECT_EQ(handlerCalls, 1) << c.error << " answer " << answer;
      EXPECT_EQ(lastReport.errorCode, c.code) << c.error;
      EXPECT_FALSE(lastReport.deviceError);
      EXPECT_EQ(lastReport.mountPoint[0], '/');
      // Try again repeats the call, which now succeeds; Continue fails it.
      EXPECT_EQ(good, answer == CriticalRetry) << c.error << " answer " << answer;
      if (c.call == StreamCall::Read) {
        EXPECT_STREQ(line, answer == CriticalRetry ? "data" : "");
      }
      if (stream.isOpen()) stream.close();
    }
  }
  // A refused read stays a hard failure when the run resets the input.
  spill(path, "data\n");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  inject(StreamCall::Read, EIO);
  char line[8];
  EXPECT_EQ(stream.readLine(line, sizeof line), -1);
  stream.resetToEndOfFile();
  EXPECT_TRUE(streamFailed(stream));
}

TEST_F(Streams, AFailingCharacterDeviceIsADeviceError) {
  openStream(stream, "/dev/null", OpenMode::WriteAppend);
  inject(StreamCall::Write, EIO);
  stream.writeText("page\n");
  stream.close();
  EXPECT_EQ(handlerCalls, 1);
  EXPECT_TRUE(lastReport.deviceError);
  EXPECT_STREQ(lastReport.deviceName, "NULL");
  EXPECT_TRUE(streamFailed(stream));
}
}  // namespace
