#include "engine/run.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/dedupe/held_groups.h"
#include "engine/run_stop.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "formats/full_writers.h"
#include "formats/item_rules.h"
#include "formats/item_to_record.h"
#include "platform/ending_signals.h"
#include "platform/text_stream.h"
#include "record/cut_report.h"
#include "record/record.h"
#include "settings/app_settings.h"

namespace {
void (*progressHook)(int count) = nullptr;

// What a run carries beyond the conversion: the input under way, the
// record's place in it, and the keys of duplicate matching. The readers
// hand the conversion to deliver, which finds the run around it.
struct RunState {
  Conversion conversion;
  const RunRequest* request;
  RunInput* input;    // null: the opened inputStream alone
  uint32_t position;  // of the record under way in its input, from 1
  int recordsBefore;  // the reader's count of records when the input began
  uint32_t record;    // the run's number of it over all inputs, from 0
  bool collecting;    // the first of two readings: keys only, nothing written
  Dedupe dedupe;
  HeldGroups groups;
  // While a group's kept record is written: a member of the group, whose
  // others fill the kept record's empty fields, each from its own item.
  const HeldMember* fillGroup;
  FullItem other;
  RunResult result;
};
static_assert(std::is_standard_layout_v<RunState>, "deliver finds the run from its first member");

RunState& runOf(Conversion& conversion) { return *reinterpret_cast<RunState*>(&conversion); }

bool holdsLineEnd(const ByteBuffer& text) { return text.count && std::memchr(text.data, '\n', text.count); }

// A field the kept record lacks takes the values of the first other record
// of its group that has it; where both have one, the kept record's stays.
void fillFromGroup(RunState& run) {
  FullItem& item = run.conversion.item;
  const HeldMember& any = *run.fillGroup;
  uint32_t kept = run.dedupe.kept.data[any.record];
  bool had[itemFieldCount];
  for (int f = 0; f < itemFieldCount; ++f) had[f] = hasValue(item, static_cast<ItemField>(f));
  had[AuthorField] = had[ShortAuthorField] = had[AuthorField] || had[ShortAuthorField];
  had[EditorField] = had[ShortEditorField] = had[EditorField] || had[ShortEditorField];
  // The kept record's own, and notes, which may hold a labelled set's label.
  had[DatabaseField] = had[SourceFileField] = had[SourcePositionField] = had[NoteField] = had[KeyField] = true;
  for (uint32_t place = any.first; place < any.end; ++place) {
    const HeldMember& member = run.groups.members.data[place];
    if (member.record == kept) continue;
    const RunInput& input = run.request->inputs[run.dedupe.keys.data[member.record].input];
    buildItem(run.other, member.copy, *inputFormatInfo(input.format).rules);
    bool filled[itemFieldCount] = {};
    for (int f = 0; f < DroppedField; ++f) {
      auto field = static_cast<ItemField>(f);
      if (had[f]) continue;
      for (size_t i = 0; i < valueCount(run.other, field); ++i) {
        const ItemValue& value = itemValue(run.other, field, i);
        TextView text = valueText(run.other, value);
        addValue(item, field, text.text, text.length, value.corporate);
        filled[f] = true;
      }
    }
    for (int f = 0; f < itemFieldCount; ++f) had[f] = had[f] || filled[f];
  }
}

// The item, with the record's sources when the run gives them, and filled
// from its group when it is a group's kept record.
void makeItem(RunState& run) {
  Conversion& conversion = run.conversion;
  const ItemRules& rules = *inputFormatInfo(appSettings.inputFormat).rules;
  if (!run.input || !run.request->sources) return buildItem(conversion.item, conversion.record, rules);
  FullItem& item = conversion.item;
  itemStart(item, conversion.record);
  addRecordValues(item, conversion.record, rules);
  if (run.fillGroup) fillFromGroup(run);
  const RunInput& input = *run.input;
  if (!hasValue(item, DatabaseField)) addValue(item, DatabaseField, input.database, std::strlen(input.database));
  addValue(item, SourceFileField, input.name, std::strlen(input.name));
  char position[12];
  int length = std::snprintf(position, sizeof position, "%u", run.position);
  addValue(item, SourcePositionField, position, static_cast<size_t>(length));
  itemFinish(item);
}

void writeReference(RunState& run) {
  Conversion& conversion = run.conversion;
  const InputFormatInfo& input = inputFormatInfo(appSettings.inputFormat);
  const OutputFormatInfo& output = outputFormatInfo(appSettings.outputFormat);
  if (output.full || !input.fillsRecord) makeItem(run);
  if (!output.full) {
    if (!input.fillsRecord) fillRecordFromItem(conversion.item);
    return output.write(conversion);
  }
  // A tagged download's lines never hold a line end; a comma-delimited
  // field may, and so may what the specified record made of it, and any
  // text of today's formats (a table's cell, an XML element).
  conversion.textLineEnds = (appSettings.inputFormat == InputFormat::CommaDelimited || !input.fillsRecord) &&
                            (holdsLineEnd(conversion.record.text) || holdsLineEnd(conversion.item.text));
  beginReferenceOutput(conversion);
  output.write(conversion);
  endReferenceOutput(conversion);
}

void collectKeys(RunState& run) {
  Conversion& conversion = run.conversion;
  buildItem(conversion.item, conversion.record, *inputFormatInfo(appSettings.inputFormat).rules);
  RecordKeys keys{};
  makeKeys(conversion.item, keys);
  keys.input = static_cast<uint16_t>(run.input - run.request->inputs);
  keys.against = run.input->against;
  keys.position = run.position;
  dedupeAdd(run.dedupe, keys);
}

bool matching(const RunRequest& request) {
  for (int i = 0; i < request.inputCount; ++i)
    if (request.inputs[i].against) return true;
  return request.dedupe;
}

// The second reading: a duplicate is left out, and said once. Without
// --dedupe only the records of an earlier set's groups are.
bool leftOut(RunState& run) {
  const Dedupe& dedupe = run.dedupe;
  uint32_t record = run.record;
  if (record >= dedupe.kept.count || !dedupeRemoved(dedupe, record)) return false;
  uint32_t kept = dedupe.kept.data[record];
  const RecordKeys& keptKeys = dedupe.keys.data[kept];
  if (!keptKeys.against && !run.request->dedupe) return false;
  PairVerdict verdict = dedupe.verdict.data[record];
  if (verdict.rule == DedupeRule::None) verdict = dedupe.verdict.data[kept];
  ++(keptKeys.against ? run.input->matched : run.input->removed);
  ++(keptKeys.against ? run.result.matched : run.result.removed);
  if (run.request->removal)
    run.request->removal(run.request->removalContext, {run.position, keptKeys.position, verdict.rule, verdict.score}, *run.input,
                         run.request->inputs[keptKeys.input]);
  return true;
}

void writeCounted(RunState& run) {
  writeReference(run);
  if (conversionOutOfMemory(run.conversion)) return;
  ++run.conversion.count;
  endReferenceCuts(run.conversion.count);
}

// The last of a group is read: its kept record is written in its place,
// filled from the others, and the group's copies go.
void writeGroup(RunState& run, const HeldMember& last) {
  uint32_t kept = run.dedupe.kept.data[last.record];
  HeldMember& keptMember = run.groups.members.data[run.groups.place.data[kept]];
  const RecordKeys& keys = run.dedupe.keys.data[kept];
  RunInput* input = run.input;
  uint32_t position = run.position;
  InputFormat format = appSettings.inputFormat;
  run.input = &run.request->inputs[keys.input];
  run.position = keys.position;
  appSettings.inputFormat = run.input->format;
  std::swap(run.conversion.record, keptMember.copy);
  run.fillGroup = &last;
  clearReference();
  clearReferenceCuts();
  writeCounted(run);
  run.fillGroup = nullptr;
  std::swap(run.conversion.record, keptMember.copy);
  run.input = input;
  run.position = position;
  appSettings.inputFormat = format;
  releaseGroup(run.groups, last);
}

// A record of a group to fill: held until its group's last is read.
void holdOrWrite(RunState& run) {
  HeldMember* member = heldMember(run.groups, run.record);
  if (!member) {
    if (!leftOut(run)) return writeCounted(run);
    return clearReferenceCuts();
  }
  leftOut(run);
  clearReferenceCuts();
  holdRecord(*member, run.conversion.record);
  if (lastOfGroup(run.groups, *member)) writeGroup(run, *member);
}

// The one place a finished reference goes: written, counted, its cuts
// reported, the record emptied, the progress shown, and the stop asked.
bool deliverReference(Conversion& conversion, bool atEnd) {
  RunState& run = runOf(conversion);
  // A reference that lost text for want of memory is not written: the run
  // ends there with the error.
  if (conversionOutOfMemory(conversion)) return false;
  // A reference cut short by the end of the input is written all the same,
  // but not one cut short by a stop.
  if (!atEnd || !runStopped()) {
    // Today's readers count the records they pass over too.
    ++run.position;
    if (conversion.countsRecords) run.position = static_cast<uint32_t>(conversion.records - run.recordsBefore);
    if (run.input) ++run.input->count;
    if (run.collecting) {
      collectKeys(run);
      clearReferenceCuts();
    } else {
      holdOrWrite(run);
    }
    if (conversionOutOfMemory(conversion)) return false;
    ++run.record;
  }
  clearReference();
  fullRecordClear(conversion.record);
  if (progressHook) progressHook(run.collecting ? static_cast<int>(run.record) : conversion.count);
  return atEnd || !stopWanted();
}

// Reads the opened inputStream with the reader of appSettings.inputFormat.
void readInput(RunState& run) {
  beginStoppableRun();
  inputStream.setDropControls(true);
  inputFormatInfo(appSettings.inputFormat).read(run.conversion);
  inputStream.setDropControls(false);
  endStoppableRun();
}

// Opens each listed input in turn and reads it as its own format; false
// once the run was stopped. The second reading passes over an earlier
// set, whose records are never written, numbers and all.
bool readInputs(RunState& run) {
  const RunRequest& request = *run.request;
  run.record = 0;
  for (int i = 0; i < request.inputCount; ++i) {
    RunInput& input = request.inputs[i];
    run.input = &input;
    run.position = 0;
    if (!run.collecting && input.against) {
      run.record += static_cast<uint32_t>(input.count);
      continue;
    }
    input.count = input.skipped = input.removed = input.matched = 0;
    // The run opens each input itself; one its caller left open goes first.
    if (inputStream.isOpen()) inputStream.close();
    openStream(inputStream, input.file, OpenMode::ReadExisting);
    cutReportLine = 0;
    Conversion& conversion = run.conversion;
    // A record naming no database is named by its file, without the folders.
    const char* slash = std::strrchr(input.name, '/');
    conversion.sourceName = slash ? slash + 1 : input.name;
    conversion.readError[0] = '\0';
    run.recordsBefore = conversion.records;
    int skippedBefore = conversion.skipped;
    appSettings.inputFormat = input.format;
    appSettings.blankLineSeparated = input.blankLineSeparated;
    if (streamGood(inputStream) && inputStream.peek() >= 0) {
      run.result.hadInput = true;
      readInput(run);
    }
    input.skipped = conversion.skipped - skippedBefore;
    if (!run.collecting) {
      run.result.readAsWindows1252 |= inputStream.readAsWindows1252();
      run.result.replaced += inputStream.replacedSequences();
    }
    input.readFailed = (!streamGood(inputStream) && (inputStream.state() & (BadMark | HardMark)) != 0) ||
                       conversion.readError[0] != '\0';
    if (input.readFailed && !run.result.readFailed)
      std::memcpy(run.result.readError, conversion.readError, sizeof run.result.readError);
    run.result.readFailed |= input.readFailed;
    inputStream.close();
    if (runStopped() || conversionOutOfMemory(conversion)) return false;
  }
  return true;
}

// With duplicates to find, the inputs are read twice: once for the keys,
// matched when all are read, then again to write what is kept.
void convertInputs(RunState& run) {
  if (matching(*run.request)) {
    Conversion& conversion = run.conversion;
    bool full = conversion.fullOutput;
    // Every reader feeds the full record, of which the item and its keys are made.
    conversion.fullOutput = true;
    run.collecting = true;
    bool read = readInputs(run);
    run.collecting = false;
    if (!read) return;
    dedupeMatch(run.dedupe);
    // The ten fields of the specified outputs stay the reader's own: a kept
    // record is filled for the full outputs only.
    if (run.request->dedupe && full && !holdGroups(run.groups, run.dedupe)) run.result.dedupeShort = true;
    run.result.dedupeShort |= run.dedupe.outOfMemory;
    conversion.fullOutput = full;
  }
  readInputs(run);
  // A run stopped before a group's last record still writes the kept
  // records it read, filled from what it has.
  for (size_t place = 0; place < run.groups.members.count; ++place) {
    const HeldMember& member = run.groups.members.data[place];
    if (member.held && run.dedupe.kept.data[member.record] == member.record) writeGroup(run, member);
  }
}
}  // namespace

void setProgressHook(void (*show)(int count)) { progressHook = show; }

bool fullRecordOutput() { return outputFormatInfo(appSettings.outputFormat).full; }

void guessInputEncoding() { inputStream.setEncodingGuess(fullRecordOutput()); }

DetectedFormat detectInput() { return useDetectedFormat(); }

RunResult convertInput(const RunRequest& request) {
  const OutputFormatInfo& output = outputFormatInfo(appSettings.outputFormat);
  RunState run{};
  run.request = &request;
  Conversion& conversion = run.conversion;
  conversionStart(conversion, output.full);
  conversion.deliver = deliverReference;
  conversion.sources = request.sources && request.inputCount > 0;
  // The name without its folders.
  if (const char* name = request.inputName) conversion.sourceName = std::strrchr(name, '/') ? std::strrchr(name, '/') + 1 : name;
  if (output.full && !request.appending) {
    if (request.bom) outputStream.writeText("\xEF\xBB\xBF");
    if (output.header) output.header(conversion);
  }
  startCutReport(!output.full);
  clearReference();
  if (request.inputCount > 0) {
    convertInputs(run);
  } else {
    run.result.hadInput = inputStream.peek() >= 0;
    // An empty input under detection is read by no reader.
    if (appSettings.inputFormat != InputFormat::Detect) readInput(run);
  }
  run.result.outOfMemory = conversionOutOfMemory(conversion);
  conversionRelease(conversion);
  dedupeRelease(run.dedupe);
  releaseHeldGroups(run.groups);
  itemRelease(run.other);
  RunResult& result = run.result;
  result.count = conversion.count;
  result.countsRecords = conversion.countsRecords;
  result.records = conversion.records;
  result.skipped = conversion.skipped;
  // The full-record outputs cut nothing; they too drop control characters.
  if (result.hadInput) result.cut = referencesWithCuts();
  if (request.inputCount == 0) {
    std::memcpy(result.readError, conversion.readError, sizeof result.readError);
    result.readFailed = (inputStream.state() & HardMark) != 0 || result.readError[0] != '\0';
  }
  result.signal = heldEndingSignal();
  if (request.inputCount == 0) {
    result.readAsWindows1252 = inputStream.readAsWindows1252();
    result.replaced = inputStream.replacedSequences();
  }
  return result;
}
