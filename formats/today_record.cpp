/*
 * Decides at a record's end whether it is kept. The entries the reader has already put in
 * conversion.record are searched for a title or an identifier; without either the record is
 * cleared and reading goes on. Otherwise the database entry is added last and the run's answer is
 * passed back to the reader.
 */
#include "formats/today_record.h"

#include <cstring>

#include "formats/item_rules.h"
#include "record/cut_report.h"
#include "record/full_record.h"

namespace {
// The tag as the entries hold it, zero-padded, as one word.
uint64_t tagWordOf(const char* tag) {
  char padded[fullTagSize] = {};
  for (size_t i = 0; i < fullTagSize && tag[i]; ++i) padded[i] = tag[i];
  return tagWord(padded);
}

// Only an entry with text counts: an empty title and no identifier still mean a skipped record.
// Tags after the eighth are not looked at.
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

bool endTodayRecord(Conversion& conversion, const RecordTags& tags, const char* database, bool atEnd) {
  FullRecord& record = conversion.record;
  // Counted before the test, so records includes the skipped ones.
  ++conversion.records;
  if (!holdsTag(record, tags.titles) && !holdsTag(record, tags.identifiers)) {
    ++conversion.skipped;
    fullRecordClear(record);
    clearReferenceCuts();  // what was dropped from a record not written is no one's
    return true;
  }
  const char* name = database[0] ? database : conversion.sourceName ? conversion.sourceName : "";
  fullRecordCleanEntry(record, databaseTag, sizeof databaseTag - 1, name, std::strlen(name));
  return conversion.deliver(conversion, atEnd);
}
