#include <gtest/gtest.h>

#include <string>

#include "platform/scan_codes.h"
#include "platform/terminal/input_decoder.h"

namespace {
DecodeResult decode(const std::string& bytes, InputEvent* event) {
  return decodeInput(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                     event);
}

std::string shown(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 27)
      text += "Esc ";
    else if (c < 32 || c >= 127)
      text += "\\x" + std::to_string(c) + " ";
    else
      text += static_cast<char>(c);
  }
  return text;
}

struct KeyCase {
  const char* bytes;
  int keyCode;
};

// The bytes of xterm, tmux, the Linux console and rxvt for every key the
// program knows.
// clang-format off
const KeyCase keyCases[] = {
    {"\033OP", -ScanF1},            {"\033[11~", -ScanF1},          {"\033[[A", -ScanF1},
    {"\033OQ", -ScanF2},            {"\033[12~", -ScanF2},          {"\033OR", -ScanF3},
    {"\033[13~", -ScanF3},          {"\033OS", -ScanF4},            {"\033[14~", -ScanF4},
    {"\033[15~", -ScanF5},          {"\033[[E", -ScanF5},           {"\033[17~", -ScanF6},
    {"\033[18~", -ScanF7},          {"\033[19~", -ScanF8},          {"\033[20~", -ScanF9},
    {"\033[21~", -ScanF10},         {"\033[23~", -ScanF11},         {"\033[24~", -ScanF12},
    {"\033[H", -ScanHome},          {"\033OH", -ScanHome},          {"\033[1~", -ScanHome},
    {"\033[7~", -ScanHome},         {"\033[A", -ScanUp},            {"\033OA", -ScanUp},
    {"\033[5~", -ScanPgUp},         {"\033[D", -ScanLeft},          {"\033OD", -ScanLeft},
    {"\033[C", -ScanRight},         {"\033OC", -ScanRight},         {"\033[F", -ScanEnd},
    {"\033OF", -ScanEnd},           {"\033[4~", -ScanEnd},          {"\033[8~", -ScanEnd},
    {"\033[B", -ScanDown},          {"\033OB", -ScanDown},          {"\033[6~", -ScanPgDn},
    {"\033[2~", -ScanIns},          {"\033[3~", -ScanDel},          {"\033[Z", -ScanShiftTab},
    {"\033[1;5D", -ScanCtrlLeft},   {"\033Od", -ScanCtrlLeft},      {"\033[1;5C", -ScanCtrlRight},
    {"\033Oc", -ScanCtrlRight},     {"\033[1;5F", -ScanCtrlEnd},    {"\033[4;5~", -ScanCtrlEnd},
    {"\033[8^", -ScanCtrlEnd},      {"\033[1;5H", -ScanCtrlHome},   {"\033[5;5~", -ScanCtrlPgUp},
    {"\033[6;5~", -ScanCtrlPgDn},   {"\033[1;5A", -ScanCtrlUp},     {"\033[1;5B", -ScanCtrlDown},
    {"\033[2;5~", -ScanCtrlIns},    {"\033[3;5~", -ScanCtrlDel},
    // Shift and Alt give the plain key; Ctrl on F1 has no code of its own.
    {"\033[1;2A", -ScanUp},        {"\033[1;3D", -ScanLeft},      {"\033[1;5P", -ScanF1},
    {"\033[3;2~", -ScanDel},
    {"\r", 13},          {"\x7f", 8},         {"\b", 8},           {"\t", 9},          {"\x03", 3},
    {"a", 97},           {"Z", 90},           {"\x1a", 26},        {"\033OM", 13},
    // Typed beyond ASCII: the code page 437 code.
    {"\xC3\xA9", 130},   {"\xC3\x9C", 154},   {"\xE2\x96\x92", 177},
};
// clang-format on

TEST(TerminalDecoder, EveryKeyOfTheTableAndAllItsPrefixes) {
  for (const KeyCase& c : keyCases) {
    std::string bytes = c.bytes;
    InputEvent event;
    ASSERT_EQ(decode(bytes, &event), DecodedEvent) << shown(bytes);
    EXPECT_EQ(event.kind, InputKey) << shown(bytes);
    EXPECT_EQ(event.keyCode, c.keyCode) << shown(bytes);
    EXPECT_EQ(event.length, static_cast<int>(bytes.size())) << shown(bytes);
    for (size_t n = 1; n < bytes.size(); ++n)
      EXPECT_EQ(decode(bytes.substr(0, n), &event), NeedMoreBytes) << shown(bytes.substr(0, n));
    // What follows the sequence is left for the next call.
    ASSERT_EQ(decode(bytes + "x", &event), DecodedEvent) << shown(bytes);
    EXPECT_EQ(event.length, static_cast<int>(bytes.size())) << shown(bytes);
  }
}

// The names stand for the codes of the PC keyboard, which the console stream
// carries after its 0 byte.
TEST(TerminalDecoder, ScanCodesAreThoseOfThePcKeyboard) {
  struct Case {
    int scan;
    int pc;
  } cases[] = {
      {ScanNul, 3},        {ScanShiftTab, 15},  {ScanF1, 59},        {ScanF2, 60},         {ScanF3, 61},
      {ScanF4, 62},        {ScanF5, 63},        {ScanF6, 64},        {ScanF7, 65},         {ScanF8, 66},
      {ScanF9, 67},        {ScanF10, 68},       {ScanHome, 71},      {ScanUp, 72},         {ScanPgUp, 73},
      {ScanLeft, 75},      {ScanRight, 77},     {ScanEnd, 79},       {ScanDown, 80},       {ScanPgDn, 81},
      {ScanIns, 82},       {ScanDel, 83},       {ScanCtrlLeft, 115}, {ScanCtrlRight, 116}, {ScanCtrlEnd, 117},
      {ScanCtrlPgDn, 118}, {ScanCtrlHome, 119}, {ScanCtrlPgUp, 132}, {ScanF11, 133},       {ScanF12, 134},
      {ScanCtrlUp, 141},   {ScanCtrlDown, 145}, {ScanCtrlIns, 146},  {ScanCtrlDel, 147},
  };
  for (const Case& c : cases) EXPECT_EQ(c.scan, c.pc);
}

TEST(TerminalDecoder, CtrlSpaceIsTheExtendedKeyThree) {
  // The terminal sends NUL; the PC gave 0 and 3, which must not be read as
  // the start of an extended key.
  InputEvent event;
  ASSERT_EQ(decode(std::string("\0a", 2), &event), DecodedEvent);
  EXPECT_EQ(event.keyCode, -ScanNul);
  EXPECT_EQ(event.length, 1);
}

TEST(TerminalDecoder, LoneEscWaitsAndEscBeforeAnythingElseIsTheEscKey) {
  InputEvent event;
  EXPECT_EQ(decode("\033", &event), NeedMoreBytes);
  EXPECT_EQ(decode("\033x", &event), NotASequence);
  EXPECT_EQ(decode("\033\033[A", &event), NotASequence);
  EXPECT_EQ(decode("\033\r", &event), NotASequence);
}

TEST(TerminalDecoder, SequencesWithoutAKeyAreSwallowedWhole) {
  struct Case {
    const char* bytes;
    int length;
  } cases[] = {
      {"\033[200~abc", 6},                       // bracketed paste begins
      {"\033[?1;2c", 7},                         // a device attributes answer
      {"\033[I", 3},                             // focus in
      {"\033[99~", 5},                           // a key number nobody uses
      {"\033Ox", 3},       {"\xE2\x82\xAC", 3},  // the euro sign: no such glyph in the code page
      {"\xE2\x80\xA2", 3},                       // a bullet, the glyph of code 7: typed, it is no Ctrl+G
      {"\xE2\x96\xBA", 3},                       // the glyph of code 16
      {"\xFF", 1},                               // not UTF-8
  };
  for (const Case& c : cases) {
    InputEvent event;
    ASSERT_EQ(decode(c.bytes, &event), DecodedEvent) << shown(c.bytes);
    EXPECT_EQ(event.kind, InputIgnored) << shown(c.bytes);
    EXPECT_EQ(event.length, c.length) << shown(c.bytes);
  }
}

TEST(TerminalDecoder, EndlessSequencesAreCutOff) {
  // Long runs of digits must neither overflow the numbers nor keep the
  // decoder waiting.
  for (const char* start : {"\033[", "\033O", "\033[1;"}) {
    std::string bytes = start + std::string(100, '7');
    InputEvent event;
    ASSERT_EQ(decode(bytes, &event), DecodedEvent) << start;
    EXPECT_EQ(event.kind, InputIgnored) << start;
    EXPECT_GT(event.length, 2) << start;
    EXPECT_LE(event.length, 32) << start;
  }
}

struct MouseCase {
  std::string bytes;
  int button;
  bool release;
  bool motion;
  int row;
  int column;
};

// clang-format off
const MouseCase mouseCases[] = {
    {"\033[<0;10;5M", 0, false, false, 5, 10},  // SGR: left pressed at row 5, column 10
    {"\033[<0;10;5m", 0, true, false, 5, 10},
    {"\033[<2;80;25M", 2, false, false, 25, 80},
    {"\033[<2;80;25m", 2, true, false, 25, 80},
    {"\033[<35;3;4M", 3, false, true, 4, 3},  // moved, no button
    {"\033[<32;7;8M", 0, false, true, 8, 7},      // moved with the left button held
    {"\033[<16;1;1M", 0, false, false, 1, 1},     // Ctrl held: still the left button
    {"\033[<64;1;1M", 64, false, false, 1, 1},    // the wheel
    {"\033[<0;300;120M", 0, false, false, 120, 300},
    {std::string("\033[M") + char(32 + 0) + char(32 + 10) + char(32 + 5), 0, false, false, 5, 10},  // X10
    {std::string("\033[M") + char(32 + 2) + char(32 + 1) + char(32 + 1), 2, false, false, 1, 1},
    {std::string("\033[M") + char(32 + 3) + char(32 + 10) + char(32 + 5), 3, true, false, 5, 10},
    {std::string("\033[M") + char(32 + 35) + char(32 + 4) + char(32 + 2), 3, false, true, 2, 4},
};
// clang-format on

TEST(TerminalDecoder, MouseReportsInBothEncodingsAndAllTheirPrefixes) {
  for (const MouseCase& c : mouseCases) {
    InputEvent event;
    ASSERT_EQ(decode(c.bytes, &event), DecodedEvent) << shown(c.bytes);
    EXPECT_EQ(event.kind, InputMouse) << shown(c.bytes);
    EXPECT_EQ(event.length, static_cast<int>(c.bytes.size())) << shown(c.bytes);
    EXPECT_EQ(event.button, c.button) << shown(c.bytes);
    EXPECT_EQ(event.release, c.release) << shown(c.bytes);
    EXPECT_EQ(event.motion, c.motion) << shown(c.bytes);
    EXPECT_EQ(event.row, c.row) << shown(c.bytes);
    EXPECT_EQ(event.column, c.column) << shown(c.bytes);
    for (size_t n = 1; n < c.bytes.size(); ++n)
      EXPECT_EQ(decode(c.bytes.substr(0, n), &event), NeedMoreBytes) << shown(c.bytes.substr(0, n));
  }
}

TEST(TerminalDecoder, MalformedSgrReportIsSwallowed) {
  InputEvent event;
  ASSERT_EQ(decode("\033[<0;10M", &event), DecodedEvent);
  EXPECT_EQ(event.kind, InputIgnored);
  EXPECT_EQ(event.length, 8);
}

TEST(TerminalDecoder, ButtonStateFollowsPressesAndReleases) {
  struct Step {
    const char* bytes;
    int buttons;
  } steps[] = {
      {"\033[<0;1;1M", 1},                         // left down
      {"\033[<2;1;1M", 3},                         // right down while left is held: both
      {"\033[<32;2;1M", 3},                        // dragged
      {"\033[<64;2;1M", 3},                        // the wheel changes nothing
      {"\033[<2;2;1m", 1},                         // right up
      {"\033[<1;2;1M", 1},                         // the middle button is no button of ours
      {"\033[<0;2;1m", 0},                         // left up
      {"\033[<2;2;1M", 2},  {"\033[M#!!", 0},      // X10 release: all buttons up
      {"\033[<0;1;1M", 1},  {"\033[<35;5;5M", 0},  // a move without buttons: a lost release is mended
  };
  int buttons = 0;
  for (const Step& s : steps) {
    InputEvent event;
    ASSERT_EQ(decode(s.bytes, &event), DecodedEvent) << shown(s.bytes);
    buttons = mouseButtonsAfter(buttons, event);
    EXPECT_EQ(buttons, s.buttons) << shown(s.bytes);
  }
}
}  // namespace
