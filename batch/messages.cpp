/*
 * Turns the outcome of a run into lines on standard error and keeps nothing between calls.
 * fileError and sayOutOfMemory also return fileFailed, so main.cpp can report and leave in one
 * return statement; after the others the caller chooses the status itself. Names are printed
 * exactly as they arrive, which is why main.cpp quotes them before it calls.
 */
#include "batch/messages.h"

#include <cstdio>

#include "batch/options.h"

int fileError(const char* what, const char* name, const char* reason) {
  std::fprintf(stderr, "%s: %s %s: %s\n", programName, what, name, reason);
  return fileFailed;
}

// The hint about --from follows an Unknown result alone; another refusal prints just the reason
// from describeDetection.
void sayRefused(const char* inputName, const DetectedFormat& detected) {
  char reason[80];
  describeDetection(detected, reason, sizeof reason);
  std::fprintf(stderr, "%s: %s: %s%s\n", programName, inputName, reason,
               detected.result == Detection::Unknown ? " (name its format with --from)" : "");
}

void sayDetected(const DetectedFormat& detected) {
  char name[sizeof detected.database + 40];
  nameDetected(detected, name, sizeof name);
  std::fprintf(stderr, "%s: input detected as %s%s\n", programName, name,
               detected.blankLineSeparated ? ", blank lines between references" : "");
}

// count holds the references finished before the signal; finishOutput makes the exit status from
// the same number, 128 + 15 = 143 for signal 15.
void sayStopped(int signalNumber, int count) {
  std::fprintf(stderr, "%s: stopped by signal %d after %d %s\n", programName, signalNumber, count,
               count == 1 ? "reference" : "references");
}

// reference counts from 1: finishOutput passes the finished count plus one, so a run that fails
// after 41 references names number 42.
int sayOutOfMemory(int reference) {
  std::fprintf(stderr, "%s: out of memory in reference %d\n", programName, reference);
  return fileFailed;
}

void sayNothingRecognised(const char* inputName, const char* formatName) {
  std::fprintf(stderr, "%s: nothing in %s was recognised as %s\n", programName, inputName, formatName);
}

void sayConverted(int count) {
  std::fprintf(stderr, "%s: %d %s converted\n", programName, count, count == 1 ? "reference" : "references");
}

// The two notes are independent: a run may print both, one or neither.
void sayEncoding(const RunResult& result) {
  if (result.readAsWindows1252)
    std::fprintf(stderr, "%s: input is not UTF-8: read as Windows-1252; --input-encoding chooses another\n",
                 programName);
  if (result.replaced > 0)
    std::fprintf(stderr, "%s: %zu %s no UTF-8 character, written as U+FFFD\n", programName, result.replaced,
                 result.replaced == 1 ? "sequence of the input was" : "sequences of the input were");
}

void sayReconciled(const char* inputName, const RunResult& result) {
  std::fprintf(stderr, "%s: %s: %d %s, %d %s written\n", programName, inputName, result.records,
               result.records == 1 ? "record" : "records", result.count, result.count == 1 ? "reference" : "references");
  if (result.skipped > 0)
    std::fprintf(stderr, "%s: %s: %d %s skipped: %s\n", programName, inputName, result.skipped,
                 result.skipped == 1 ? "record" : "records", skipReason);
}

// The line is written in two parts: the first leaves a parenthesis open, and either branch below
// closes it and ends the line.
void sayCuts(int cut, const char* reportName) {
  if (cut == 0) return;
  std::fprintf(stderr, "%s: %d %s text cut to fit (", programName, cut,
               cut == 1 ? "reference had" : "references had");
  if (reportName)
    std::fprintf(stderr, "listed in %s)\n", reportName);
  else
    std::fputs("--report FILE lists them)\n", stderr);
}

void sayReadOnce(const char* inputName) {
  std::fprintf(stderr, "%s: %s read once into a temporary file\n", programName, inputName);
}

void sayCounts(const RunInput* inputs, const std::string* names, int count, const RunResult& result, bool dedupe) {
  bool against = false;
  for (int i = 0; i < count; ++i) {
    const RunInput& input = inputs[i];
    against |= input.against;
    // An input's total includes what was skipped: a count of 284 with 2 skipped is shown as 286
    // records.
    int records = input.count + input.skipped;
    std::fprintf(stderr, "%s: %s (%s%s): %d %s", programName, names[i].c_str(), input.database,
                 input.against ? ", earlier set" : "", records, records == 1 ? "record" : "records");
    if (input.skipped) std::fprintf(stderr, ", %d skipped: %s", input.skipped, skipReason);
    std::fputc('\n', stderr);
  }
  if (dedupe) std::fprintf(stderr, "%s: duplicates removed: %d\n", programName, result.removed);
  // Printed even at 0 once one of the inputs was an earlier set.
  if (against) std::fprintf(stderr, "%s: matched in the earlier set: %d\n", programName, result.matched);
  std::fprintf(stderr, "%s: written: %d\n", programName, result.count);
}

void sayDedupeShort() {
  std::fprintf(stderr, "%s: not enough memory to find every duplicate: some may remain, kept records unfilled\n",
               programName);
}
