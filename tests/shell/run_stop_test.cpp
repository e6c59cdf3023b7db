// Stopping a run before its input ends: Esc confirmed with "y" in the
// stop question of "Go", or an ending signal held for the run. The finished
// references stay; the one under way is dropped, however long it is.
#include "engine/run_stop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/ending_signals.h"
#include "platform/headless/headless.h"
#include "platform/text_stream.h"
#include "shell/progress.h"
#include "tests/support/engine_fixture.h"
#include "ui/input.h"

namespace {
class RunStop : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setStopQuestion(askToStopRun);
  }
  void TearDown() override {
    setStopQuestion(nullptr);
    EngineTest::TearDown();
  }
};

// References for either reader: small ones with numbered titles, and a big
// one of about 200 KiB that no Esc look after a reference would reach in time.
std::string small(InputFormat format, int number) {
  std::string title = "T";
  title += std::to_string(number);  // not "T" + ...: GCC 12 at -O3 warns falsely there
  if (format == InputFormat::CommaDelimited) return "\"A\",\"" + title + "\"\n";
  return "TI  - " + title + "\n\n";
}

std::string big(InputFormat format) {
  if (format == InputFormat::CommaDelimited) return "\"A\",\"" + std::string(200000, 'w') + "\"\n";
  std::string text = "TI  - Big\n";
  for (int i = 0; i < 210; ++i) text += "   " + std::string(990, 'w') + "\n";
  return text + "\n";
}

std::string smalls(InputFormat format, int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += small(format, i);
  return text;
}

const InputFormat readersUnderTest[] = {InputFormat::Medline, InputFormat::CommaDelimited};

TEST_F(RunStop, EscConfirmedStopsAtAReferenceOrWithinTheNext64KiB) {
  for (InputFormat format : readersUnderTest) {
    const struct {
      const char* what;
      std::string input;
      int answer;
      int count;
    } cases[] = {
        {"between references", smalls(format, 1, 10), 'y', 1},
        {"in a big first reference", big(format) + smalls(format, 1, 2), 'y', 0},
        {"not confirmed", big(format) + smalls(format, 1, 2), 'n', 3},
    };
    for (const auto& c : cases) {
      headlessReset();
      use(format, OutputFormat::CommaDelimited);
      headlessKey(KeyEsc);
      headlessKey(c.answer);
      std::string out = convert(c.input);
      std::string where = std::string(c.what) + " " + std::to_string(static_cast<int>(format));
      EXPECT_EQ(count, c.count) << where;
      EXPECT_EQ(out.find("\"T1\"") != std::string::npos, c.count >= 1) << where;
      EXPECT_EQ(out.find("\"T2\"") != std::string::npos, c.count >= 2) << where;
      EXPECT_EQ(out.find("www") != std::string::npos, c.answer == 'n') << where;
      EXPECT_TRUE(headlessScriptDone()) << where;
    }
  }
}

TEST_F(RunStop, EscBetweenTaggedReferencesStopsOnlyWhenConfirmed) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  std::string input;
  for (int i = 1; i <= 10; ++i) input += "TI  - T" + std::to_string(i) + "\n\n";
  struct Case { int key; int answer; int count; } cases[] = {{KeyEsc, 'y', 1}, {KeyEsc, 'n', 10}, {'x', 0, 10}};
  for (const Case& c : cases) {
    headlessReset();
    headlessKey(c.key);
    if (c.answer) headlessKey(c.answer);
    std::string out = convert(input);
    EXPECT_EQ(count, c.count) << c.key << " " << c.answer;
    EXPECT_NE(out.find("\"T1\""), std::string::npos);
    EXPECT_EQ(out.find("\"T10\"") != std::string::npos, c.count == 10);
    EXPECT_TRUE(headlessScriptDone());
  }
}

// The fault seam raises the signal when the run asks for its second buffer:
// inside the big reference, after three small ones were finished.
int reads = 0;
int signalOnSecondRead(StreamCall call, const char*) {
  if (call == StreamCall::Read && ++reads == 2) std::raise(SIGTERM);
  return 0;
}

TEST_F(RunStop, AHeldSignalKeepsWhatWasFinishedAndDropsTheReferenceUnderWay) {
  for (InputFormat format : readersUnderTest) {
    use(format, OutputFormat::CommaDelimited);
    reads = 0;
    setStreamFaultHook(signalOnSecondRead);
    holdEndingSignals();
    std::string out = convert(smalls(format, 1, 3) + big(format) + smalls(format, 4, 5));
    releaseEndingSignals();
    setStreamFaultHook(nullptr);
    EXPECT_EQ(heldEndingSignal(), SIGTERM);
    EXPECT_EQ(count, 3) << static_cast<int>(format);
    EXPECT_NE(out.find("\"T3\""), std::string::npos);
    EXPECT_EQ(out.find("www"), std::string::npos);
    EXPECT_EQ(out.find("\"T4\""), std::string::npos);
    // A noted signal ends every later read: an empty hold forgets it, so
    // that the tests after this one in the same process read their input.
    holdEndingSignals();
    releaseEndingSignals();
  }
}
}  // namespace
