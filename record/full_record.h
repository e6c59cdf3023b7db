#pragma once
// The full record: every line of a reference as the download holds it, of
// any length, as tagged entries in one text. It lives beside the specified
// ReferenceRecord and never changes what the specified writers see; the
// readers fill it, the item is made of it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "record/flat_buffer.h"

constexpr size_t fullTagSize = 8;  // tags of up to 7 characters; longer ones are kept empty

// One line of the reference with its continuation lines: the text is
// length bytes at offset in the record's text.
struct FullEntry {
  char tag[fullTagSize];
  size_t offset;  // a reference may be larger than 4 GiB
  size_t length;
};

struct FullRecord {
  ByteBuffer text;
  FlatArray<FullEntry> entries;
};

// Starts a new reference: the record's memory is kept and reused.
void fullRecordClear(FullRecord& record);
// An entry: its tag (up to its first zero byte, trailing blanks dropped)
// and its text (trailing blanks dropped), neither zero-terminated.
void fullRecordEntry(FullRecord& record, const char* tag, size_t tagLength, const char* text, size_t length);
// The same for a tag known clean, as today's readers know theirs: fewer
// than fullTagSize bytes, no zero byte among them, no trailing blank. Once
// a line of those readers: inline, so that a tag of known length is one store.
void fullRecordCleanEntry(FullRecord& record, const char* tag, size_t tagLength, const char* text, size_t length);
// A continuation line: its text, blanks around it dropped, joins the last
// entry with one blank. Ignored before the first entry.
void fullRecordContinuation(FullRecord& record, const char* line, size_t length);
// Frees the record's memory.
void fullRecordRelease(FullRecord& record);

// The text's trailing blanks dropped, looked for only where it ends in one.
size_t lessTrailingBlanksOf(const char* text, size_t length);

// A text longer than sixteen bytes copied: out of line, where its copy is a
// call anyway (inline, the compiler takes it for a read past the end of a
// short array that a caller passes).
void copyLongLineText(char* into, const char* text, size_t length);

// Copies a text into room for it. Most lines are short: up to sixteen bytes
// they go as two loads of a known size that meet or overlap, not a call.
inline void copyLineText(char* into, const char* text, size_t length) {
  if (length > 16) return copyLongLineText(into, text, length);
  if (length >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + length - 8, 8);
    std::memcpy(into, &head, 8);
    std::memcpy(into + length - 8, &tail, 8);
  } else if (length >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, text, 4);
    std::memcpy(&tail, text + length - 4, 4);
    std::memcpy(into, &head, 4);
    std::memcpy(into + length - 4, &tail, 4);
  } else if (length > 0) {
    into[0] = text[0];
    into[length / 2] = text[length / 2];
    into[length - 1] = text[length - 1];
  }
}

// The entry whose tag is tagWord: its eight bytes, zero-padded.
inline void fullRecordWordEntry(FullRecord& record, uint64_t tagWord, const char* text, size_t length) {
  if (length > 0 && static_cast<unsigned char>(text[length - 1]) <= ' ') length = lessTrailingBlanksOf(text, length);
  if (!reserveMore(record.entries, 1) || !reserveMore(record.text, length)) return;
  FullEntry& entry = record.entries.data[record.entries.count++];
  std::memcpy(entry.tag, &tagWord, fullTagSize);
  entry.offset = record.text.count;
  entry.length = length;
  // An empty text touches nothing: a record never grown has no text to copy into.
  copyLineText(record.text.data + record.text.count, text, length);
  record.text.count += length;
}

inline void fullRecordCleanEntry(FullRecord& record, const char* tag, size_t tagLength, const char* text,
                                 size_t length) {
  // The tag ends at a zero byte, as a line's text does. Its word is built
  // in a register: a copy of a length known only here is a call, and the
  // word read back after it waits for the copy's stores.
  uint64_t word = 0;
  for (size_t i = 0; i < tagLength; ++i) word |= uint64_t{static_cast<unsigned char>(tag[i])} << (8 * i);
  fullRecordWordEntry(record, word, text, length);
}
