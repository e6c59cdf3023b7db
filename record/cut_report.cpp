/*
 * Collects the cuts made in the reference under way and hands them to the listener when it ends.
 * The noting functions go through note, which keeps one event per kind or field; later cuts only
 * raise its counts of authors or characters. endReferenceCuts numbers and sends the events, then
 * empties the list; clearReferenceCuts empties it unsent. The state is global, so startCutReport
 * must come before each run.
 */
#include "record/cut_report.h"

#include <cstdio>

long cutReportLine = 0;

namespace {
constexpr int kindCount = static_cast<int>(CutKind::Controls) + 1;
constexpr int fieldCount = 10;
constexpr int authorsLimit = 500;

CutListener listener = nullptr;
int withCuts = 0;
bool counting = true;

// The reference under way: one event for each kind, and each field.
CutEvent events[kindCount + fieldCount];
int eventCount = 0;
uint32_t seen = 0;  // a bit for each kind, then for each field

// A repeat returns early, so the event keeps the line of its first cut and events cannot overflow.
void note(uint32_t bit, CutKind kind, int limit, int field) {
  if ((seen & bit) || (!counting && kind != CutKind::Controls)) return;
  seen |= bit;
  events[eventCount++] = {0, cutReportLine, kind, limit, field, 0, 0};
}

CutEvent* eventOf(CutKind kind) {
  for (int i = 0; i < eventCount; ++i)
    if (events[i].kind == kind) return &events[i];
  return nullptr;
}

// Indexed by CutKind, so the order must follow the enum.
const char* const kindWords[kindCount] = {
    "title cut at %d characters",    "authors full at %d characters",
    "source cut at %d characters",   "keywords full at %d characters",
    "volume cut at %d characters",   "pages cut at %d characters",
    "line cut at %d characters",     "source and its continuation lines cut at %d characters",
    "field %d cut at %d characters", "%ld control character%s dropped",
};
}  // namespace

void setCutListener(CutListener newListener) { listener = newListener; }

int referencesWithCuts() { return withCuts; }

void startCutReport(bool countCuts) {
  counting = countCuts;
  withCuts = 0;
  cutReportLine = 0;
  clearReferenceCuts();
}

void noteCut(CutKind kind, int limit) { note(1u << static_cast<int>(kind), kind, limit, 0); }

// Field bits follow the 10 kind bits: field 3 sets bit 12. field must be 1 to 10.
void noteCutField(int field) { note(1u << (kindCount + field - 1), CutKind::Field, 999, field); }

void noteAuthorLeftOut() {
  noteCut(CutKind::Authors, authorsLimit);
  // With counting off no event was made, hence the test.
  if (CutEvent* event = eventOf(CutKind::Authors)) ++event->authorsLeftOut;
}

void noteControlsDropped(size_t count) {
  if (count == 0) return;
  noteCut(CutKind::Controls, 0);
  if (CutEvent* event = eventOf(CutKind::Controls)) event->dropped += static_cast<long>(count);
}

void clearReferenceCuts() {
  eventCount = 0;
  seen = 0;
}

void endReferenceCuts(int reference) {
  if (eventCount == 0) return;
  // Counted even when no listener is set.
  ++withCuts;
  for (int i = 0; i < eventCount && listener; ++i) {
    events[i].reference = reference;
    listener(events[i]);
  }
  clearReferenceCuts();
}

void describeCut(const CutEvent& event, char* text, size_t size) {
  int length = std::snprintf(text, size, "reference %d, line %ld: ", event.reference, event.line);
  if (length < 0 || static_cast<size_t>(length) >= size) return;
  const char* words = kindWords[static_cast<int>(event.kind)];
  char* rest = text + length;
  size_t room = size - static_cast<size_t>(length);
  if (event.kind == CutKind::Field)
    length = std::snprintf(rest, room, words, event.field, event.limit);
  else if (event.kind == CutKind::Controls)
    length = std::snprintf(rest, room, words, event.dropped, event.dropped == 1 ? "" : "s");
  else
    length = std::snprintf(rest, room, words, event.limit);
  if (event.authorsLeftOut == 0 || length < 0 || static_cast<size_t>(length) >= room) return;
  std::snprintf(rest + length, room - static_cast<size_t>(length), "; %d author%s left out",
                event.authorsLeftOut, event.authorsLeftOut == 1 ? "" : "s");
}
