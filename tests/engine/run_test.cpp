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

// The second time one reference is counted: the first written in the
// second reading of a run that finds duplicates (the first reading counts
// the records read).
void signalOnTheSecondOne(int count) {
  static int ones = 0;
  if (count == 1 && ++ones == 2) std::raise(SIGTERM);
}

// Stopped before a group's last record is read, the run still writes the
// group's kept record it has read, unfilled by the records it never read.
TEST_F(TheRun, AStopBeforeAGroupEndsWritesTheKeptRecordItRead) {
  use(InputFormat::Medline, OutputFormat::Ris);
  std::string first = temporaryPath("first.nbib"), second = temporaryPath("second.csv");
  writeFile(first,
            "TI  - Gambling harms among older adults in regional Australia\nAU  - Hing N\nDP  - 2020\n"
            "AB  - What older adults lose.\n\nTI  - Cardiac output in neonates and infants after surgery\n\n");
  writeFile(second, "\"Hing N\",\"Gambling harms among older adults in regional Australia\",\"\",\"2020\",\"\","
                    "\"4\",\"\",\"\",\"\",\"\"\n");
  RunInput inputs[2] = {};
  inputs[0].file = first.c_str();
  inputs[0].name = "first.nbib";
  inputs[0].format = InputFormat::Medline;
  inputs[1].file = second.c_str();
  inputs[1].name = "second.csv";
  inputs[1].format = InputFormat::CommaDelimited;
  request.inputs = inputs;
  request.inputCount = 2;
  request.dedupe = true;
  request.sources = true;
  setProgressHook(signalOnTheSecondOne);
  holdEndingSignals();
  std::string out = convert("");
  int held = heldEndingSignal();
  releaseEndingSignals();
  setProgressHook(nullptr);
  EXPECT_EQ(held, SIGTERM);
  EXPECT_EQ(count, 2);
  size_t cardiac = out.find("TI  - Cardiac output");
  size_t gambling = out.find("TI  - Gambling harms");
  EXPECT_NE(cardiac, std::string::npos);
  EXPECT_NE(gambling, std::string::npos);
  EXPECT_LT(cardiac, gambling) << out;
  EXPECT_EQ(out.find("IS  - 4"), std::string::npos) << out;
  EXPECT_EQ(inputs[0].count, 2);
  holdEndingSignals();
  releaseEndingSignals();
}
}  // namespace
