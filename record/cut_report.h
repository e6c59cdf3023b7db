#pragma once
// What a run cut to fit the specified record: the references in which a
// field was cut at its limit (or control characters were dropped from the
// text), and each cut with the reference's number and the input line where
// it was made. The handlers note a cut where they
// already know they made one, so a reference that fits costs nothing.
#include <cstddef>
#include <cstdint>

enum class CutKind : uint8_t {
  Title,         // at 500 characters
  Authors,       // at 500; MEDLINE authors left out whole are counted
  Source,        // at 500
  Keywords,      // at 997 (tagged input)
  Volume,        // at 25, the issue included
  Pages,         // at 25
  Line,          // a tagged line cut at 999
  JoinedSource,  // a source and its continuation lines cut at 999
  Field,         // a comma-delimited field cut at 999, its rest skipped
  Controls,      // control characters dropped from the text (any output)
};

struct CutEvent {
  int reference;  // from 1, in the order written
  long line;      // input line of the first such cut in the reference, from 1
  CutKind kind;
  int limit;           // in characters
  int field;           // for Field: the comma-delimited field, from 1
  int authorsLeftOut;  // for Authors: MEDLINE author lines left out whole
  long dropped;        // for Controls: how many in the reference
};

// Called as each reference is written, once for each kind of cut made in
// it (for Field, once per field), in the order the cuts were made.
using CutListener = void (*)(const CutEvent& event);
// The listener of the next runs; null counts only.
void setCutListener(CutListener listener);
// The number of references of the last run in which something was cut.
int referencesWithCuts();
// The event in words: "reference 17, line 402: authors full at 500
// characters; 4 authors left out". Cut at size - 1 characters.
void describeCut(const CutEvent& event, char* text, size_t size);

// For the readers and their handlers.
// The number of the input line being handled, from 1 (0 before the first);
// the readers keep it up to date.
extern long cutReportLine;
// At the start of a run: no reference counted yet, no line read. The
// outputs of the full record cut nothing: for them countCuts is false.
void startCutReport(bool countCuts);
void noteCut(CutKind kind, int limit);
void noteCutField(int field);
void noteAuthorLeftOut();
// count control characters were dropped from the line being handled. Noted
// for every output: the full ones drop them too.
void noteControlsDropped(size_t count);
// The reference under way is emptied without being written.
void clearReferenceCuts();
// The reference numbered reference has been written: its cuts go out.
void endReferenceCuts(int reference);
