#pragma once
// The run: the one caller of the readers and the writers, for the menus'
// "Go" and for nuvoro-convert alike. Both programs open the two files
// (and detect the input's format when asked) first; the run reads the
// opened inputStream into the opened outputStream.
#include "formats/format_detect.h"

struct RunRequest {
  // The output already holds references: neither the table's header row
  // nor the byte-order mark is written again.
  bool appending;
  bool bom;  // a UTF-8 byte-order mark before a full output
  // The input file's name: the database of references whose download
  // names none. Null: none.
  const char* inputName;
};

struct RunResult {
  int count;        // references written
  bool hadInput;    // the input held something
  int cut;          // references with text cut to fit (the specified outputs only)
  bool readFailed;  // the input could not be read to its end
  char readError[128];  // why, when the stream itself did not fail; "" otherwise
  int signal;       // the ending signal that stopped the run, 0 when none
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

// Reads the input with the reader of appSettings.inputFormat and writes
// each reference in appSettings.outputFormat.
RunResult convertInput(const RunRequest& request);

// The output is written from the full record (RIS, BibTeX, the table).
bool fullRecordOutput();
// Before the input is opened: a full output, UTF-8 by definition, takes an
// input in no named encoding as UTF-8, or as Windows-1252 when it is none.
void guessInputEncoding();
