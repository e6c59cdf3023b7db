#include "record/full_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A line's text is copied in pieces by its length: each length up to past
// the short copies, of distinct bytes that differ from the last line's at
// every place (the record's memory is reused), so that a piece put at the
// wrong place or left out shows.
TEST(FullRecord, EntryTextOfEveryShortLengthIsCopiedWhole) {
  FullRecord record{};
  std::string line;
  for (size_t length = 0; length <= 20; ++length) {
    line.assign(length, ' ');
    for (size_t i = 0; i < length; ++i) line[i] = static_cast<char>('a' + (length + i) % 26);
    fullRecordClear(record);
    fullRecordCleanEntry(record, "TI", 2, line.data(), length);
    ASSERT_EQ(record.entries.count, 1u) << length;
    const FullEntry& entry = record.entries.data[0];
    EXPECT_EQ(std::string(record.text.data + entry.offset, entry.length), line) << length;
  }
  fullRecordRelease(record);
}
}  // namespace
