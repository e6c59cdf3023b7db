#include "engine/dedupe/held_groups.h"

void holdGroups(HeldGroups& groups, const Dedupe& dedupe) {
  size_t count = dedupe.kept.count;
  // For each kept record first its group's size, then its next place.
  FlatArray<uint32_t> next;
  if (!reserveMore(groups.place, count) || !reserveMore(next, count)) return release(next);
  for (size_t r = 0; r < count; ++r) next.data[r] = 0;
  for (size_t r = 0; r < count; ++r) ++next.data[dedupe.kept.data[r]];
  uint32_t places = 0;
  for (size_t r = 0; r < count; ++r) {
    uint32_t size = next.data[r];
    bool filled = size > 1 && !dedupe.keys.data[r].against;
    next.data[r] = filled ? places : notHeld;
    if (filled) places += size;
  }
  if (!reserveMore(groups.members, places)) return release(next);
  for (uint32_t r = 0; r < count; ++r) {
    uint32_t kept = dedupe.kept.data[r];
    uint32_t& place = next.data[kept];
    groups.place.data[r] = place;
    if (place == notHeld) continue;
    // Each member learns its group's places once all are laid out.
    groups.members.data[place] = HeldMember{r, 0, 0, FullRecord{}};
    ++place;
  }
  groups.place.count = count;
  groups.members.count = places;
  for (uint32_t at = 0; at < places;) {
    uint32_t kept = dedupe.kept.data[groups.members.data[at].record];
    uint32_t end = next.data[kept];
    for (uint32_t member = at; member < end; ++member) {
      groups.members.data[member].first = at;
      groups.members.data[member].end = end;
    }
    at = end;
  }
  release(next);
}

HeldMember* heldMember(HeldGroups& groups, uint32_t record) {
  if (record >= groups.place.count || groups.place.data[record] == notHeld) return nullptr;
  return &groups.members.data[groups.place.data[record]];
}

void holdRecord(HeldMember& member, const FullRecord& from) {
  fullRecordClear(member.copy);
  append(member.copy.text, from.text.data, from.text.count);
  append(member.copy.entries, from.entries.data, from.entries.count);
}

void releaseGroup(HeldGroups& groups, const HeldMember& member) {
  for (uint32_t place = member.first; place < member.end; ++place) fullRecordRelease(groups.members.data[place].copy);
}

void releaseHeldGroups(HeldGroups& groups) {
  for (size_t place = 0; place < groups.members.count; ++place) fullRecordRelease(groups.members.data[place].copy);
  release(groups.place);
  release(groups.members);
}
