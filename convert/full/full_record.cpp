#include "convert/full/full_record.h"

#include <cstring>

#include "convert/char_class.h"
#include "convert/full/full_item.h"

FullRecord fullRecord;

namespace {
// Where the text of a tag line begins, and how long its tag is.
struct TagSplit {
  size_t tagLength;
  size_t textStart;
};

size_t skipBlanks(const char* line, size_t length, size_t position) {
  while (position < length && isBlank(static_cast<unsigned char>(line[position]))) ++position;
  return position;
}

size_t findByte(const char* line, size_t length, char c) {
  const void* found = std::memchr(line, c, length);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - line) : length;
}

TagSplit splitTag(InputFormat format, const char* line, size_t length) {
  switch (format) {
    case InputFormat::Medline:
      // "PMID- text", "AU  - text": the hyphen stands in column 5.
      if (length >= 5 && line[4] == '-') return {4, 5};
      // Without the hyphen the tag ends at the first blank; a line with no blank is all tag and
      // its text is empty.
      return {findByte(line, length, ' '), findByte(line, length, ' ')};
    case InputFormat::Eric:
    case InputFormat::PsycLit: {
      size_t colon = findByte(line, length, ':');
      // In "DEM: heart" the colon is at 3, so the tag is "DEM" and the text starts at 4, before
      // its blank is skipped.
      return {colon, colon < length ? colon + 1 : length};
    }
    default:
      return {length < 2 ? length : 2, length < 2 ? length : 2};
  }
}

void storeEntry(const char* tag, size_t tagLength, const char* text, size_t length) {
  while (tagLength > 0 && isBlank(static_cast<unsigned char>(tag[tagLength - 1]))) --tagLength;
  while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
  // The tag ends at a zero byte, as a line's text does. One of eight
  // characters or more stays empty: no mapping has a tag that long.
  size_t tagEnd = 0;
  while (tagEnd < tagLength && tagEnd < fullTagSize && tag[tagEnd] != '\0') ++tagEnd;
  FullEntry entry{};
  if (tagEnd < fullTagSize) std::memcpy(entry.tag, tag, tagEnd);
  entry.offset = fullRecord.text.count;
  entry.length = length;
  if (reserveMore(fullRecord.entries, 1) && append(fullRecord.text, text, length))
    push(fullRecord.entries, entry);
}
}  // namespace

void fullRecordClear() {
  fullRecord.text.count = 0;
  fullRecord.entries.count = 0;
}

void fullRecordTagLine(InputFormat format, const char* line, size_t length) {
  fullRecord.format = format;
  TagSplit split = splitTag(format, line, length);
  size_t start = split.textStart;
  // MEDLINE text follows "- ", BRS/Colleague text the blanks, hyphens or
  // colons after the two letters.
  if (format == InputFormat::BrsColleague)
    while (start < length &&
           (line[start] == '-' || line[start] == ':' || isBlank(static_cast<unsigned char>(line[start]))))
      ++start;
  start = skipBlanks(line, length, start);
  storeEntry(line, split.tagLength, line + start, length - start);
}

void fullRecordContinuation(const char* line, size_t length) {
  if (fullRecord.entries.count == 0) return;
  size_t start = skipBlanks(line, length, 0);
  while (length > start && isBlank(static_cast<unsigned char>(line[length - 1]))) --length;
  if (start == length) return;
  FullEntry& last = fullRecord.entries.data[fullRecord.entries.count - 1];
  // The last entry's text ends the record's text, so the line joins it in place.
  if (!reserveMore(fullRecord.text, length - start + 1)) return;
  if (last.length > 0) fullRecord.text.data[fullRecord.text.count++] = ' ';
  append(fullRecord.text, line + start, length - start);
  last.length = fullRecord.text.count - last.offset;
}

void fullRecordField(int field, const char* text, size_t length) {
  fullRecord.format = InputFormat::CommaDelimited;
  if (field < 0 || field > 9) return;  // fields after the tenth carry nothing
  // The field's number is its tag: the year, field 3, is stored under "3". An empty field still
  // gets an entry.
  char tag = static_cast<char>('0' + field);
  storeEntry(&tag, 1, text, length);
}
