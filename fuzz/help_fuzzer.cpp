// libFuzzer target for the help-file reader: the bytes after a short header
// are Nuvoro.Hlp, the header picks the context and the keys and clicks of the
// viewing. Whatever the file holds, the viewer stays inside its topic and
// its window, and closing it gives the screen and the cursor back exactly.
// Header: byte 0 the context number, byte 1 the number of steps (low four
// bits), then one byte a step; Esc always ends the script.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/app_settings.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "shell/help_viewer.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {
constexpr int keys[] = {KeyUp, KeyDown, KeyPgUp, KeyPgDn, KeyHome, KeyEnd, 'x', KeyEnter};
constexpr int keyCount = sizeof keys / sizeof keys[0];

void check(bool condition) {
  if (!condition) std::abort();
}

// A step byte: a key of the table, or a left click on a column of the
// key-hint line (row 23).
void scriptStep(uint8_t step) {
  if (step & 0x80)
    headlessClick(1, 23, 1 + (step & 0x7F) % 50);
  else
    headlessKey(keys[step % keyCount]);
}

// A directory of its own, made the current one once: the viewer looks for
// Nuvoro.Hlp there first.
void enterWorkDir() {
  static bool entered = false;
  if (entered) return;
  char name[] = "/tmp/nuvoro_fuzz_help_XXXXXX";
  check(mkdtemp(name) != nullptr && chdir(name) == 0);
  entered = true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t steps = data[1] & 0x0F;
  const size_t headerSize = 2 + steps;
  if (size < headerSize) return 0;
  enterWorkDir();
  FILE* file = std::fopen("Nuvoro.Hlp", "wb");
  if (!file) return 0;
  std::fwrite(data + headerSize, 1, size - headerSize, file);
  std::fclose(file);

  headlessReset();
  appSettings.monochrome = 0;
  initColorScheme();
  mouseDetect();
  installMouseHandler();
  calibrateMouse();
  for (size_t i = 0; i < steps; ++i) scriptStep(data[2 + i]);
  headlessKey(KeyEsc);

  for (int i = 0; i < videoBytes; ++i) videoMemory[i] = static_cast<uint8_t>(i * 7 + 3);
  uint8_t before[videoBytes];
  std::memcpy(before, videoMemory, videoBytes);
  setCursor(9, 17);
  showHelp(data[0]);
  check(std::memcmp(before, videoMemory, videoBytes) == 0);
  check(cursorRow() == 9 && cursorColumn() == 17);
  return 0;
}
