#pragma once
// The run: the one caller of the readers and the writers, for the menus'
// "Go" and for nuvoro-convert alike. Both programs open the two files
// (and detect the input's format when asked) first; the run reads the
// opened inputStream into the opened outputStream. A run over a list of
// inputs opens each of them itself, in order, into the one output.
#include <cstdint>

#include "engine/dedupe/dedupe.h"
#include "formats/format_detect.h"

// One download of a run over several.
struct RunInput {
  const char* file;  // what is opened: the download, or the copy of a pipe's text
  const char* name;  // the name its records' sources and the counts give
  InputFormat format;  // its reader: the one --from names, or the one detected
  bool blankLineSeparated;
  char database[96];  // as detection names it: "RIS (Scopus)"; the reader's name when named
  // An earlier, already merged set: its records are matched, never written.
  bool against;
  // Filled by the run.
  int count;    // references read
  int skipped;  // records the reader passed over as no reference
  int removed;  // left out as duplicates of a record written
  int matched;  // left out as records of an earlier set
  bool readFailed;
};

struct RunRequest {
  // The output already holds references: neither the table's header row
  // nor the byte-order mark is written again.
  bool appending;
  bool bom;  // a UTF-8 byte-order mark before a full output
  // The input file's name: the database of references whose download
  // names none. Null: none.
  const char* inputName = nullptr;
  // None: the opened inputStream alone, as it is.
  RunInput* inputs = nullptr;
  int inputCount = 0;
  bool dedupe = false;  // duplicates within and across the inputs are left out
  // Each record's input file, database and position go into the full outputs.
  bool sources = false;
  // Told of each record left out, in the order of the inputs; may be null.
  void (*removal)(void* context, const DedupeRemoval& removal, const RunInput& removed, const RunInput& kept) =
      nullptr;
  void* removalContext = nullptr;
};

struct RunResult {
  int count;        // references written
  bool hadInput;    // the input held something
  int cut;          // references with text cut to fit (the specified outputs only)
  bool readFailed;  // the input could not be read to its end
  char readError[128];  // why, when the stream itself did not fail; "" otherwise
  int signal;       // the ending signal that stopped the run, 0 when none
  int removed;      // duplicates left out
  int matched;      // records of the earlier sets left out
  bool dedupeShort; // memory ran out: duplicates may remain, kept records unfilled
  // A full output's input that was not UTF-8, read as Windows-1252; the
  // sequences of a UTF-8 input that stood for no character (U+FFFD now).
  bool readAsWindows1252;
  size_t replaced;
  // The reader counts the records of the input (today's formats), and
  // those it skipped as no reference: "286 records, 286 references written".
  bool countsRecords;
  int records;
  int skipped;
  // Memory that a reference needed was not to be had: the run stopped
  // before writing it (or while it was written: the output is incomplete).
  // The references before it are written.
  bool outOfMemory;
};

// Why the readers skip a record.
constexpr char skipReason[] = "no title, no identifier";

// The progress line: called after each reference with its count. Null (the
// batch converter) shows nothing.
void setProgressHook(void (*show)(int count));

// With appSettings.inputFormat Detect: the format of the opened input,
// which the run then reads it as (the caller puts Detect back after the
// run). Nothing is taken from the input, so standard input works too.
DetectedFormat detectInput();

// Reads the input with the reader of appSettings.inputFormat (each listed
// input with its own) and writes each reference in appSettings.outputFormat.
RunResult convertInput(const RunRequest& request);

// The output is written from the full record (RIS, BibTeX, the table).
bool fullRecordOutput();
// Before the input is opened: a full output, UTF-8 by definition, takes an
// input in no named encoding as UTF-8, or as Windows-1252 when it is none.
void guessInputEncoding();
