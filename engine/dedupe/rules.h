#pragma once
// Whether two records are the same paper, by rules that tolerate what
// databases do to it: a missing DOI, a title with or without its
// subtitle, a year one off between print and epub, a page range written
// two ways. An erratum or a conference abstract is never the paper.
#include <cstdint>

#include "engine/dedupe/keys.h"

enum class DedupeRule : uint8_t {
  None,
  Doi,       // the same DOI, the titles not unlike
  Pmid,      // the same PubMed ID, likewise
  Title,     // the same title, year, and nothing that differs
  Subtitle,  // one title is the other's main title, the same first author
  Details,   // a close title, the same first author, journal or volume and page
};

const char* ruleName(DedupeRule rule);

struct PairVerdict {
  DedupeRule rule;
  uint8_t score;  // how alike, 0 to 100
};

PairVerdict judgePair(const RecordKeys& a, const RecordKeys& b);

// How alike two titles are, 0 to 100: the share of words they have in common.
int titleLikeness(const RecordKeys& a, const RecordKeys& b);
