#include "platform/text_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Text written as it stands keeps every byte, across buffer loads and
// between converted writes, and nothing is written after a failure.
TEST_F(Streams, WritingAsItStandsKeepsEveryByte) {
  openStream(stream, path.c_str(), OpenMode::WriteCreateOrEmpty);
  ASSERT_TRUE(streamGood(stream));
  stream.writeText("a\n");
  std::string big(3 * streamBufferSize + 7, 'x');
  big[0] = '\n';
  big[streamBufferSize - 3] = '\r';
  big[streamBufferSize - 2] = '\n';
  big[big.size() - 1] = '\n';
  stream.writeAsIs(big.data(), big.size());
  stream.put('\n');
  stream.writeAsIs("\r\nz", 3);
  stream.close();
  EXPECT_TRUE(streamGood(stream));
  EXPECT_EQ(slurp(path), "a\r\n" + big + "\r\n\r\nz");

  openStream(stream, "/dev/full", OpenMode::WriteAppend);
  ASSERT_TRUE(streamGood(stream));
  stream.writeAsIs(big.data(), big.size());
  EXPECT_TRUE(stream.state() & BadMark);
  stream.close();
  EXPECT_STREQ(stream.errorText(), std::strerror(ENOSPC));

  TextStream closed;
  closed.writeAsIs("x", 1);
  EXPECT_TRUE(closed.state() & BadMark);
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

// Dropping controls takes them out of the very lines that hold them, and
// counts them there: in a line whole in the buffer, beside a CR of its own,
// in the second piece of a line that straddles buffer loads. TAB stays, and
// a clean line after them has nothing dropped.
TEST_F(Streams, ControlsGoFromTheLinesThatHoldThem) {
  std::string filler(streamBufferSize - 20, 'f');  // the line after it ends past the first load
  spill(path, std::string("a\x01\x1B" "b\r\n") + "c\r\x1F" "d\te\n" + filler + "\ng" +
                  std::string(10, 'h') + std::string(1, '\0') + "i\n" + "clean\n");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  stream.setDropControls(true);
  struct Step {
    std::string text;
    size_t dropped;
  } steps[] = {{"ab", 2}, {"cd\te", 1}, {filler, 0}, {"g" + std::string(10, 'h') + "i", 1}, {"clean", 0}};
  for (const Step& step : steps) {
    const char* text = nullptr;
    size_t length = 0;
    ASSERT_TRUE(stream.nextLine(text, length)) << step.text.size();
    EXPECT_EQ(std::string(text, length), step.text) << step.text.size();
    EXPECT_EQ(stream.textLength(text, length), length) << step.text.size();
    EXPECT_EQ(stream.takeDroppedControls(), step.dropped) << step.text.size();
  }
}

// The line ends the one search of a line can meet: a CR LF whose LF comes
// with the next buffer load, CRs before a CR LF, a CR that ends no line.
TEST_F(Streams, CrLfAtTheEndOfABufferLoad) {
  std::string first(streamBufferSize - 3, 'c');  // after "a\n", its CR is the load's last byte
  spill(path, "a\n" + first + "\r\nnext\r\r\nx\ry\r\n\r\n");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  for (std::string expected : {std::string("a"), first, std::string("next"), std::string("xy"), std::string()}) {
    const char* text = nullptr;
    size_t length = 0;
    ASSERT_TRUE(stream.nextLine(text, length)) << expected.size();
    EXPECT_EQ(std::string(text, length), expected) << expected.size();
  }
  const char* text = nullptr;
  size_t length = 0;
  EXPECT_FALSE(stream.nextLine(text, length));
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

// Chunks: what the reads would deliver, in blocks of at most the room
// given, the CRs dropped (a block of nothing but CRs is no chunk), across
// buffer loads, up to a Ctrl+Z; 0 only at the end.
TEST_F(Streams, ChunksCarryEveryCharacterButTheCrs) {
  std::string body = "<a>\r\n" + std::string(70000, 'x') + "\r\r\r" + std::string(70000, 'y') + "</a>";
  spill(path, body + "\x1Ahidden");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  std::string read;
  char chunk[4096];
  size_t largest = 0;
  for (size_t got; (got = stream.readChunk(chunk, sizeof chunk)) > 0;) {
    read.append(chunk, got);
    largest = got > largest ? got : largest;
  }
  std::string expected = body;
  expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
  EXPECT_EQ(read, expected);
  EXPECT_EQ(largest, sizeof chunk);
  EXPECT_TRUE(stream.state() & EofMark);
  EXPECT_EQ(stream.readChunk(chunk, sizeof chunk), 0u);
}

// Skipping copies nothing, counts the line ends it passes, stops before the
// delimiter, and across buffer loads; at the end it fails nothing.
TEST_F(Streams, SkippingDelimitedText) {
  std::string longRun = std::string(70000, 'x') + "\n" + std::string(70000, 'y') + "\r\n";
  spill(path, "ab\n\r\ncd\"\"" + longRun + "z\"tail\n\nrest");
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  EXPECT_EQ(stream.skipUntil('"'), 2);
  EXPECT_EQ(stream.get(), '"');
  EXPECT_EQ(stream.skipUntil('"'), 0);  // the delimiter is next
  EXPECT_EQ(stream.get(), '"');
  EXPECT_EQ(stream.skipUntil('"'), 2);
  EXPECT_EQ(stream.get(), '"');
  EXPECT_EQ(stream.skipUntil('\n'), 0);  // a line end as the delimiter is left unread, not counted
  EXPECT_EQ(stream.get(), '\n');
  EXPECT_EQ(stream.skipUntil('"'), 1);
  EXPECT_TRUE(streamGood(stream));
  EXPECT_TRUE(stream.state() & EofMark);
  EXPECT_EQ(stream.skipUntil('"'), 0);
  EXPECT_EQ(stream.get(), -1);
  EXPECT_TRUE(streamFailed(stream));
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

namespace {
int readHookCalls = 0;
int readHookStopsAt = 0;
bool countedReadHook() { return ++readHookCalls == readHookStopsAt; }
}  // namespace

// However long the input, and though no line ends in it, the hook is asked
// before every further buffer; true ends the input where it stands.
TEST_F(Streams, TheReadHookIsAskedEveryBufferAndCanEndTheInput) {
  spill(path, std::string(5 * streamBufferSize, 'z'));
  const struct {
    int stopsAt;
    size_t read;
    int calls;
  } cases[] = {{0, 5 * streamBufferSize, 5}, {2, 2 * streamBufferSize, 2}, {1, streamBufferSize, 1}};
  for (const auto& c : cases) {
    readHookCalls = 0;
    readHookStopsAt = c.stopsAt;
    openStream(stream, path.c_str(), OpenMode::ReadExisting);
    stream.setReadHook(countedReadHook);
    size_t read = 0;
    while (stream.get() >= 0) ++read;
    stream.setReadHook(nullptr);
    EXPECT_EQ(read, c.read) << c.stopsAt;
    EXPECT_EQ(readHookCalls, c.calls) << c.stopsAt;
    EXPECT_EQ(stream.state() & HardMark, 0) << c.stopsAt;
    stream.close();
  }
}

// A pipe whose writer has stalled keeps asking the hook while it waits.
TEST_F(Streams, AStalledPipeAsksTheReadHookWhileItWaits) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  int writer = ::open(path.c_str(), O_RDWR);  // a writer that never closes
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "a\n", 2), 2);
  readHookCalls = 0;
  readHookStopsAt = 2;
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  stream.setReadHook(countedReadHook);
  EXPECT_EQ(stream.get(), 'a');
  EXPECT_EQ(stream.get(), '\n');
  EXPECT_EQ(stream.get(), -1);
  stream.setReadHook(nullptr);
  EXPECT_EQ(readHookCalls, 2);
  EXPECT_EQ(stream.state() & HardMark, 0);
  ::close(writer);
}

namespace {
// The wait hook of a FIFO test: counts its calls and opens the other end on
// call number otherEndAt, or gives up on call number giveUpAt.
struct FifoWait {
  const char* path = nullptr;
  bool forWriting = false;
  int calls = 0;
  int otherEndAt = 0;
  int giveUpAt = 0;
  int otherEnd = -1;
  bool overSeen = false;
} fifoWait;

bool fifoWaitHook(int waitMs) {
  if (waitMs < 0) {
    fifoWait.overSeen = true;
    return false;
  }
  ++fifoWait.calls;
  if (fifoWait.calls == fifoWait.otherEndAt) {
    // A writer for the stream that reads, and a reader for the one that writes.
    fifoWait.otherEnd =
        ::open(fifoWait.path, fifoWait.forWriting ? O_RDONLY | O_NONBLOCK : O_WRONLY | O_NONBLOCK);
    if (!fifoWait.forWriting && fifoWait.otherEnd >= 0 && ::write(fifoWait.otherEnd, "x\n", 2) != 2)
      return true;
  }
  return fifoWait.calls == fifoWait.giveUpAt;
}
}  // namespace

TEST_F(Streams, AFifoWaitsForItsOtherEndInAWaitTheHookCanEnd) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  setStreamWaitHook(fifoWaitHook);
  const struct {
    OpenMode mode;
    int otherEndAt;
    int giveUpAt;
  } cases[] = {{OpenMode::ReadExisting, 0, 3},
               {OpenMode::WriteAppend, 0, 3},
               {OpenMode::ReadExisting, 2, 0},
               {OpenMode::WriteCreateOrEmpty, 2, 0}};
  for (const auto& c : cases) {
    fifoWait = FifoWait{path.c_str(), c.mode != OpenMode::ReadExisting, 0, c.otherEndAt, c.giveUpAt};
    openStream(stream, path.c_str(), c.mode);
    bool opened = c.giveUpAt == 0;
    EXPECT_EQ(streamGood(stream), opened) << c.giveUpAt;
    EXPECT_EQ(fifoWait.calls, opened ? c.otherEndAt : c.giveUpAt);
    EXPECT_TRUE(fifoWait.overSeen);
    if (!opened) {
      EXPECT_STREQ(stream.errorText(), std::strerror(ECANCELED));
    } else if (!fifoWait.forWriting) {
      EXPECT_EQ(stream.get(), 'x');
    }
    if (opened && fifoWait.forWriting) {
      stream.writeText("y\n");
      stream.flush();
      char got[4] = {};
      EXPECT_EQ(::read(fifoWait.otherEnd, got, sizeof got), 3);
      EXPECT_STREQ(got, "y\r\n");
    }
    if (stream.isOpen()) stream.close();
    if (fifoWait.otherEnd >= 0) ::close(fifoWait.otherEnd);
  }
  setStreamWaitHook(nullptr);
}

TEST_F(Streams, AnOutputDeletedWhileOpenHasNoNameLeft) {
  openStream(stream, path.c_str(), OpenMode::WriteCreateOrEmpty);
  stream.writeText("kept\n");
  EXPECT_TRUE(stream.stillNamed());
  std::remove(path.c_str());
  EXPECT_FALSE(stream.stillNamed());
}

// The disk named is the one the file is on, through links and "..".
TEST_F(Streams, ACriticalErrorNamesTheMountPointOfTheResolvedPath) {
  CriticalError report;
  ASSERT_TRUE(describeCriticalError(EIO, false, -1, "/dev/shm/x", report));
  if (std::strcmp(report.mountPoint, "/dev/shm") != 0) GTEST_SKIP() << "/dev/shm is no mount point here";
  std::string link = path + "_link";
  std::remove(link.c_str());
  ASSERT_EQ(symlink("/dev/shm", link.c_str()), 0);
  const struct {
    std::string path;
    const char* mountPoint;
  } cases[] = {
      {"/dev/shm/../../tmp/missing", "/"},  {"/tmp/../dev/shm/missing", "/dev/shm"},
      {link + "/missing", "/dev/shm"},      {link, "/dev/shm"},
      {"/tmp/no/such/directory/file", "/"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(describeCriticalError(EIO, true, -1, c.path.c_str(), report));
    EXPECT_STREQ(report.mountPoint, c.mountPoint) << c.path;
  }
  std::remove(link.c_str());
}

// Try again after a read fault in the middle of a file goes on with the
// bytes after the last ones delivered; a retry that finds the end of the
// file there has not read what failed, and the fault stands.
TEST_F(Streams, TryAgainAfterAReadFaultGoesOnWhereItFailed) {
  std::string content;
  for (int i = 0; content.size() < 3 * streamBufferSize; ++i) content += std::to_string(i) + "\n";
  spill(path, content);
  handlerAnswer = CriticalRetry;
  const struct {
    size_t faultAt;  // characters read before the fault
    bool good;
  } cases[] = {{streamBufferSize, true}, {2 * streamBufferSize + 7, true}, {content.size(), false}};
  for (const auto& c : cases) {
    handlerCalls = 0;
    openStream(stream, path.c_str(), OpenMode::ReadExisting);
    std::string read;
    while (read.size() < c.faultAt) read += static_cast<char>(stream.get());
    inject(StreamCall::Read, EIO);
    for (int ch; (ch = stream.get()) >= 0;) read += static_cast<char>(ch);
    EXPECT_EQ(read, content) << c.faultAt;
    EXPECT_EQ(handlerCalls, 1) << c.faultAt;
    stream.resetToEndOfFile();
    EXPECT_EQ(streamGood(stream), c.good) << c.faultAt;
    stream.close();
  }
}
