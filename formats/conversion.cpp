/*
 * Empties, checks and releases the state one conversion carries from its reader to its writer,
 * with conversionStart as the step before any reading.
 */
#include "formats/conversion.h"

#include "platform/text_stream.h"

void conversionStart(Conversion& conversion, bool fullOutput) {
  fullRecordClear(conversion.record);
  itemStart(conversion.item, conversion.record);
  conversion.outputStart = conversion.outputAt = conversion.outputEnd = nullptr;
  conversion.textLineEnds = false;
  clearBibtexKeys(conversion.keys);
  // Only the count goes back to 0, so the buffer's memory serves the next run.
  conversion.key.count = 0;
  conversion.fullOutput = fullOutput;
  conversion.sources = false;
  conversion.count = 0;
  conversion.readError[0] = '\0';
  conversion.countsRecords = false;
  conversion.records = 0;
  conversion.skipped = 0;
}

bool conversionOutOfMemory(const Conversion& c) {
  // Each buffer keeps its own failed flag: one added to Conversion has to be listed here, or its
  // failure goes unnoticed.
  return c.outOfMemory || c.record.text.failed || c.record.entries.failed || c.item.text.failed ||
         c.item.values.failed || c.item.sorted.failed || c.key.failed || c.keys.pool.failed ||
         c.keys.slots.failed || inputStream.lineLost();
}

void conversionRelease(Conversion& conversion) {
  fullRecordRelease(conversion.record);
  itemRelease(conversion.item);
  clearBibtexKeys(conversion.keys);
  release(conversion.key);
}
