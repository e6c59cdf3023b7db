// An ending signal noted while a run holds the signals (or the terminal's
// hang-up, which is noted as one) leaves no key to wait for: every wait for
// a key gives up at once with its "no answer", so that the run ends and the
// program with it. The headless backend fails a test whose wait would sleep.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/console.h"
#include "platform/ending_signals.h"
#include "platform/headless/headless.h"
#include "settings/app_settings.h"
#include "shell/critical_error_dialog.h"
#include "shell/file_problem_dialogs.h"
#include "ui/input.h"
#include "ui/popup.h"

namespace {
int readKey() { return consoleReadKey(); }
int plainWait() { return waitKeyOrClick(); }
int stopQuestion() { return confirm("input"); }
int diskError() { return criticalErrorDialog("Read fault on drive '/'.", 0); }
int missingInput() {
  static const char* const labels[10] = {"", "", "", "=Provide new name for file", "", "", "", "=Return", "", ""};
  char name[fileNameSize] = "in.med";
  return fileNotFound("The Input file you specified can't be found.  You may:", name, labels);
}

TEST(HeldSignalWaits, EveryKeyWaitGivesUpOnceASignalIsHeld) {
  const struct {
    const char* what;
    int (*wait)();
    int noAnswer;
  } cases[] = {
      {"console read", readKey, KeyEsc},
      {"key or click", plainWait, KeyEsc},
      {"stop question", stopQuestion, 0},
      {"critical error", diskError, CriticalIgnore},
      {"file problem", missingInput, 0},
  };
  for (const auto& c : cases) {
    headlessReset();
    holdEndingSignals();
    std::raise(SIGTERM);
    EXPECT_EQ(c.wait(), c.noAnswer) << c.what;
    releaseEndingSignals();
    // An empty hold forgets the signal for the waits of the next case.
    holdEndingSignals();
    releaseEndingSignals();
    EXPECT_FALSE(consoleInputEnded()) << c.what;
  }
}
}  // namespace
