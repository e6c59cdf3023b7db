#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "convert/full/full_writers.h"

namespace {
// The keys of the file so far, found through an open-addressing table of
// slots at most half full. A slot holds the key's hash and its place in the
// pool plus one (0: empty), so that a probe reads the pool only where the
// hashes agree and the table regrows without reading it. The pool holds
// each key as the next suffix to try for it, the key and a zero byte: many
// references with the same base key cost no search through a, b, c...
struct KeySlot {
  uint32_t place;
  uint32_t hash;
};

ByteBuffer keyPool;
FlatArray<KeySlot> keySlots;  // count: the keys held; capacity: the slots
size_t keyCount = 0;

uint32_t hashKey(const char* key, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(key[i])) * 16777619u;
  return hash;
}

char* heldKey(const KeySlot& slot) { return keyPool.data + slot.place - 1 + sizeof(uint32_t); }

// The slot of the key, or the empty slot where it would go.
size_t findSlot(const char* key, size_t length, uint32_t hash) {
  size_t mask = keySlots.capacity - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const KeySlot& held = keySlots.data[slot];
    if (held.place == 0) return slot;
    if (held.hash != hash) continue;
    const char* text = heldKey(held);
    if (std::memcmp(text, key, length) == 0 && text[length] == '\0') return slot;
  }
}

bool growSlots() {
  size_t capacity = keySlots.capacity ? keySlots.capacity * 2 : 1024;
  KeySlot* slots = static_cast<KeySlot*>(std::calloc(capacity, sizeof(KeySlot)));
  if (!slots) return false;
  for (size_t i = 0; i < keySlots.capacity; ++i) {
    const KeySlot& held = keySlots.data[i];
    if (held.place == 0) continue;
    size_t slot = held.hash & (capacity - 1);
    while (slots[slot].place != 0) slot = (slot + 1) & (capacity - 1);
    slots[slot] = held;
  }
  std::free(keySlots.data);
  keySlots = {slots, 0, capacity};
  return true;
}

enum class Insert { Added, Held, NoMemory };

// Held: slot is the key's.
Insert insertKey(const char* key, size_t length, size_t& slot) {
  if ((keyCount + 1) * 2 > keySlots.capacity && !growSlots()) return Insert::NoMemory;
  uint32_t hash = hashKey(key, length);
  slot = findSlot(key, length, hash);
  if (keySlots.data[slot].place != 0) return Insert::Held;
  uint32_t place = static_cast<uint32_t>(keyPool.count + 1);
  if (!reserveMore(keyPool, sizeof(uint32_t) + length + 1)) return Insert::NoMemory;
  const uint32_t firstSuffix = 0;
  append(keyPool, reinterpret_cast<const char*>(&firstSuffix), sizeof firstSuffix);
  append(keyPool, key, length);
  append(keyPool, "", 1);
  keySlots.data[slot] = {place, hash};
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
  size_t slot = 0;
  if (insertKey(key.data, baseLength, slot) != Insert::Held) return;
  // The base key's counter, in the pool, which grows as keys are added.
  size_t counter = keySlots.data[slot].place - 1;
  do {
    uint32_t n;
    std::memcpy(&n, keyPool.data + counter, sizeof n);
    uint32_t next = n + 1;
    std::memcpy(keyPool.data + counter, &next, sizeof next);
    key.count = baseLength;
    appendSuffix(key, n);
  } while (insertKey(key.data, key.count, slot) == Insert::Held);
}

void clearBibtexKeys() {
  release(keyPool);
  release(keySlots);
  keyCount = 0;
}
