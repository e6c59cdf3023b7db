#include "formats/today_record.h"

#include <cstring>

#include "formats/item_rules.h"
#include "platform/text_stream.h"
#include "record/cut_report.h"
#include "record/full_record.h"

namespace {
// The tag as the entries hold it, zero-padded, as one word.
uint64_t tagWordOf(const char* tag) {
  char padded[fullTagSize] = {};
  for (size_t i = 0; i < fullTagSize && tag[i]; ++i) padded[i] = tag[i];
  return tagWord(padded);
}

bool holdsTag(const FullRecord& record, const char* const* tags) {
  uint64_t words[8];
  size_t count = 0;
  for (const char* const* tag = tags; *tag && count < 8; ++tag) words[count++] = tagWordOf(*tag);
  for (size_t i = 0; i < record.entries.count; ++i) {
    if (record.entries.data[i].length == 0) continue;
    uint64_t word = tagWord(record.entries.data[i].tag);
    for (size_t t = 0; t < count; ++t)
      if (word == words[t]) return true;
  }
  return false;
}
}  // namespace

bool nextTodayLine(const char*& line, size_t& length) {
  if (!inputStream.nextLine(line, length)) return false;
  ++cutReportLine;
  noteControlsDropped(inputStream.takeDroppedControls());
  length = inputStream.textLength(line, length);
  while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
  return true;
}

bool endTodayRecord(Conversion& conversion, const RecordTags& tags, const char* database, bool atEnd) {
  FullRecord& record = conversion.record;
  ++conversion.records;
  if (!holdsTag(record, tags.titles) && !holdsTag(record, tags.identifiers)) {
    ++conversion.skipped;
    fullRecordClear(record);
    clearReferenceCuts();  // what was dropped from a record not written is no one's
    return true;
  }
  const char* name = database[0] ? database : conversion.sourceName ? conversion.sourceName : "";
  fullRecordEntry(record, databaseTag, sizeof databaseTag - 1, name, std::strlen(name));
  return conversion.deliver(conversion, atEnd);
}
