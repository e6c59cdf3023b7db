// The batch converter's backend: the engine's looks for input find nothing
// and never block; a wait for a key, which no batch run may make, ends the
// program with status 70 and names the call instead of hanging.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/mouse_driver.h"
#include "platform/program.h"

namespace {
TEST(QuietBackend, StartsWithoutATerminalAndFindsNoKeyAndNoMouse) {
  ASSERT_TRUE(platformStart());
  for (int look = 0; look < 3; ++look) EXPECT_FALSE(consoleKeyWaiting());
  EXPECT_EQ(mouseDriverReset(), 0);
}

TEST(QuietBackendDeathTest, AWaitForAKeyEndsTheProgramNamingTheCall) {
  const struct {
    const char* label;
    int (*wait)();
  } waits[] = {
      {"consoleReadKey", consoleReadKey},
      {"consoleReadKeyEcho", consoleReadKeyEcho},
      {"consoleWaitInput",
       [] {
         consoleWaitInput();
         return 0;
       }},
  };
  for (const auto& w : waits)
    EXPECT_EXIT(w.wait(), ::testing::ExitedWithCode(70), "^nuvoro-convert: backendPump waited for a key")
        << w.label;
}
}  // namespace
