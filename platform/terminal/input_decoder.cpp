#include "platform/terminal/input_decoder.h"

#include "platform/scan_codes.h"
#include "platform/terminal/cp437.h"

namespace {
constexpr unsigned char esc = 27;
// A control sequence longer than this is garbage, not a key.
constexpr int longestSequence = 32;

struct CtrlVariant {
  int plain;
  int withCtrl;
};
// The keys the PC keyboard gave a code of their own when Ctrl was held.
constexpr CtrlVariant ctrlVariants[] = {
    {ScanLeft, ScanCtrlLeft}, {ScanRight, ScanCtrlRight}, {ScanEnd, ScanCtrlEnd}, {ScanHome, ScanCtrlHome},
    {ScanPgUp, ScanCtrlPgUp}, {ScanPgDn, ScanCtrlPgDn},   {ScanUp, ScanCtrlUp},   {ScanDown, ScanCtrlDown},
    {ScanIns, ScanCtrlIns},   {ScanDel, ScanCtrlDel},
};

int withModifier(int scan, bool ctrl) {
  if (ctrl)
    for (const CtrlVariant& v : ctrlVariants)
      if (v.plain == scan) return v.withCtrl;
  return scan;
}

struct KeyName {
  int name;  // the final letter, or the number of "Esc [ n ~"
  int scan;
};

// Final letters of "Esc [ ... X" and "Esc O X".
constexpr KeyName letterKeys[] = {
    {'A', ScanUp}, {'B', ScanDown}, {'C', ScanRight}, {'D', ScanLeft}, {'H', ScanHome},     {'F', ScanEnd},
    {'P', ScanF1}, {'Q', ScanF2},   {'R', ScanF3},    {'S', ScanF4},   {'Z', ScanShiftTab},
};

// The Linux console's F1 to F5: "Esc [ [ A" to "E".
constexpr KeyName consoleKeys[] = {
    {'A', ScanF1}, {'B', ScanF2}, {'C', ScanF3}, {'D', ScanF4}, {'E', ScanF5},
};

// The numbers of "Esc [ n ~": xterm's, and rxvt's 7 and 8 for Home and End.
constexpr KeyName numberKeys[] = {
    {1, ScanHome}, {7, ScanHome}, {2, ScanIns}, {3, ScanDel},  {4, ScanEnd},  {8, ScanEnd},  {5, ScanPgUp},
    {6, ScanPgDn}, {11, ScanF1},  {12, ScanF2}, {13, ScanF3},  {14, ScanF4},  {15, ScanF5},  {17, ScanF6},
    {18, ScanF7},  {19, ScanF8},  {20, ScanF9}, {21, ScanF10}, {23, ScanF11}, {24, ScanF12},
};

// The scan code named in the table, or 0.
template <int n>
int scanOf(const KeyName (&table)[n], int name) {
  for (const KeyName& k : table)
    if (k.name == name) return k.scan;
  return 0;
}

DecodeResult key(InputEvent* event, int length, int keyCode) {
  *event = {};
  event->kind = InputKey;
  event->length = length;
  event->keyCode = keyCode;
  return DecodedEvent;
}

DecodeResult ignored(InputEvent* event, int length) {
  *event = {};
  event->kind = InputIgnored;
  event->length = length;
  return DecodedEvent;
}

DecodeResult scanKey(InputEvent* event, int length, int scan) {
  return scan ? key(event, length, -scan) : ignored(event, length);
}

DecodeResult mouse(InputEvent* event, int length, int code, bool release, int x, int y) {
  *event = {};
  event->kind = InputMouse;
  event->length = length;
  event->button = code & ~(4 | 8 | 16 | 32);  // without Shift, Meta, Ctrl and the motion bit
  event->motion = (code & 32) != 0;
  event->release = release;
  event->column = x;
  event->row = y;
  return DecodedEvent;
}

// "Esc [ M b x y": three bytes, each 32 more than its value, cells from 1.
DecodeResult decodeX10Mouse(const unsigned char* bytes, int count, InputEvent* event) {
  if (count < 6) return NeedMoreBytes;
  int code = bytes[3] - 32;
  bool release = (code & 3) == 3 && !(code & (32 | 64));
  return mouse(event, 6, code, release, bytes[4] - 32, bytes[5] - 32);
}

// A control sequence "Esc [" parameters, intermediates and a final byte; the
// parameters are read as up to three numbers separated by ";". The SGR mouse
// report "Esc [ < b ; x ; y M" (press) or "m" (release) is one of them.
DecodeResult decodeCsi(const unsigned char* bytes, int count, InputEvent* event) {
  if (count < 3) return NeedMoreBytes;
  if (bytes[2] == 'M') return decodeX10Mouse(bytes, count, event);
  if (bytes[2] == '[') {
    if (count < 4) return NeedMoreBytes;
    return scanKey(event, 4, scanOf(consoleKeys, bytes[3]));
  }
  int numbers[3] = {0, 0, 0};
  int numberCount = 0;
  bool sgrMouse = bytes[2] == '<';
  bool privateMarker = sgrMouse || bytes[2] == '?' || bytes[2] == '>' || bytes[2] == '=';
  int i = privateMarker ? 3 : 2;
  for (; i < count; ++i) {
    unsigned char c = bytes[i];
    if (c >= '0' && c <= '9') {
      if (numberCount == 0) numberCount = 1;
      if (numberCount <= 3 && numbers[numberCount - 1] < 10000)
        numbers[numberCount - 1] = numbers[numberCount - 1] * 10 + (c - '0');
    } else if (c == ';' || c == ':') {
      numberCount = (numberCount == 0 ? 1 : numberCount) + 1;
    } else if (c >= 0x20 && c <= 0x2F && c != '$') {
      // an intermediate byte: the final one follows
    } else {
      break;
    }
    if (i + 1 >= longestSequence) return ignored(event, i + 1);
  }
  if (i >= count) return NeedMoreBytes;
  unsigned char final = bytes[i];
  int length = i + 1;
  if (final < 0x40 && final != '$') return ignored(event, i);  // not a control sequence: drop what came
  if (sgrMouse) {
    if ((final != 'M' && final != 'm') || numberCount != 3) return ignored(event, length);
    return mouse(event, length, numbers[0], final == 'm', numbers[1], numbers[2]);
  }
  if (privateMarker) return ignored(event, length);
  // A second number is xterm's modifier: 1 + (1 Shift, 2 Alt, 4 Ctrl). rxvt
  // marks Ctrl with a final "^" (and Shift with "$").
  bool ctrl = (numberCount >= 2 && numbers[1] > 0 && ((numbers[1] - 1) & 4)) || final == '^';
  if (final == '~' || final == '^' || final == '$')
    return scanKey(event, length, withModifier(scanOf(numberKeys, numbers[0]), ctrl));
  return scanKey(event, length, withModifier(scanOf(letterKeys, final), ctrl));
}

// "Esc O X": the keys in the terminal's application mode, and rxvt's Ctrl
// with the arrows as lower-case letters. Some terminals put the modifier
// digit in between ("Esc O 5 D").
DecodeResult decodeSs3(const unsigned char* bytes, int count, InputEvent* event) {
  int i = 2;
  int modifier = 0;
  while (i < count && bytes[i] >= '0' && bytes[i] <= '9') {
    if (modifier < 10000) modifier = modifier * 10 + (bytes[i] - '0');
    if (++i >= longestSequence) return ignored(event, i);
  }
  if (i >= count) return NeedMoreBytes;
  unsigned char final = bytes[i];
  int length = i + 1;
  bool ctrl = modifier > 0 && ((modifier - 1) & 4);
  switch (final) {
    case 'a':
      return scanKey(event, length, withModifier(ScanUp, true));
    case 'b':
      return scanKey(event, length, withModifier(ScanDown, true));
    case 'c':
      return scanKey(event, length, withModifier(ScanRight, true));
    case 'd':
      return scanKey(event, length, withModifier(ScanLeft, true));
    case 'M':
      return key(event, length, 13);  // Enter on the keypad
    default:
      return scanKey(event, length, withModifier(scanOf(letterKeys, final), ctrl));
  }
}

// A character typed beyond ASCII arrives in UTF-8; the program sees its
// code page 437 code, or nothing when the code page has no such character.
// The glyphs of the control range (a typed "•" is code 7) are not keys.
DecodeResult decodeUtf8(const unsigned char* bytes, int count, InputEvent* event) {
  unsigned char lead = bytes[0];
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (lead < 0xC2 || lead > 0xF4) return ignored(event, 1);
  char32_t codePoint = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (i >= count) return NeedMoreBytes;
    if ((bytes[i] & 0xC0) != 0x80) return ignored(event, i);
    codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
  }
  int code = unicodeToCp437(codePoint);
  return code >= 0x80 ? key(event, length, code) : ignored(event, length);
}
}  // namespace

DecodeResult decodeInput(const unsigned char* bytes, int count, InputEvent* event) {
  if (count <= 0) return NeedMoreBytes;
  unsigned char first = bytes[0];
  if (first == esc) {
    if (count < 2) return NeedMoreBytes;
    if (bytes[1] == '[') return decodeCsi(bytes, count, event);
    if (bytes[1] == 'O') return decodeSs3(bytes, count, event);
    return NotASequence;
  }
  if (first == 0) return key(event, 1, -ScanNul);  // Ctrl+Space: the PC gave NUL as an extended key
  if (first == 127) return key(event, 1, 8);  // the terminal's Backspace is DEL
  if (first < 0x80) return key(event, 1, first);
  return decodeUtf8(bytes, count, event);
}

int mouseButtonsAfter(int buttons, const InputEvent& report) {
  if (report.button >= 64) return buttons;  // the wheel
  if (report.motion) return report.button == 3 ? 0 : buttons;
  int bit = report.button == 0 ? 1 : report.button == 2 ? 2 : 0;
  if (report.release) return report.button == 3 ? 0 : buttons & ~bit;
  return buttons | bit;
}
