#pragma once
// Terminal input to what the PC keyboard and mouse gave: the bytes a terminal
// sends for a key (plain characters, UTF-8, escape sequences of xterm, the
// Linux console and rxvt) and xterm mouse reports (SGR 1006 and the older
// X10 form). A pure function over a byte buffer, so every sequence can be
// tested byte by byte.

enum DecodeResult {
  DecodedEvent,   // the event is filled in; it took event.length bytes
  NeedMoreBytes,  // the buffer is a prefix of a sequence; wait a little for the rest
  NotASequence,   // an Esc that starts no sequence: the Esc key itself
};

enum InputKind {
  InputKey,      // keyCode as consolePushKey takes it: character, or minus a scan code
  InputMouse,    // a mouse report
  InputIgnored,  // a sequence we know the shape of but have no key for
};

struct InputEvent {
  InputKind kind;
  int length;
  int keyCode;
  // Mouse: the button field of the report (0 left, 1 middle, 2 right, 3 none;
  // 64 and up the wheel), whether it is a release or a movement, and the cell.
  int button;
  bool release;
  bool motion;
  int row;
  int column;
};

DecodeResult decodeInput(const unsigned char* bytes, int count, InputEvent* event);

// The driver's button state after a report: bit 0 left, bit 1 right. Pressing
// the second button while the first is held gives 3.
int mouseButtonsAfter(int buttons, const InputEvent& report);
