#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "convert/full/full_writers.h"

namespace {
// The keys of the file so far: zero-terminated in one pool, found through
// an open-addressing table of slots at most half full. A slot holds the
// key's place in the pool plus one (0: empty) and the next suffix to try
// for that key, so that many references with the same base key cost no
// search through a, b, c...
struct KeySlot {
  uint32_t place;
  uint32_t nextSuffix;
};

ByteBuffer keyPool;
FlatArray<KeySlot> keySlots;  // count: the keys held; capacity: the slots
size_t keyCount = 0;

uint32_t hashKey(const char* key, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(key[i])) * 16777619u;
  return hash;
}

// The slot of the key, or the empty slot where it would go.
size_t findSlot(const char* key, size_t length) {
  size_t mask = keySlots.capacity - 1;
  for (size_t slot = hashKey(key, length) & mask;; slot = (slot + 1) & mask) {
    uint32_t place = keySlots.data[slot].place;
    if (place == 0) return slot;
    const char* held = keyPool.data + place - 1;
    if (std::strncmp(held, key, length) == 0 && held[length] == '\0') return slot;
  }
}

bool growSlots() {
  size_t capacity = keySlots.capacity ? keySlots.capacity * 2 : 1024;
  KeySlot* slots = static_cast<KeySlot*>(std::calloc(capacity, sizeof(KeySlot)));
  if (!slots) return false;
  FlatArray<KeySlot> old = keySlots;
  keySlots = {slots, 0, capacity};
  for (size_t i = 0; i < old.capacity; ++i) {
    if (old.data[i].place == 0) continue;
    const char* key = keyPool.data + old.data[i].place - 1;
    keySlots.data[findSlot(key, std::strlen(key))] = old.data[i];
  }
  std::free(old.data);
  return true;
}

enum class Insert { Added, Held, NoMemory };

Insert insertKey(const char* key, size_t length) {
  if ((keyCount + 1) * 2 > keySlots.capacity && !growSlots()) return Insert::NoMemory;
  size_t slot = findSlot(key, length);
  if (keySlots.data[slot].place != 0) return Insert::Held;
  uint32_t place = static_cast<uint32_t>(keyPool.count + 1);
  if (!reserveMore(keyPool, length + 1)) return Insert::NoMemory;
  append(keyPool, key, length);
  append(keyPool, "", 1);
  keySlots.data[slot] = {place, 0};
  ++keyCount;
  return Insert::Added;
}

// The suffix of number n: a ... z, aa, ab ...
void appendSuffix(ByteBuffer& key, uint32_t n) {
  char letters[8];
  int count = 0;
  for (uint64_t rest = uint64_t{n} + 1; rest > 0 && count < 8; rest = (rest - 1) / 26)
    letters[count++] = static_cast<char>('a' + (rest - 1) % 26);
  while (count > 0) append(key, &letters[--count], 1);
}
}  // namespace

void makeBibtexKeyUnique(ByteBuffer& key) {
  // Without memory for the set the key stays as it is.
  size_t baseLength = key.count;
  for (Insert result = insertKey(key.data, baseLength); result == Insert::Held;
       result = insertKey(key.data, key.count)) {
    uint32_t n = keySlots.data[findSlot(key.data, baseLength)].nextSuffix++;
    key.count = baseLength;
    appendSuffix(key, n);
  }
}

void clearBibtexKeys() {
  release(keyPool);
  release(keySlots);
  keyCount = 0;
}
