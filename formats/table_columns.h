#pragma once
// The tables with a header row that databases export: which database wrote
// one, told from its column names, and what each column means there. A
// column's meaning is a short tag of the table reader's own ("AU;" authors
// split at semicolons), so that one set of rules makes every table's item.
#include <cstddef>

struct TableDatabase {
  const char* name;      // for the DatabaseField of each reference: "Scopus CSV"
  const char* detected;  // as detection names it: "Scopus"; "" for a generic table
};

// The database of a header row (the column names as they stand, quotes
// included, delimited by delimiter); the generic table when none fits.
const TableDatabase& tableDatabase(const char* header, size_t length, char delimiter);
// The delimiter of a header line: a tab where it holds more tabs than commas.
char tableDelimiter(const char* header, size_t length);
// The reader's tag of a column of that database; null for a column nobody maps.
const char* tableColumnTag(const TableDatabase& database, const char* name, size_t length);
