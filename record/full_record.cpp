#include "record/full_record.h"

#include <cstring>

#include "record/char_class.h"

void fullRecordClear(FullRecord& record) {
  record.text.count = 0;
  record.entries.count = 0;
}

void fullRecordEntry(FullRecord& record, const char* tag, size_t tagLength, const char* text, size_t length) {
  while (tagLength > 0 && isBlank(static_cast<unsigned char>(tag[tagLength - 1]))) --tagLength;
  while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
  // The tag ends at a zero byte, as a line's text does. One of eight
  // characters or more stays empty: no mapping has a tag that long.
  size_t tagEnd = 0;
  while (tagEnd < tagLength && tagEnd < fullTagSize && tag[tagEnd] != '\0') ++tagEnd;
  FullEntry entry{};
  if (tagEnd < fullTagSize) std::memcpy(entry.tag, tag, tagEnd);
  entry.offset = record.text.count;
  entry.length = length;
  if (reserveMore(record.entries, 1) && append(record.text, text, length)) push(record.entries, entry);
}

void fullRecordContinuation(FullRecord& record, const char* line, size_t length) {
  if (record.entries.count == 0) return;
  size_t start = 0;
  while (start < length && isBlank(static_cast<unsigned char>(line[start]))) ++start;
  while (length > start && isBlank(static_cast<unsigned char>(line[length - 1]))) --length;
  if (start == length) return;
  FullEntry& last = record.entries.data[record.entries.count - 1];
  // The last entry's text ends the record's text, so the line joins it in place.
  if (!reserveMore(record.text, length - start + 1)) return;
  if (last.length > 0) record.text.data[record.text.count++] = ' ';
  append(record.text, line + start, length - start);
  last.length = record.text.count - last.offset;
}

void fullRecordRelease(FullRecord& record) {
  release(record.text);
  release(record.entries);
}
