#pragma once
// The end of a record of today's downloads, for the readers that count
// them: a record with no title and no identifier is no reference and is
// skipped; any other gets its database and goes to the run.
#include "formats/conversion.h"
#include "platform/text_stream.h"
#include "record/char_class.h"
#include "record/cut_report.h"

struct RecordTags {
  const char* const* titles;       // tags of a title, ending with null; eight at most
  const char* const* identifiers;  // tags of an identifier (DOI, accession number...), the same
};

// The tag of the database entry the readers add to each record.
constexpr char databaseTag[] = "DBNAME";

// The next line of the input for today's readers, counted for the report
// of cuts, up to a zero byte, its trailing blanks dropped; false at the end.
// Once a line of every reader: inline.
inline bool nextTodayLine(const char*& line, size_t& length) {
  if (!inputStream.nextLine(line, length)) return false;
  ++cutReportLine;
  if (size_t dropped = inputStream.takeDroppedControls()) noteControlsDropped(dropped);
  length = lessTrailingSpaces(line, inputStream.textLength(line, length));
  return true;
}

// Counts the record and ends it: false when the run is to stop. database:
// the name the download gives, "" for none (the input file's name then).
bool endTodayRecord(Conversion& conversion, const RecordTags& tags, const char* database, bool atEnd);
