#include "formats/tex_text.h"

#include <cstring>

#include "platform/byte_scan.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
struct Accent {
  char command;
  char32_t combining;    // the mark after a letter that has no letter of its own
  const char* bases;     // the letters that have one...
  const char32_t* marked;  // ...and it, in the same order
};

constexpr Accent accents[] = {
    {'"', 0x308, "AEIOUYaeiouy", U"ÄËÏÖÜŸäëïöüÿ"},
    {'\'', 0x301, "AEIOUYaeiouyCcNnSsZzLlRrGg", U"ÁÉÍÓÚÝáéíóúýĆćŃńŚśŹźĹĺŔŕǴǵ"},
    {'`', 0x300, "AEIOUaeiou", U"ÀÈÌÒÙàèìòù"},
    {'^', 0x302, "AEIOUaeiouCcGgHhJjSsWwYy", U"ÂÊÎÔÛâêîôûĈĉĜĝĤĥĴĵŜŝŴŵŶŷ"},
    {'~', 0x303, "ANOanoIiUu", U"ÃÑÕãñõĨĩŨũ"},
    {'=', 0x304, "AEIOUaeiou", U"ĀĒĪŌŪāēīōū"},
    {'.', 0x307, "CcEeGgIZz", U"ĊċĖėĠġİŻż"},
    {'u', 0x306, "AaEeGgIiOoUu", U"ĂăĔĕĞğĬĭŎŏŬŭ"},
    {'v', 0x30C, "CcDdEeNnRrSsTtZz", U"ČčĎďĚěŇňŘřŠšŤťŽž"},
    {'H', 0x30B, "OoUu", U"ŐőŰű"},
    {'c', 0x327, "CcSsTtGgKkLlNnRr", U"ÇçŞşŢţĢģĶķĻļŅņŖŗ"},
    {'k', 0x328, "AaEeIiUu", U"ĄąĘęĮįŲų"},
    {'r', 0x30A, "AaUu", U"ÅåŮů"},
    {'d', 0x323, "", U""},
    {'b', 0x331, "", U""},
};

struct Named {
  const char* name;
  const char* text;
};

constexpr Named namedLetters[] = {
    {"ss", "ß"}, {"o", "ø"}, {"O", "Ø"}, {"ae", "æ"}, {"AE", "Æ"}, {"oe", "œ"}, {"OE", "Œ"}, {"aa", "å"},
    {"AA", "Å"}, {"l", "ł"}, {"L", "Ł"}, {"i", "ı"}, {"j", "ȷ"}, {"dh", "ð"}, {"DH", "Ð"}, {"th", "þ"},
    {"TH", "Þ"}, {"textasciitilde", "~"}, {"textasciicircum", "^"}, {"textbackslash", "\\"},
    {"textbraceleft", "{"}, {"textbraceright", "}"},
    {"textendash", "–"}, {"textemdash", "—"}, {"ldots", "…"}, {"dots", "…"}, {"textellipsis", "…"},
    {"copyright", "©"}, {"textcopyright", "©"}, {"textregistered", "®"}, {"texttrademark", "™"},
    {"textquoteright", "’"}, {"textquoteleft", "‘"}, {"textquotedblleft", "“"}, {"textquotedblright", "”"},
    {"S", "§"}, {"P", "¶"}, {"textdegree", "°"}, {"textunderscore", "_"}, {"textbar", "|"}, {"textless", "<"},
    {"textgreater", ">"}, {"textbullet", "•"}, {"textperiodcentered", "·"},
};

// What a run of plain text stops at: a command, a group's brace, a math
// shift, a tie, a control character (tab, line end). A blank is plain but
// where a blank follows it.
#if !defined(__SSE2__)
bool isSpecial(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u == '\\' || u == '{' || u == '}' || u == '$' || u == '~' || u < ' ';
}

bool isPlain(const char* text, size_t at, size_t length) {
  return text[at] == ' ' ? at + 1 == length || text[at + 1] != ' ' : !isSpecial(text[at]);
}
#endif

// How many bytes from text on are plain: a blank is, but where another
// follows it. Thirty-two bytes a step on processors with SSE2. The last
// sixteen are looked at in one block that ends with the text, each byte's
// next one that block moved on by a byte: the zero that comes in past the
// end leaves a blank there plain. A shorter text is looked at in a copy
// whose zero bytes stop the run at its end.
size_t plainLength(const char* text, size_t length) {
#if defined(__SSE2__)
  auto is = [](__m128i block, char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
  const __m128i control = _mm_set1_epi8(0x1F);
  auto specials = [&](__m128i block, __m128i next) {
    __m128i special = _mm_or_si128(_mm_or_si128(is(block, '\\'), is(block, '{')), _mm_or_si128(is(block, '}'), is(block, '$')));
    special = _mm_or_si128(special, _mm_or_si128(is(block, '~'), _mm_cmpeq_epi8(_mm_max_epu8(block, control), control)));
    special = _mm_or_si128(special, _mm_and_si128(is(block, ' '), is(next, ' ')));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
  };
  auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  auto found = [&](const unsigned char* at) {
    auto* bytes = reinterpret_cast<const char*>(at);
    return specials(load(bytes), load(bytes + 1));
  };
  if (length < 16) {
    char copy[33] = {};
    std::memcpy(copy, text, length);
    unsigned mask = specials(load(copy), load(copy + 1));
    size_t run = mask ? __builtin_ctz(mask) : 16;
    return run < length ? run : length;
  }
  // Each block's next byte is read: the steps stop a byte short of the end.
  auto* start = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* p = start;
  if (const unsigned char* hit = firstMarked(p, start + length - 1, found)) return static_cast<size_t>(hit - start);
  size_t at = static_cast<size_t>(p - start);
  size_t from = length - 16;
  __m128i last = load(text + from);
  unsigned mask = specials(last, _mm_srli_si128(last, 1)) >> (at - from);
  return mask ? at + __builtin_ctz(mask) : length;
#else
  size_t at = 0;
  while (at < length && isPlain(text, at, length)) ++at;
  return at;
#endif
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '~'; }

void appendCode(ByteBuffer& out, char32_t code) {
  char bytes[4];
  size_t n = 0;
  if (code < 0x80) {
    bytes[n++] = static_cast<char>(code);
  } else if (code < 0x800) {
    bytes[n++] = static_cast<char>(0xC0 | (code >> 6));
    bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes[n++] = static_cast<char>(0xE0 | (code >> 12));
    bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
  }
  append(out, bytes, n);
}

void appendBlank(ByteBuffer& out) {
  if (out.count > 0 && out.data[out.count - 1] != ' ') append(out, " ", 1);
}

const Accent* findAccent(char command) {
  for (const Accent& accent : accents)
    if (accent.command == command) return &accent;
  return nullptr;
}

// The accent's letter: "u", "{u}", " u", "{\i}"; appends the marked letter
// and returns where the argument ends.
size_t markLetter(ByteBuffer& out, const Accent& accent, const char* text, size_t at, size_t length) {
  while (at < length && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool braced = at < length && text[at] == '{';
  size_t start = at + braced;
  size_t end = start;
  if (braced)
    while (end < length && text[end] != '}') ++end;
  else if (end < length)
    end = text[end] == '\\' && end + 1 < length ? end + 2 : end + 1;
  // The dotless i and j take the accent as the letters themselves.
  char base = end - start == 2 && text[start] == '\\' ? text[start + 1] : end - start == 1 ? text[start] : '\0';
  const char* found = base ? std::strchr(accent.bases, base) : nullptr;
  if (found && *found) {
    appendCode(out, accent.marked[found - accent.bases]);
  } else {
    if (end > start) append(out, text + start, end - start);
    appendCode(out, accent.combining);
  }
  return braced && end < length ? end + 1 : end;
}

// A command at the backslash at; returns where it ends.
size_t command(ByteBuffer& out, const char* text, size_t at, size_t length) {
  size_t name = at + 1;
  if (name >= length) return name;
  if (!isLetter(text[name])) {
    char symbol = text[name];
    if (const Accent* accent = std::strchr("\"'`^~=.", symbol) ? findAccent(symbol) : nullptr)
      return markLetter(out, *accent, text, name + 1, length);
    if (std::strchr("&%$#_{}", symbol)) append(out, &symbol, 1);
    if (symbol == ' ' || symbol == '\\' || symbol == '\n') appendBlank(out);
    return name + 1;
  }
  size_t end = name;
  while (end < length && isLetter(text[end])) ++end;
  size_t nameLength = end - name;
  if (nameLength == 1)
    if (const Accent* accent = std::strchr("uvHckrdb", text[name]) ? findAccent(text[name]) : nullptr)
      return markLetter(out, *accent, text, end, length);
  for (const Named& named : namedLetters)
    if (std::strlen(named.name) == nameLength && std::memcmp(named.name, text + name, nameLength) == 0) {
      appendText(out, named.text);
      if (end + 1 < length && text[end] == '{' && text[end + 1] == '}') return end + 2;
      break;
    }
  // TeX takes the blank after a command's name as its end; an unknown
  // command goes, its argument stays as text.
  return end < length && text[end] == ' ' ? end + 1 : end;
}
}  // namespace

bool isPlainTex(const char* text, size_t length) {
  return length == 0 || (text[0] != ' ' && plainLength(text, length) == length);
}

void appendTexText(ByteBuffer& out, const char* text, size_t length) {
  size_t at = 0;
  while (at < length) {
    // A run of plain text goes in one copy; it never starts with a blank.
    size_t run = at;
    if (text[at] != ' ') at += plainLength(text + at, length - at);
    if (at > run) append(out, text + run, at - run);
    if (at >= length) break;
    char c = text[at];
    if (c == '\\') {
      at = command(out, text, at, length);
      continue;
    }
    if (isSpace(c))
      appendBlank(out);
    else if (c != '{' && c != '}' && c != '$')  // braces and math shifts go
      append(out, &c, 1);
    ++at;
  }
}
