#include "engine/dedupe/fold.h"

#include <utf8proc.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
// Markup has no words of its own: "<i>", "</mml:mi>", "&amp;", "&#946;".
size_t markupLength(const char* text, size_t length) {
  if (text[0] == '<' && length > 1 && (text[1] == '/' || std::isalpha(static_cast<unsigned char>(text[1])))) {
    const void* close = std::memchr(text, '>', length);
    return close ? static_cast<size_t>(static_cast<const char*>(close) - text) + 1 : 0;
  }
  if (text[0] == '&') {
    size_t end = 1;
    while (end < length && end < 10 && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '#')) ++end;
    return end > 1 && end < length && text[end] == ';' ? end + 1 : 0;
  }
  return 0;
}

struct Output {
  char* out;
  size_t size;
  size_t length = 0;
  bool inWord = false;
  bool full = false;
};

void separate(Output& o) { o.inWord = false; }

// Bytes of one word character; a word that would not fit ends the output.
void addWordBytes(Output& o, const char* bytes, size_t count) {
  if (o.full) return;
  size_t needed = count + (!o.inWord && o.length > 0 ? 1 : 0);
  if (o.length + needed + 1 > o.size) {
    o.full = true;
    return;
  }
  if (!o.inWord && o.length > 0) o.out[o.length++] = ' ';
  std::memcpy(o.out + o.length, bytes, count);
  o.length += count;
  o.inWord = true;
}

// ASCII letters in lower case and digits; 0 for what separates words.
struct AsciiWordTable {
  char byte[128];
  constexpr AsciiWordTable() : byte() {
    for (int c = '0'; c <= '9'; ++c) byte[c] = static_cast<char>(c);
    for (int c = 'a'; c <= 'z'; ++c) byte[c] = static_cast<char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) byte[c] = static_cast<char>(c - 'A' + 'a');
  }
};
constexpr AsciiWordTable asciiWords;

bool isAsciiWordByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 128 && asciiWords.byte[byte];
}

// Most texts are ASCII: each word is copied whole, in lower case.
void foldAscii(Output& o, const char* text, size_t length) {
  for (size_t i = 0; i < length && !o.full;) {
    if (!isAsciiWordByte(text[i])) {
      separate(o);
      ++i;
      continue;
    }
    size_t start = i;
    while (i < length && isAsciiWordByte(text[i])) ++i;
    addWordBytes(o, text + start, i - start);
    if (o.full) return;
    for (size_t at = o.length - (i - start); at < o.length; ++at)
      o.out[at] = asciiWords.byte[static_cast<unsigned char>(o.out[at])];
  }
}

// Letters and digits of any script make words; the rest separates them.
void foldUnicode(Output& o, const utf8proc_uint8_t* text, utf8proc_ssize_t length) {
  for (utf8proc_ssize_t at = 0; at < length && !o.full;) {
    utf8proc_int32_t code;
    utf8proc_ssize_t used = utf8proc_iterate(text + at, length - at, &code);
    if (used <= 0) break;
    utf8proc_category_t category = utf8proc_category(code);
    bool word = (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO) ||
                (category >= UTF8PROC_CATEGORY_ND && category <= UTF8PROC_CATEGORY_NO);
    if (word)
      addWordBytes(o, reinterpret_cast<const char*>(text + at), static_cast<size_t>(used));
    else
      separate(o);
    at += used;
  }
}

// A text that is no valid UTF-8 (a Latin-1 download read as bytes) keeps
// its ASCII letters and digits.
void foldPiece(Output& o, const char* text, size_t length) {
  bool ascii = true;
  for (size_t i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
  if (ascii) return foldAscii(o, text, length);
  utf8proc_uint8_t* folded = nullptr;
  auto options = static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK |
                                                UTF8PROC_IGNORE | UTF8PROC_LUMP | UTF8PROC_STABLE);
  utf8proc_ssize_t got =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text), static_cast<utf8proc_ssize_t>(length), &folded, options);
  if (got < 0)
    foldAscii(o, text, length);
  else
    foldUnicode(o, folded, got);
  std::free(folded);
}
}  // namespace

size_t foldText(const char* text, size_t length, char* out, size_t size) {
  Output o{out, size};
  // Runs between markup are folded whole, so that a tag inside a word
  // ("H<sub>2</sub>O") does not split it.
  size_t run = 0;
  for (size_t i = 0; i < length && !o.full;) {
    size_t markup = (text[i] == '<' || text[i] == '&') ? markupLength(text + i, length - i) : 0;
    if (markup == 0) {
      ++i;
      continue;
    }
    foldPiece(o, text + run, i - run);
    if (text[i] == '&') separate(o);  // an entity stands for a sign, not a letter
    i += markup;
    run = i;
  }
  if (!o.full) foldPiece(o, text + run, length - run);
  if (size > 0) out[o.length] = '\0';
  return o.length;
}

uint64_t textHash(const char* text, size_t length) {
  // Eight bytes a step, each mixed in by a multiplication.
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ length;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, text + i, 8);
    hash = (hash ^ word) * 0xff51afd7ed558ccdull;
    hash ^= hash >> 32;
  }
  uint64_t last = 0;
  std::memcpy(&last, text + i, length - i);
  hash = (hash ^ last) * 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return hash ? hash : 1;
}
