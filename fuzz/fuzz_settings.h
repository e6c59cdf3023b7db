#pragma once
// What the fuzz targets take from their header bytes.
#include <cstdint>

// A separator of up to two characters: a zero byte ends it early.
inline void takeSeparator(char* separator, const uint8_t* bytes) {
  separator[0] = static_cast<char>(bytes[0]);
  separator[1] = bytes[0] ? static_cast<char>(bytes[1]) : '\0';
  separator[2] = '\0';
}
