#pragma once
// The character classes of the tagged reader and the source parser. Bytes
// above 127 belong to no class.
#include <cstddef>
#include <cstdint>

inline bool isBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
inline bool isCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// The first length characters of a line less its trailing spaces and tabs
// (one test of a bit for each character).
inline size_t lessTrailingSpaces(const char* text, size_t length) {
  constexpr uint64_t blanks = uint64_t{1} << ' ' | uint64_t{1} << '\t';
  for (unsigned char c; length > 0 && (c = static_cast<unsigned char>(text[length - 1])) <= ' ' && (blanks >> c & 1);)
    --length;
  return length;
}
