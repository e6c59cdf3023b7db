#pragma once
// The two tables of a run over several inputs, as RFC 4180 has them (a
// header row, CR LF line ends, a cell quoted when it holds a comma, a
// quote or a line end): each record left out, and the counts a review
// reports.
#include <cstdio>

#include "engine/run.h"

void writeDuplicatesHeader(std::FILE* file);
void writeDuplicateRow(std::FILE* file, const DedupeRemoval& removal, const RunInput& removed, const RunInput& kept);
// One row for each input, the earlier sets included, then the totals.
void writeCountsTable(std::FILE* file, const RunInput* inputs, int count, const RunResult& result);
