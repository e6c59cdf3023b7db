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

// The growth itself, out of line, apart from the check every addition
// makes: data grows to hold needed items of itemSize bytes.
bool growStorage(void*& data, size_t& capacity, size_t needed, size_t itemSize);

template <class T>
bool reserveMore(FlatArray<T>& array, size_t more) {
  if (array.count + more <= array.capacity) [[likely]]
    return true;
  void* data = array.data;
  if (!growStorage(data, array.capacity, array.count + more, sizeof(T))) {
    array.failed = true;
    return false;
  }
  array.data = static_cast<T*>(data);
  return true;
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
