#include "engine/dedupe/dedupe.h"

#include <algorithm>
#include <cstdlib>

namespace {
// A record is compared with this many before it in each block: a block of
// a thousand "Editorial" titles costs a thousand times this, not a million.
constexpr size_t window = 8;

struct BlockEntry {
  uint64_t key;
  uint32_t record;
};

uint32_t findGroup(FlatArray<uint32_t>& parent, uint32_t record) {
  while (parent.data[record] != record) {
    parent.data[record] = parent.data[parent.data[record]];
    record = parent.data[record];
  }
  return record;
}

// The group's record kept: one of an earlier set, else the most complete,
// else the first read. Groups point at it by their root.
bool keptBefore(const RecordKeys& a, uint32_t ia, const RecordKeys& b, uint32_t ib) {
  if (a.against != b.against) return a.against;
  if (a.completeness != b.completeness) return a.completeness > b.completeness;
  return ia < ib;
}

void join(Dedupe& dedupe, uint32_t a, uint32_t b, PairVerdict verdict) {
  FlatArray<uint32_t>& parent = dedupe.kept;
  uint32_t ra = findGroup(parent, a);
  uint32_t rb = findGroup(parent, b);
  if (ra == rb) return;
  // The later record of the pair takes the verdict that found it, or the
  // earlier when the later has one already.
  PairVerdict& later = dedupe.verdict.data[a > b ? a : b];
  PairVerdict& earlier = dedupe.verdict.data[a > b ? b : a];
  if (later.rule == DedupeRule::None)
    later = verdict;
  else if (earlier.rule == DedupeRule::None)
    earlier = verdict;
  if (ra > rb) std::swap(ra, rb);
  parent.data[rb] = ra;
}

using KeyOf = uint64_t (*)(const RecordKeys& keys, int which);

uint64_t doiBlock(const RecordKeys& k, int which) { return which == 0 ? k.doi : 0; }
uint64_t pmidBlock(const RecordKeys& k, int which) { return which == 0 ? k.pmid : 0; }
// The title and the main title share one block space, so that a title
// meets the same title with its subtitle.
uint64_t titleBlock(const RecordKeys& k, int which) {
  if (which == 0) return k.title;
  return which == 1 && k.mainTitle != k.title ? k.mainTitle : 0;
}
uint64_t startBlock(const RecordKeys& k, int which) { return which == 0 ? k.titleStart : 0; }
uint64_t placeBlock(const RecordKeys& k, int which) {
  return which == 0 && k.volume && k.page ? (uint64_t{k.volume} << 32 | k.page) : 0;
}
const KeyOf blocks[] = {doiBlock, pmidBlock, titleBlock, startBlock, placeBlock};

// Each block's entries are made, sorted and compared, then dropped.
void matchBlocks(Dedupe& dedupe, KeyOf keyOf, FlatArray<BlockEntry>& entries) {
  // Counted first, so that the entries take no more memory than they need.
  size_t needed = 0;
  for (uint32_t r = 0; r < dedupe.keys.count; ++r)
    for (int which = 0; which < 2; ++which) needed += keyOf(dedupe.keys.data[r], which) != 0;
  entries.count = 0;
  if (!reserveMore(entries, needed)) {
    dedupe.outOfMemory = true;
    return;
  }
  for (uint32_t r = 0; r < dedupe.keys.count; ++r)
    for (int which = 0; which < 2; ++which)
      if (uint64_t key = keyOf(dedupe.keys.data[r], which)) entries.data[entries.count++] = {key, r};
  std::sort(entries.data, entries.data + entries.count, [](const BlockEntry& a, const BlockEntry& b) {
    return a.key != b.key ? a.key < b.key : a.record < b.record;
  });
  for (size_t i = 1; i < entries.count; ++i)
    for (size_t j = i; j-- > 0 && i - j <= window && entries.data[j].key == entries.data[i].key;) {
      uint32_t a = entries.data[j].record, b = entries.data[i].record;
      if (a == b || findGroup(dedupe.kept, a) == findGroup(dedupe.kept, b)) continue;
      PairVerdict verdict = judgePair(dedupe.keys.data[a], dedupe.keys.data[b]);
      if (verdict.rule != DedupeRule::None) join(dedupe, a, b, verdict);
    }
}
}  // namespace

void dedupeAdd(Dedupe& dedupe, const RecordKeys& keys) {
  if (!push(dedupe.keys, keys)) dedupe.outOfMemory = true;
}

void dedupeMatch(Dedupe& dedupe) {
  size_t count = dedupe.keys.count;
  // The keys stop growing here: what doubling reserved beyond them goes back.
  if (count && count < dedupe.keys.capacity)
    if (void* fitted = std::realloc(dedupe.keys.data, count * sizeof(RecordKeys))) {
      dedupe.keys.data = static_cast<RecordKeys*>(fitted);
      dedupe.keys.capacity = count;
    }
  dedupe.kept.count = dedupe.verdict.count = 0;
  // Without every record's keys the numbers no longer meet their records:
  // nothing is left out.
  if (dedupe.outOfMemory) return;
  if (!reserveMore(dedupe.kept, count) || !reserveMore(dedupe.verdict, count)) {
    dedupe.outOfMemory = true;
    return;
  }
  for (uint32_t r = 0; r < count; ++r) {
    dedupe.kept.data[r] = r;
    dedupe.verdict.data[r] = {DedupeRule::None, 0};
  }
  dedupe.kept.count = dedupe.verdict.count = count;
  for (KeyOf keyOf : blocks) {
    FlatArray<BlockEntry> entries;
    matchBlocks(dedupe, keyOf, entries);
    release(entries);
  }
  // Each root finds its group's kept record, then every record points at it.
  FlatArray<uint32_t>& parent = dedupe.kept;
  FlatArray<uint32_t> root, best;
  if (!reserveMore(root, count) || !reserveMore(best, count)) {
    dedupe.outOfMemory = true;
    dedupe.kept.count = 0;
    release(root);
    return;
  }
  for (uint32_t r = 0; r < count; ++r) {
    root.data[r] = findGroup(parent, r);
    best.data[r] = r;
  }
  for (uint32_t r = 0; r < count; ++r) {
    uint32_t& chosen = best.data[root.data[r]];
    if (keptBefore(dedupe.keys.data[r], r, dedupe.keys.data[chosen], chosen)) chosen = r;
  }
  for (uint32_t r = 0; r < count; ++r) parent.data[r] = best.data[root.data[r]];
  release(root);
  release(best);
}

void dedupeRelease(Dedupe& dedupe) {
  release(dedupe.keys);
  release(dedupe.kept);
  release(dedupe.verdict);
  dedupe.outOfMemory = false;
}
