#pragma once
// Growable buffers of the full record. They grow to the largest reference
// seen and are only emptied after that, so memory stays flat over a run and
// no line costs an allocation. A failed growth drops what was to be added
// and marks the buffer: the run that owns it ends there with an error, and
// nothing it lost is passed over in silence.
#include <cstddef>
#include <cstdlib>
#include <cstring>

template <class T>
struct FlatArray {
  T* data = nullptr;
  size_t count = 0;
  size_t capacity = 0;
  bool failed = false;  // a growth found no memory
};

// The growth itself, apart from the check every addition makes.
template <class T>
bool growFor(FlatArray<T>& array, size_t more) {
  size_t capacity = array.capacity ? array.capacity : 256;
  while (capacity < array.count + more) capacity *= 2;
  void* grown = std::realloc(array.data, capacity * sizeof(T));
  if (!grown) {
    array.failed = true;
    return false;
  }
  array.data = static_cast<T*>(grown);
  array.capacity = capacity;
  return true;
}

template <class T>
bool reserveMore(FlatArray<T>& array, size_t more) {
  if (array.count + more <= array.capacity) [[likely]]
    return true;
  return growFor(array, more);
}

template <class T>
bool append(FlatArray<T>& array, const T* items, size_t count) {
  // Nothing to add: a buffer never grown has no data to copy into.
  if (count == 0) return true;
  if (!reserveMore(array, count)) return false;
  std::memcpy(array.data + array.count, items, count * sizeof(T));
  array.count += count;
  return true;
}

template <class T>
bool push(FlatArray<T>& array, const T& item) {
  return append(array, &item, 1);
}

template <class T>
void release(FlatArray<T>& array) {
  std::free(array.data);
  array = FlatArray<T>{};
}

using ByteBuffer = FlatArray<char>;

inline bool appendText(ByteBuffer& buffer, const char* text) {
  return append(buffer, text, std::strlen(text));
}
