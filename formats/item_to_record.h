#pragma once
// The specified record of a reference that a reader of today's formats
// read into the full record: its item's values in the ten fields, within
// their limits, each cut noted as the specified readers note theirs.
#include "record/full_item.h"

// Fills the emptied `reference` from item: the authors as MEDLINE writes
// them ("Smith JA", joined by ", ", an author that no longer fits left out
// whole, with no later one), the title, the journal (or the book of a
// chapter) as the source, the year, the volume with its issue in
// parentheses, the pages "start-end", the keywords and headings joined by
// "; ".
void fillRecordFromItem(const FullItem& item);
