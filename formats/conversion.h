#pragma once
// What one conversion carries beyond the specified globals: the full
// record of the reference under way, its item, the reference of a full
// output being built and the file's BibTeX keys. The run owns it, empties
// it at its start and hands it to the readers and writers by reference.
#include <cstddef>

#include "formats/bibtex_keys.h"
#include "record/flat_buffer.h"
#include "record/full_item.h"
#include "record/full_record.h"

struct Conversion {
  FullRecord record;
  FullItem item;
  // The reference of a full output under way goes straight into the
  // output stream's free room: written from outputStart to outputAt, room
  // up to outputEnd.
  char* outputStart;
  char* outputAt;
  char* outputEnd;
  // The reference's texts hold a line end (a quoted comma-delimited field
  // may): each is then stored as CR LF, like the writers' own.
  bool textLineEnds;
  BibtexKeys keys;
  ByteBuffer key;
  // The output is written from the full record: the readers feed it.
  bool fullOutput;
  // A run over several inputs: the table has the columns of each record's
  // input file and position.
  bool sources;
  // Set by the engine, the one place where a finished reference goes: it
  // is counted, its cuts noted, written and emptied, and the progress
  // shown. atEnd: the input ended with it (a run stopped by then drops it).
  // False when the run is to stop.
  bool (*deliver)(Conversion& conversion, bool atEnd);
  int count;  // references delivered
  // Why the input could not be read to its end although the stream could
  // (an XML document that breaks off, say); "" when it was.
  char readError[128];
  // The readers of today's formats count the records of the file, and
  // those skipped as no reference (no title and no identifier), for the
  // reconciliation line; sourceName names the database of a record whose
  // download names none (the input file's name).
  bool countsRecords;
  int records;
  int skipped;
  const char* sourceName;
  // A reader found no memory for what it needs (the tagged reader's line):
  // the run ends there as when a buffer of the conversion fails.
  bool outOfMemory;
};

// Empties everything for a new run; memory is kept.
void conversionStart(Conversion& conversion, bool fullOutput);
void conversionRelease(Conversion& conversion);
// Some memory the reference under way needed was not to be had: by a
// reader, in a buffer of the conversion, or in the input stream's line.
bool conversionOutOfMemory(const Conversion& conversion);
