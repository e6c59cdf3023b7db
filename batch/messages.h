#pragma once
// What nuvoro-convert says on standard error (standard output may be
// carrying the references): one line each, naming the program.
#include <string>

#include "engine/run.h"
#include "formats/format_detect.h"

// "nuvoro-convert: WHAT NAME: REASON"; returns the exit status of a file
// that could not be read or written.
int fileError(const char* what, const char* name, const char* reason);
// A refused input of --from auto: why, and what to do about it.
void sayRefused(const char* inputName, const DetectedFormat& detected);
void sayDetected(const DetectedFormat& detected);
void sayStopped(int signalNumber, int count);
// "nuvoro-convert: out of memory in reference N"; returns the exit status of
// a file that could not be written whole.
int sayOutOfMemory(int reference);
void sayNothingRecognised(const char* inputName, const char* formatName);
void sayConverted(int count);
// Today's formats: "NAME: 286 records, 286 references written", and
// "NAME: 2 records skipped: why" when any were.
void sayReconciled(const char* inputName, const RunResult& result);
// After the count: a reference with text cut is never passed over in
// silence. reportName: where they are listed, null when nowhere.
void sayCuts(int cut, const char* reportName);
// How the input's text was taken, when it was not plain UTF-8.
void sayEncoding(const RunResult& result);
// Standard input or a FIFO among several inputs is read once into a
// temporary file, since duplicates are found in a first reading.
void sayReadOnce(const char* inputName);
// At the end of a run over several inputs: "FILE (DATABASE): N records" for
// each (and those skipped as no reference), then what was left out and
// what was written, which add up.
void sayCounts(const RunInput* inputs, const std::string* names, int count, const RunResult& result, bool dedupe);
// Memory ran out while duplicates were found: some may remain.
void sayDedupeShort();
