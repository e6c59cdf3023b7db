/*
 * Gives each key a form not yet in the set by inserting it, and on a collision retrying with the
 * base key plus a suffix. The bytes of the keys live in the pool and the slots refer to them by
 * offset, so the pool may move as it grows. The counter for suffixes stays in the base key's slot.
 */
#include "formats/bibtex_keys.h"

#include <cstdlib>
#include <cstring>

namespace {
uint32_t hashKey(const char* key, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(key[i])) * 16777619u;
  return hash;
}

// The slot of the key, or the empty slot where it would go.
size_t findSlot(const BibtexKeys& keys, const char* key, size_t length) {
  // Works as a modulo because capacities are powers of two (1024, doubled); the probe ends because
  // insertKey keeps at least half the slots empty.
  size_t mask = keys.slots.capacity - 1;
  for (size_t slot = hashKey(key, length) & mask;; slot = (slot + 1) & mask) {
    uint32_t place = keys.slots.data[slot].place;
    if (place == 0) return slot;
    const char* held = keys.pool.data + place - 1;
    if (std::strncmp(held, key, length) == 0 && held[length] == '\0') return slot;
  }
}

bool growSlots(BibtexKeys& keys) {
  size_t capacity = keys.slots.capacity ? keys.slots.capacity * 2 : 1024;
  KeySlot* slots = static_cast<KeySlot*>(std::calloc(capacity, sizeof(KeySlot)));
  if (!slots) {
    keys.slots.failed = true;
    return false;
  }
  FlatArray<KeySlot> old = keys.slots;
  keys.slots = {slots, 0, capacity, false};
  for (size_t i = 0; i < old.capacity; ++i) {
    if (old.data[i].place == 0) continue;
    const char* key = keys.pool.data + old.data[i].place - 1;
    // The whole slot is copied, so nextSuffix survives the move.
    keys.slots.data[findSlot(keys, key, std::strlen(key))] = old.data[i];
  }
  std::free(old.data);
  return true;
}

enum class Insert { Added, Held, NoMemory };

Insert insertKey(BibtexKeys& keys, const char* key, size_t length) {
  // Growing comes before the search, since it moves the slots.
  if ((keys.count + 1) * 2 > keys.slots.capacity && !growSlots(keys)) return Insert::NoMemory;
  size_t slot = findSlot(keys, key, length);
  if (keys.slots.data[slot].place != 0) return Insert::Held;
  uint32_t place = static_cast<uint32_t>(keys.pool.count + 1);
  if (!reserveMore(keys.pool, length + 1)) return Insert::NoMemory;
  append(keys.pool, key, length);
  append(keys.pool, "", 1);
  keys.slots.data[slot] = {place, 0};
  ++keys.count;
  return Insert::Added;
}

// The suffix of number n: a ... z, aa, ab ...
void appendSuffix(ByteBuffer& key, uint32_t n) {
  char letters[8];
  int count = 0;
  // With n = 26, rest goes 27, 1, 0 and gives "aa"; the letters come last first, hence the
  // reversed append.
  for (uint64_t rest = uint64_t{n} + 1; rest > 0 && count < 8; rest = (rest - 1) / 26)
    letters[count++] = static_cast<char>('a' + (rest - 1) % 26);
  while (count > 0) append(key, &letters[--count], 1);
}
}  // namespace

void makeBibtexKeyUnique(BibtexKeys& keys, ByteBuffer& key) {
  size_t baseLength = key.count;
  for (Insert result = insertKey(keys, key.data, baseLength); result == Insert::Held;
       result = insertKey(keys, key.data, key.count)) {
    // Looked up anew each round, as an insert may have grown the table. If "x" and "xa" are held,
    // another "x" tries "xa", then "xb".
    uint32_t n = keys.slots.data[findSlot(keys, key.data, baseLength)].nextSuffix++;
    key.count = baseLength;
    appendSuffix(key, n);
  }
}

void clearBibtexKeys(BibtexKeys& keys) {
  release(keys.pool);
  release(keys.slots);
  keys.count = 0;
}
