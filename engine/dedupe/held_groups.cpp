#include "engine/dedupe/held_groups.h"

#include <cstdlib>
#include <cstring>

namespace {
uint64_t bit(ItemField field) { return uint64_t{1} << field; }

// The fields a record may give its kept record: the kept one's sources
// are its own, a note (maybe a labelled set's label) is given to none, and
// a list of names counts whole, full or from initials.
uint64_t fieldsLacking(uint64_t kept) {
  const uint64_t pairs[][2] = {{bit(AuthorField), bit(ShortAuthorField)}, {bit(EditorField), bit(ShortEditorField)}};
  for (const auto& pair : pairs)
    if (kept & (pair[0] | pair[1])) kept |= pair[0] | pair[1];
  uint64_t own = bit(DatabaseField) | bit(SourceFileField) | bit(SourcePositionField) | bit(NoteField) | bit(KeyField);
  return ~(kept | own) & (bit(DroppedField) - 1);
}

bool gives(const Dedupe& dedupe, uint32_t record) {
  uint32_t kept = dedupe.kept.data[record];
  return kept != record && !dedupe.keys.data[kept].against &&
         (dedupe.keys.data[record].fields & fieldsLacking(dedupe.keys.data[kept].fields)) != 0;
}

// A copy in exactly the memory it needs: a group may wait long.
template <class T>
void copyExact(FlatArray<T>& to, const FlatArray<T>& from) {
  release(to);
  if (from.count == 0) return;
  to.data = static_cast<T*>(std::malloc(from.count * sizeof(T)));
  if (!to.data) return;
  std::memcpy(to.data, from.data, from.count * sizeof(T));
  to.count = to.capacity = from.count;
}
}  // namespace

bool holdGroups(HeldGroups& groups, const Dedupe& dedupe) {
  size_t count = dedupe.kept.count;
  // For each kept record first its group's members, then its next place.
  FlatArray<uint32_t> next;
  if (!reserveMore(groups.place, count) || !reserveMore(next, count)) {
    release(next);
    return false;
  }
  for (size_t r = 0; r < count; ++r) next.data[r] = 0;
  for (uint32_t r = 0; r < count; ++r)
    if (gives(dedupe, r)) next.data[dedupe.kept.data[r]] += next.data[dedupe.kept.data[r]] ? 1 : 2;
  uint32_t places = 0;
  for (size_t r = 0; r < count; ++r) {
    uint32_t size = next.data[r];
    next.data[r] = size ? places : notHeld;
    places += size;
  }
  if (!reserveMore(groups.members, places)) {
    release(next);
    return false;
  }
  for (uint32_t r = 0; r < count; ++r) {
    uint32_t kept = dedupe.kept.data[r];
    uint32_t& place = next.data[kept];
    bool member = place != notHeld && (r == kept || gives(dedupe, r));
    groups.place.data[r] = member ? place : notHeld;
    // Each member learns its group's places once all are laid out.
    if (member) groups.members.data[place++] = HeldMember{r, 0, 0, FullRecord{}, false};
  }
  groups.place.count = count;
  groups.members.count = places;
  for (uint32_t at = 0; at < places;) {
    uint32_t end = next.data[dedupe.kept.data[groups.members.data[at].record]];
    for (uint32_t member = at; member < end; ++member) {
      groups.members.data[member].first = at;
      groups.members.data[member].end = end;
    }
    at = end;
  }
  release(next);
  return true;
}

HeldMember* heldMember(HeldGroups& groups, uint32_t record) {
  if (record >= groups.place.count || groups.place.data[record] == notHeld) return nullptr;
  return &groups.members.data[groups.place.data[record]];
}

void holdRecord(HeldMember& member, const FullRecord& from) {
  copyExact(member.copy.text, from.text);
  copyExact(member.copy.entries, from.entries);
  member.held = true;
}

void releaseGroup(HeldGroups& groups, const HeldMember& member) {
  for (uint32_t place = member.first; place < member.end; ++place) {
    fullRecordRelease(groups.members.data[place].copy);
    groups.members.data[place].held = false;
  }
}

void releaseHeldGroups(HeldGroups& groups) {
  for (size_t place = 0; place < groups.members.count; ++place) fullRecordRelease(groups.members.data[place].copy);
  release(groups.place);
  release(groups.members);
}
