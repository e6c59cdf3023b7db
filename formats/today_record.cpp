#include "formats/today_record.h"

#include <cstring>

#include "record/full_record.h"

namespace {
bool holdsTag(const FullRecord& record, const char* const* tags) {
  for (size_t i = 0; i < record.entries.count; ++i)
    for (const char* const* tag = tags; *tag; ++tag)
      if (std::strncmp(record.entries.data[i].tag, *tag, fullTagSize) == 0 && record.entries.data[i].length > 0)
        return true;
  return false;
}
}  // namespace

bool endTodayRecord(Conversion& conversion, const RecordTags& tags, const char* database, bool atEnd) {
  FullRecord& record = conversion.record;
  ++conversion.records;
  if (!holdsTag(record, tags.titles) && !holdsTag(record, tags.identifiers)) {
    ++conversion.skipped;
    fullRecordClear(record);
    return true;
  }
  const char* name = database[0] ? database : conversion.sourceName ? conversion.sourceName : "";
  fullRecordEntry(record, databaseTag, sizeof databaseTag - 1, name, std::strlen(name));
  return conversion.deliver(conversion, atEnd);
}
