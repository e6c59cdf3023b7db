#pragma once
// The groups whose kept record is filled from the others: the kept record
// and each record that has a field the kept one lacks are members; each
// member's full record is held from its reading until the group's last
// member is read, when the kept record is written with its empty fields
// filled. Only members are held, each in no more memory than it takes,
// and only until then.
#include <cstdint>

#include "engine/dedupe/dedupe.h"
#include "record/full_record.h"

constexpr uint32_t notHeld = UINT32_MAX;

struct HeldMember {
  uint32_t record;
  uint32_t first;  // the places of its group in members: [first, end)
  uint32_t end;
  FullRecord copy;  // once read
  bool held;        // read, and its group not yet written
};

struct HeldGroups {
  FlatArray<uint32_t> place;        // for each record: its place in members, or notHeld
  FlatArray<HeldMember> members;    // each group's records together, in reading order
};

// After matching: the groups whose kept record (none of an earlier set)
// lacks a field another of them has. False without the memory for them:
// their kept records are then written unfilled.
bool holdGroups(HeldGroups& groups, const Dedupe& dedupe);
// The member that record is, or null when it is none.
HeldMember* heldMember(HeldGroups& groups, uint32_t record);
// Keeps a copy of the member's record, read into from.
void holdRecord(HeldMember& member, const FullRecord& from);
// The member is its group's last: all of its group are held.
inline bool lastOfGroup(const HeldGroups& groups, const HeldMember& member) {
  return &member == &groups.members.data[member.end - 1];
}
void releaseGroup(HeldGroups& groups, const HeldMember& member);
void releaseHeldGroups(HeldGroups& groups);
