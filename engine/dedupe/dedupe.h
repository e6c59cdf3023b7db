#pragma once
// Duplicates within and across the inputs of a run. The run hands over
// each record's keys as it reads; matching then compares only the records
// that share a blocking key (a DOI, a PMID, a title, a main title, the
// start of a title with the first author, a volume and first page), each
// with the few before it in its block, so the cost grows with the input.
// A group keeps its most complete record, or the earlier set's record
// when it holds one.
#include <cstdint>

#include "engine/dedupe/keys.h"
#include "engine/dedupe/rules.h"
#include "record/flat_buffer.h"

struct Dedupe {
  FlatArray<RecordKeys> keys;  // one for each record, in the order read
  FlatArray<uint32_t> kept;    // after matching: the record kept in each one's place
  FlatArray<PairVerdict> verdict;  // the rule that joined each record to its group
  // Memory ran out: some duplicates (all, when keys were lost) stay.
  bool outOfMemory;
};

// Records are added in the run's reading order, numbered from 0.
void dedupeAdd(Dedupe& dedupe, const RecordKeys& keys);
void dedupeMatch(Dedupe& dedupe);
inline bool dedupeRemoved(const Dedupe& dedupe, uint32_t record) { return dedupe.kept.data[record] != record; }
void dedupeRelease(Dedupe& dedupe);

// A record left out, for the table of removals.
struct DedupeRemoval {
  uint32_t removedPosition;
  uint32_t keptPosition;
  DedupeRule rule;
  uint8_t score;
};
