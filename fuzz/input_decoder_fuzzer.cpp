// libFuzzer target for the terminal's key and mouse decoder: whatever bytes a
// terminal (or a paste) sends, decoding goes on through them as the backend
// does, every event stays inside its buffer, and no sequence keeps the
// decoder waiting for ever.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/terminal/input_decoder.h"

namespace {
// Longer than any sequence the decoder waits for; the backend's buffer is larger.
constexpr int longestWait = 40;

void check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int buttons = 0;
  size_t at = 0;
  while (at < size) {
    int count = static_cast<int>(size - at);
    InputEvent event;
    DecodeResult result = decodeInput(data + at, count, &event);
    switch (result) {
      case DecodedEvent:
        check(event.length >= 1 && event.length <= count);
        if (event.kind == InputKey)
          check(event.keyCode != 0 && event.keyCode >= -255 && event.keyCode <= 255);
        if (event.kind == InputMouse) {
          buttons = mouseButtonsAfter(buttons, event);
          check(buttons >= 0 && buttons <= 3);
        }
        at += static_cast<size_t>(event.length);
        break;
      case NotASequence:
        check(data[at] == 27);
        at += 1;
        break;
      case NeedMoreBytes:
        // Only a short prefix may wait; then the backend's timer takes its
        // first byte as a key of its own.
        check(count < longestWait);
        at += 1;
        break;
    }
  }
  return 0;
}
