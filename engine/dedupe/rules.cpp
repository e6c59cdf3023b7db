#include "engine/dedupe/rules.h"

#include <cstdlib>

namespace {
bool differ(uint32_t a, uint32_t b) { return a && b && a != b; }
bool differ64(uint64_t a, uint64_t b) { return a && b && a != b; }
bool same(uint32_t a, uint32_t b) { return a && a == b; }

bool yearsClose(const RecordKeys& a, const RecordKeys& b) {
  return !a.year || !b.year || std::abs(a.year - b.year) <= 1;
}

bool journalsMatch(const RecordKeys& a, const RecordKeys& b) {
  const uint32_t first[] = {a.journal, a.abbreviation, a.initials[0], a.initials[1]};
  const uint32_t second[] = {b.journal, b.abbreviation, b.initials[0], b.initials[1]};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if ((i < 2) == (j < 2) && same(first[i], second[j])) return true;
  return false;
}

// The same first author, or half of the first surnames shared.
bool authorsAgree(const RecordKeys& a, const RecordKeys& b) {
  if (same(a.authors[0], b.authors[0])) return true;
  int shared = 0, counted = 0;
  for (uint32_t x : a.authors) {
    if (!x) continue;
    ++counted;
    for (uint32_t y : b.authors) shared += x == y;
  }
  return counted >= 2 && shared * 2 >= counted;
}

bool authorsKnown(const RecordKeys& a, const RecordKeys& b) { return a.authors[0] && b.authors[0]; }

// The same title in the same volume from the same page: a different DOI or
// year is a database's slip (an old prefix, an ISSN for a DOI, the year of
// another record), not another paper.
bool samePlace(const RecordKeys& a, const RecordKeys& b) {
  return a.title == b.title && same(a.volume, b.volume) && same(a.page, b.page);
}

// An article online before print has no page yet and often a provisional
// volume: the same long title by the same authors in the same journal is
// the printed one.
bool aheadOfPrint(const RecordKeys& a, const RecordKeys& b) {
  return a.title == b.title && a.wordCount >= 8 && (!a.page || !b.page) && authorsKnown(a, b) &&
         authorsAgree(a, b) && yearsClose(a, b) && journalsMatch(a, b);
}

// Two records whose details exclude each other are two papers, whatever
// their titles say.
bool conflicting(const RecordKeys& a, const RecordKeys& b) {
  bool placed = samePlace(a, b);
  return (differ64(a.doi, b.doi) && !placed) || differ(a.pmid, b.pmid) || (!yearsClose(a, b) && !placed) ||
         (differ(a.volume, b.volume) && !aheadOfPrint(a, b)) || differ(a.page, b.page) || a.flags != b.flags ||
         (authorsKnown(a, b) && !authorsAgree(a, b));
}

bool identifierHolds(const RecordKeys& a, const RecordKeys& b, int likeness) {
  if ((a.flags & ErratumFlag) != (b.flags & ErratumFlag)) return false;
  // A translated title shares few words; the year and the page still hold.
  return !a.title || !b.title || likeness >= 50 || (yearsClose(a, b) && !differ(a.page, b.page));
}
}  // namespace

const char* ruleName(DedupeRule rule) {
  static const char* const names[] = {"", "doi", "pmid", "title", "subtitle", "details"};
  return names[static_cast<int>(rule)];
}

int titleLikeness(const RecordKeys& a, const RecordKeys& b) {
  if (!a.wordCount || !b.wordCount) return 0;
  int shared = 0;
  for (int i = 0, j = 0; i < a.wordCount && j < b.wordCount;) {
    if (a.words[i] == b.words[j]) {
      ++shared, ++i, ++j;
    } else if (a.words[i] < b.words[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return 200 * shared / (a.wordCount + b.wordCount);
}

PairVerdict judgePair(const RecordKeys& a, const RecordKeys& b) {
  int likeness = a.title == b.title && a.title ? 100 : titleLikeness(a, b);
  auto score = static_cast<uint8_t>(likeness);
  if (a.doi && a.doi == b.doi && identifierHolds(a, b, likeness)) return {DedupeRule::Doi, score};
  if (a.pmid && a.pmid == b.pmid && identifierHolds(a, b, likeness)) return {DedupeRule::Pmid, score};
  if (!a.title || !b.title || conflicting(a, b)) return {DedupeRule::None, 0};
  bool supported = (authorsKnown(a, b) && authorsAgree(a, b)) || journalsMatch(a, b) || same(a.page, b.page);
  // A short title ("Editorial", "Gambling") says little on its own.
  if (a.title == b.title && (a.wordCount >= 5 || (supported && authorsKnown(a, b))))
    return {DedupeRule::Title, 100};
  // One has the subtitle the other lacks; two different subtitles ("part 1",
  // "part 2") are two papers.
  bool mainShared = a.title == b.mainTitle || a.mainTitle == b.title;
  if (mainShared && a.mainWords >= 4 && b.mainWords >= 4 && supported) return {DedupeRule::Subtitle, score};
  bool placed = journalsMatch(a, b) || same(a.page, b.page) || same(a.volume, b.volume);
  if (likeness >= 80 && a.numbers == b.numbers && authorsKnown(a, b) && authorsAgree(a, b) && placed) return {DedupeRule::Details, score};
  return {DedupeRule::None, 0};
}
