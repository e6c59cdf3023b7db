/*
 * Turns a run's results into comma-separated rows on a stdio file the caller has opened. Rows are
 * built cell by cell from left to right, and the last cell ends the line, so the order of the
 * calls must match the header strings. No function returns a status; a failed write shows only in
 * the stream's error indicator.
 */
#include "batch/tables.h"

#include <cstring>

namespace {
void cell(std::FILE* file, const char* text, bool last = false) {
  if (std::strpbrk(text, ",\"\r\n")) {
    std::fputc('"', file);
    for (const char* c = text; *c; ++c) {
      // A quote within the text is doubled, so a"b is written as "a""b".
      if (*c == '"') std::fputc('"', file);
      std::fputc(*c, file);
    }
    std::fputc('"', file);
  } else {
    std::fputs(text, file);
  }
  std::fputs(last ? "\r\n" : ",", file);
}

void numberCell(std::FILE* file, long value, bool last = false) {
  // A 64-bit long needs at most 21 bytes: sign, 19 digits and terminator.
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  cell(file, text, last);
}

struct Counts {
  long records, skipped, removed, matched, written;
};

void countsRow(std::FILE* file, const char* name, const char* database, const char* role, const Counts& counts) {
  cell(file, name);
  cell(file, database);
  cell(file, role);
  numberCell(file, counts.records);
  numberCell(file, counts.skipped);
  numberCell(file, counts.removed);
  numberCell(file, counts.matched);
  numberCell(file, counts.written, true);
}
}  // namespace

void writeDuplicatesHeader(std::FILE* file) {
  std::fputs("Removed file,Removed record,Kept file,Kept record,Rule,Score\r\n", file);
}

void writeDuplicateRow(std::FILE* file, const DedupeRemoval& removal, const RunInput& removed, const RunInput& kept) {
  cell(file, removed.name);
  numberCell(file, removal.removedPosition);
  cell(file, kept.name);
  numberCell(file, removal.keptPosition);
  cell(file, ruleName(removal.rule));
  // The score counts hundredths: 8705 prints as 87.05. This bypasses cell, so it ends the row
  // itself.
  std::fprintf(file, "%d.%02d\r\n", removal.score / 100, removal.score % 100);
}

void writeCountsTable(std::FILE* file, const RunInput* inputs, int count, const RunResult& result) {
  std::fputs("File,Database,Role,Records,Skipped,Duplicates removed,Matched earlier set,Written\r\n", file);
  Counts total{0, 0, result.removed, result.matched, result.count};
  for (int i = 0; i < count; ++i) {
    const RunInput& input = inputs[i];
    // Skipped records are added back: count 10, skipped 2, removed 3, matched 1 give 12 records, 6
    // written.
    Counts counts{input.count + input.skipped, input.skipped, input.removed, input.matched,
                  input.against ? 0 : input.count - input.removed - input.matched};
    // Earlier sets get a row but stay out of these sums.
    if (!input.against) total.records += counts.records, total.skipped += counts.skipped;
    countsRow(file, input.name, input.database, input.against ? "earlier set" : "input", counts);
  }
  countsRow(file, "Total", "", "", total);
}
