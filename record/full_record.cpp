#include "record/full_record.h"

#include <cstring>

#include "record/char_class.h"

void fullRecordClear(FullRecord& record) {
  record.text.count = 0;
  record.entries.count = 0;
}

void copyLongLineText(char* into, const char* text, size_t length) { std::memcpy(into, text, length); }

size_t lessTrailingBlanksOf(const char* text, size_t length) {
  while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
  return length;
}

void fullRecordEntry(FullRecord& record, const char* tag, size_t tagLength, const char* text, size_t length) {
  char word[fullTagSize] = {};
  // Nearly every tag is its characters and blanks after them ("AU  "): taken
  // up to the first blank, the blanks after it passed over.
  size_t kept = 0;
  for (; kept < tagLength && kept < fullTagSize && static_cast<unsigned char>(tag[kept]) > ' '; ++kept)
    word[kept] = tag[kept];
  size_t end = kept;
  while (end < tagLength && tag[end] == ' ') ++end;
  if (end < tagLength && kept < fullTagSize) {
    // Any other: up to its first zero byte, its trailing blanks dropped.
    while (tagLength > 0 && isBlank(static_cast<unsigned char>(tag[tagLength - 1]))) --tagLength;
    for (; kept < tagLength && kept < fullTagSize && tag[kept] != '\0'; ++kept) word[kept] = tag[kept];
  }
  // One of eight characters or more stays empty: no mapping has a tag that long.
  if (kept == fullTagSize) std::memset(word, 0, fullTagSize);
  uint64_t tagWord;
  std::memcpy(&tagWord, word, fullTagSize);
  fullRecordWordEntry(record, tagWord, text, length);
}

void fullRecordContinuation(FullRecord& record, const char* line, size_t length) {
  if (record.entries.count == 0) return;
  // MEDLINE's indent of six spaces goes in one compare.
  size_t start = length >= 6 && std::memcmp(line, "      ", 6) == 0 ? 6 : 0;
  while (start < length && isBlank(static_cast<unsigned char>(line[start]))) ++start;
  while (length > start && isBlank(static_cast<unsigned char>(line[length - 1]))) --length;
  if (start == length) return;
  FullEntry& last = record.entries.data[record.entries.count - 1];
  // The last entry's text ends the record's text, so the line joins it in place.
  if (!reserveMore(record.text, length - start + 1)) return;
  char* end = record.text.data + record.text.count;
  if (last.length > 0) *end++ = ' ';
  std::memcpy(end, line + start, length - start);
  record.text.count = static_cast<size_t>(end - record.text.data) + length - start;
  last.length = record.text.count - last.offset;
}

void fullRecordRelease(FullRecord& record) {
  release(record.text);
  release(record.entries);
}
