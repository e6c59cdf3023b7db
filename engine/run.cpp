#include "engine/run.h"

#include <cstring>

#include "engine/run_stop.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "formats/item_rules.h"
#include "formats/item_to_record.h"
#include "platform/ending_signals.h"
#include "platform/text_stream.h"
#include "record/cut_report.h"
#include "record/record.h"
#include "settings/app_settings.h"

namespace {
void (*progressHook)(int count) = nullptr;

bool holdsLineEnd(const ByteBuffer& text) { return text.count && std::memchr(text.data, '\n', text.count); }

void writeReference(Conversion& conversion) {
  const InputFormatInfo& input = inputFormatInfo(appSettings.inputFormat);
  const OutputFormatInfo& output = outputFormatInfo(appSettings.outputFormat);
  if (output.full || !input.fillsRecord) buildItem(conversion.item, conversion.record, *input.rules);
  if (!output.full) {
    if (!input.fillsRecord) fillRecordFromItem(conversion.item);
    return output.write(conversion);
  }
  // A tagged download's lines never hold a line end; a comma-delimited
  // field may, and so may what the specified record made of it, and any
  // text of today's formats (a table's cell, an XML element).
  conversion.textLineEnds = (appSettings.inputFormat == InputFormat::CommaDelimited || !input.fillsRecord) &&
                            (holdsLineEnd(conversion.record.text) || holdsLineEnd(conversion.item.text));
  conversion.line.count = 0;
  output.write(conversion);
  // What the writer has not written out in pieces already.
  outputStream.writeAsIs(conversion.line.data, conversion.line.count);
}

// The one place a finished reference goes: written, counted, its cuts
// reported, the record emptied, the progress shown, and the stop asked.
bool deliverReference(Conversion& conversion, bool atEnd) {
  // A reference that lost text for want of memory is not written: the run
  // ends there with the error.
  if (conversionOutOfMemory(conversion)) return false;
  // A reference cut short by the end of the input is written all the same,
  // but not one cut short by a stop.
  if (!atEnd || !runStopped()) {
    writeReference(conversion);
    if (conversionOutOfMemory(conversion)) return false;
    ++conversion.count;
    endReferenceCuts(conversion.count);
  }
  clearReference();
  fullRecordClear(conversion.record);
  if (progressHook) progressHook(conversion.count);
  return atEnd || !stopWanted();
}
}  // namespace

void setProgressHook(void (*show)(int count)) { progressHook = show; }

bool fullRecordOutput() { return outputFormatInfo(appSettings.outputFormat).full; }

void guessInputEncoding() { inputStream.setEncodingGuess(fullRecordOutput()); }

DetectedFormat detectInput() { return useDetectedFormat(); }

RunResult convertInput(const RunRequest& request) {
  RunResult result{};
  const OutputFormatInfo& output = outputFormatInfo(appSettings.outputFormat);
  Conversion conversion{};
  conversionStart(conversion, output.full);
  conversion.deliver = deliverReference;
  // The name without its folders.
  if (const char* name = request.inputName) conversion.sourceName = std::strrchr(name, '/') ? std::strrchr(name, '/') + 1 : name;
  if (output.full && !request.appending) {
    if (request.bom) outputStream.writeText("\xEF\xBB\xBF");
    if (output.header) output.header(conversion);
  }
  result.hadInput = inputStream.peek() >= 0;
  // An empty input under detection is read by no reader.
  if (appSettings.inputFormat != InputFormat::Detect) {
    startCutReport(!output.full);
    clearReference();
    beginStoppableRun();
    inputStream.setDropControls(true);
    inputFormatInfo(appSettings.inputFormat).read(conversion);
    inputStream.setDropControls(false);
    endStoppableRun();
  }
  result.outOfMemory = conversionOutOfMemory(conversion);
  conversionRelease(conversion);
  result.count = conversion.count;
  result.countsRecords = conversion.countsRecords;
  result.records = conversion.records;
  result.skipped = conversion.skipped;
  // The full-record outputs cut nothing; they too drop control characters.
  if (result.hadInput) result.cut = referencesWithCuts();
  std::memcpy(result.readError, conversion.readError, sizeof result.readError);
  result.readFailed = (inputStream.state() & HardMark) != 0 || result.readError[0] != '\0';
  result.signal = heldEndingSignal();
  result.readAsWindows1252 = inputStream.readAsWindows1252();
  result.replaced = inputStream.replacedSequences();
  return result;
}
