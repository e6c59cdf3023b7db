#pragma once
// The BibTeX keys of one output file, so that each is unique in it.
#include <cstddef>
#include <cstdint>

#include "record/flat_buffer.h"

// The keys so far: zero-terminated in one pool, found through an
// open-addressing table of slots at most half full. A slot holds the key's
// place in the pool plus one (0: empty) and the next suffix to try for that
// key, so that many references with the same base key cost no search
// through a, b, c...
struct KeySlot {
  uint32_t place;
  uint32_t nextSuffix;
};

struct BibtexKeys {
  ByteBuffer pool;
  FlatArray<KeySlot> slots;  // capacity: the slots
  size_t count;              // the keys held
};

// Makes the base key in key unique in keys (a, b, c... after it) and
// remembers it; without memory for the set the key stays as it is, and
// the set is marked as failed (its pool or its slots).
void makeBibtexKeyUnique(BibtexKeys& keys, ByteBuffer& key);
// Forgets them all and frees their memory.
void clearBibtexKeys(BibtexKeys& keys);
