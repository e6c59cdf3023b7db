#pragma once
// What matching keeps of each record: hashes of its normalised identifiers,
// title, authors and place of publication, never the texts themselves, so
// that a million records fit beside the streaming reader.
#include <cstdint>

#include "record/full_item.h"

static_assert(itemFieldCount <= 64, "a record's fields are one bit each in its keys");

constexpr int titleWordSlots = 24;
constexpr int authorSlots = 4;

enum KeyFlag : uint8_t {
  ErratumFlag = 1,     // an erratum, correction or retraction notice: not the paper
  ConferenceFlag = 2,  // a conference abstract or paper: not the journal article
};

struct RecordKeys {
  uint64_t doi;        // lower case, resolver prefix and trailing punctuation gone; 0: none
  uint64_t title;      // the folded title, translations in brackets dropped
  uint64_t mainTitle;  // the title before its subtitle; the title when it has none
  uint64_t titleStart; // its first three words with the first author's surname
  uint32_t pmid;
  uint32_t journal;       // the folded full name
  uint32_t abbreviation;  // the folded abbreviation
  uint32_t initials[2];   // the initials of the significant words of each name
  uint32_t numbers;       // the title's numbers: "part 2" is no "part 3"
  uint32_t volume;
  uint32_t issue;
  uint32_t page;  // the first page or the article number
  uint16_t year;
  uint32_t authors[authorSlots];  // the first surnames, folded; [0] the first author
  uint16_t words[titleWordSlots];    // the title's word hashes, sorted
  uint8_t wordCount;
  uint8_t mainWords;  // words of the title before its subtitle
  uint8_t flags;
  uint8_t completeness;  // fields with a value: the most complete of a group is kept
  uint64_t fields;       // bit f: the item has a value of field f
  uint16_t input;        // the index of the record's input in the run
  bool against;          // a record of an earlier set
  uint32_t position;     // 1-based in its input
};

void makeKeys(const FullItem& item, RecordKeys& keys);
