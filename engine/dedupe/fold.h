#pragma once
// Texts folded for comparing records of different databases: Unicode case
// folding, accents stripped and compatibility forms (ligatures, full-width
// letters) decomposed, with utf8proc; HTML and MathML tags and character
// entities dropped; what is neither letter nor digit separates words. The
// words stand in out one blank apart.
#include <cstddef>
#include <cstdint>

// Folds text into out (size bytes, zero-terminated, cut at a word's end
// when it does not fit); returns the length written.
size_t foldText(const char* text, size_t length, char* out, size_t size);

// 64-bit hash of a text (FNV-1a, then mixed); 0 is kept for "none".
uint64_t textHash(const char* text, size_t length);
