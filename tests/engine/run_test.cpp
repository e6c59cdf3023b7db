// The run: what it keeps when it stops, and where the input ends.
#include "engine/run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "engine/run_stop.h"
#include "platform/ending_signals.h"
#include "tests/support/engine_fixture.h"

namespace {
using TheRun = EngineTest;

std::string titled(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "TI  - T" + std::to_string(i) + "\n\n";
  return text;
}

// The signal comes after the third reference, while the rest of the small
// input already stands in the stream's buffer: no further read would look
// for it, so the run itself must.
void signalAfterThird(int count) {
  if (count == 3) std::raise(SIGTERM);
}

TEST_F(TheRun, ASignalAfterAReferenceKeepsExactlyTheFinishedOnes) {
  for (InputFormat format : {InputFormat::Medline, InputFormat::CommaDelimited}) {
    use(format, OutputFormat::CommaDelimited);
    std::string input = format == InputFormat::Medline ? titled(1, 9) : "";
    for (int i = 1; format == InputFormat::CommaDelimited && i <= 9; ++i)
      input += "\"A\",\"T" + std::to_string(i) + "\"\n";
    setProgressHook(signalAfterThird);
    holdEndingSignals();
    std::string out = convert(input);
    int held = heldEndingSignal();
    releaseEndingSignals();
    setProgressHook(nullptr);
    EXPECT_EQ(held, SIGTERM);
    EXPECT_EQ(count, 3) << static_cast<int>(format);
    EXPECT_NE(out.find("\"T3\""), std::string::npos);
    EXPECT_EQ(out.find("\"T4\""), std::string::npos);
    // A noted signal ends every later read: an empty hold forgets it.
    holdEndingSignals();
    releaseEndingSignals();
  }
}

// A Ctrl+Z ends the input, also in the first buffer of a file that runs on
// far beyond it.
TEST_F(TheRun, ACtrlZEndsTheInputInsideTheFirstBuffer) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  std::string out = convert(titled(1, 2) + "\x1A" + titled(3, 20000));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(out.find("\"T3\""), std::string::npos);
}
}  // namespace
