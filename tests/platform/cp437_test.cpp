/*
 * Checks the two-way mapping between code page 437 and Unicode: chosen glyphs first, then that
 * every code from 1 to 255 has a printable glyph which maps back to it.
 */
#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {
TEST(Cp437, GlyphsOfTheControlRangeAndTheUpperHalf) {
  struct Case {
    int code;
    char32_t glyph;
  } cases[] = {
      {0, U' '},   {7, U'•'},   {16, U'►'},  {17, U'◄'},  {24, U'↑'},  {25, U'↓'},
      {26, U'→'},  {27, U'←'},  {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'},
      {128, U'Ç'}, {130, U'é'}, {154, U'Ü'}, {177, U'▒'}, {179, U'│'}, {186, U'║'},
      {194, U'┬'}, {196, U'─'}, {201, U'╔'}, {205, U'═'}, {219, U'█'}, {220, U'▄'},
      {223, U'▀'}, {224, U'α'}, {225, U'ß'}, {250, U'·'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(c.code)), c.glyph) << c.code;
}

TEST(Cp437, EveryCodeHasADrawableGlyphOfItsOwn) {
  std::set<char32_t> seen;
  // Code 0 is left out because it draws the same blank as code 32 and would count as a duplicate.
  for (int code = 1; code < 256; ++code) {
    char32_t glyph = cp437ToUnicode(static_cast<uint8_t>(code));
    // No control character ever reaches the terminal.
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << code;
    EXPECT_TRUE(seen.insert(glyph).second) << code;
    EXPECT_EQ(unicodeToCp437(glyph), code) << code;
  }
  // Characters without a place in the code page, a newline among them, give -1.
  EXPECT_EQ(unicodeToCp437(U'€'), -1);
  EXPECT_EQ(unicodeToCp437(U'\n'), -1);
}
}  // namespace
