/*
 * Grows a buffer by doubling from its capacity, or from 256 items: 600 needed gives 1024.
 */
#include "record/flat_buffer.h"

bool growStorage(void*& data, size_t& capacity, size_t needed, size_t itemSize) {
  size_t grown = capacity ? capacity : 256;
  while (grown < needed) grown *= 2;
  void* moved = std::realloc(data, grown * itemSize);
  // The old block and capacity stay valid.
  if (!moved) return false;
  data = moved;
  capacity = grown;
  return true;
}
