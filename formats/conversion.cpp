#include "formats/conversion.h"

void conversionStart(Conversion& conversion, bool fullOutput) {
  fullRecordClear(conversion.record);
  itemStart(conversion.item, conversion.record);
  conversion.line.count = 0;
  conversion.textLineEnds = false;
  clearBibtexKeys(conversion.keys);
  conversion.key.count = 0;
  conversion.fullOutput = fullOutput;
  conversion.count = 0;
  conversion.readError[0] = '\0';
  conversion.countsRecords = false;
  conversion.records = 0;
  conversion.skipped = 0;
}

void conversionRelease(Conversion& conversion) {
  fullRecordRelease(conversion.record);
  itemRelease(conversion.item);
  release(conversion.line);
  clearBibtexKeys(conversion.keys);
  release(conversion.key);
}
