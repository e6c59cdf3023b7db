#pragma once
// Code page 437 as the PC's character generator drew it: every one of the 256
// codes has a glyph, the control range included (16 is a right-pointing
// triangle, 24 an up arrow), so a byte of video memory is always drawable.
#include <cstdint>

// The Unicode code point that shows the glyph of a CP437 code.
char32_t cp437ToUnicode(uint8_t code);
// The CP437 code whose glyph is the code point, for typed characters;
// -1 when the code page has no such glyph.
int unicodeToCp437(char32_t codePoint);
