// BibTeX: "@type{key, field = value, ...}" entries of any type, values in
// braces or quotes or macro names joined by "#", @string macros, @comment
// and @preamble skipped, whatever stands between entries ignored. Values
// arrive in the record as UTF-8 (tex_text); names stay as TeX until their
// rule takes them apart.
#include <algorithm>
#include <array>
#include <cstring>

#include "formats/item_rules.h"
#include "formats/readers.h"
#include "formats/tex_text.h"
#include "platform/byte_scan.h"
#include "platform/text_stream.h"
#include "record/char_class.h"
#include "record/cut_report.h"
#include "record/flat_buffer.h"
#include "record/full_record.h"

namespace {
// The input a line at a time, its line ends as '\n'.
struct Source {
  const char* at = nullptr;
  const char* end = nullptr;
  bool lineEnd = false;  // the line's end is still to be taken
  long line = 0;
};

// At the end of a line: its line end, or the next line.
int peekNextLine(Source& source) {
  while (source.at == source.end && !source.lineEnd) {
    const char* text;
    size_t length;
    if (!inputStream.nextLine(text, length)) return -1;
    source.at = text;
    source.end = text + length;
    source.lineEnd = true;
    ++source.line;
  }
  return source.at < source.end ? static_cast<unsigned char>(*source.at) : '\n';
}

int peek(Source& source) {
  return source.at < source.end ? static_cast<unsigned char>(*source.at) : peekNextLine(source);
}

void take(Source& source) {
  if (source.at < source.end)
    ++source.at;
  else
    source.lineEnd = false;
}

// Blanks and line ends; the blanks of a line passed in a tight loop.
void skipBlanks(Source& source) {
  for (;;) {
    while (source.at < source.end && (*source.at == ' ' || *source.at == '\t' || *source.at == '\n')) ++source.at;
    if (source.at < source.end || peek(source) < 0) return;
    if (source.at == source.end) take(source);  // the line's end
  }
}

// To the next c (left to be taken); false at the end.
bool skipTo(Source& source, char c) {
  while (peek(source) >= 0) {
    if (const void* found = std::memchr(source.at, c, static_cast<size_t>(source.end - source.at))) {
      source.at = static_cast<const char*>(found);
      return true;
    }
    source.at = source.end;
    take(source);
  }
  return false;
}

const char* findEither(const char* from, const char* end, char a, char b) {
  auto* bytes = reinterpret_cast<const unsigned char*>(from);
  auto* stop = findEitherByte(bytes, reinterpret_cast<const unsigned char*>(end), static_cast<unsigned char>(a),
                              static_cast<unsigned char>(b));
  return reinterpret_cast<const char*>(stop);
}

bool escaped(const char* from, const char* at) { return at > from && at[-1] == '\\' && (at - 1 == from || at[-2] != '\\'); }

// The next brace in the line, the bytes before it copied to out where
// there is one, in the same pass.
const char* copyToBrace(const Source& source, ByteBuffer* out) {
  if (!out || !reserveMore(*out, static_cast<size_t>(source.end - source.at) + copyOverrun))
    return findEither(source.at, source.end, '{', '}');
  const char* brace = copyUntilEitherByte(out->data + out->count, source.at, source.end, '{', '}');
  out->count += static_cast<size_t>(brace - source.at);
  return brace;
}

// A braced value after its opening brace, up to the matching one (taken,
// not kept); braces inside are kept, an escaped one does not count.
void copyBraced(Source& source, ByteBuffer* out) {
  int depth = 1;
  while (peek(source) >= 0) {
    if (source.at == source.end) {
      if (out) append(*out, " ", 1);
      take(source);
      continue;
    }
    const char* line = source.at;
    const char* brace = copyToBrace(source, out);
    source.at = brace;
    if (brace == source.end) continue;
    take(source);
    if (!escaped(line, brace)) depth += *brace == '{' ? 1 : -1;
    if (depth == 0) return;
    if (out) append(*out, brace, 1);
  }
}

// A quoted value after its opening quote, up to a quote outside braces.
void copyQuoted(Source& source, ByteBuffer& out) {
  int depth = 0;
  for (int c = peek(source); c >= 0; c = peek(source)) {
    take(source);
    if (c == '"' && depth == 0) return;
    if (c == '{') ++depth;
    if (c == '}' && depth > 0) --depth;
    char ch = static_cast<char>(c);
    append(out, &ch, 1);
  }
}

// The characters of a name as it is kept, and in lower case; 0 for a
// character no name holds.
struct NameCharacters {
  unsigned char kept[256] = {}, lower[256] = {};
  constexpr NameCharacters() {
    for (int c = '!'; c < 256; ++c) kept[c] = lower[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) lower[c] = static_cast<unsigned char>(c | 0x20);
    for (unsigned char c : "=,{}()\"#%") kept[c] = lower[c] = 0;
  }
};
constexpr NameCharacters nameCharacters;

bool isNameCharacter(int c) { return c >= 0 && nameCharacters.kept[c]; }

// A field's or a macro's name, or a key, lower case when lower: the run of
// name characters in the line, in one piece (an entry's close is none).
void readName(Source& source, ByteBuffer& out, bool lower) {
  out.count = 0;
  if (!isNameCharacter(peek(source))) return;
  const char* start = source.at;
  while (source.at < source.end && isNameCharacter(static_cast<unsigned char>(*source.at))) ++source.at;
  size_t length = static_cast<size_t>(source.at - start);
  if (!reserveMore(out, length)) return;
  const unsigned char* as = lower ? nameCharacters.lower : nameCharacters.kept;
  for (size_t i = 0; i < length; ++i) out.data[i] = static_cast<char>(as[static_cast<unsigned char>(start[i])]);
  out.count = length;
}

struct Macro {
  uint32_t name, nameLength, value, valueLength;
};

constexpr const char* monthNames[] = {"jan", "January",  "feb", "February", "mar", "March",    "apr", "April",
                                      "may", "May",      "jun", "June",     "jul", "July",     "aug", "August",
                                      "sep", "September", "oct", "October", "nov", "November", "dec", "December"};

struct BibtexState {
  Source source;
  ByteBuffer type, name, word, value, text, pool;
  FlatArray<Macro> macros;
  // The entry's date as far as its year, month and day tell it: "2019-03-08".
  char date[11];
  bool dated;  // the entry has a date field of its own
};

bool sameText(const char* a, size_t length, const char* b, size_t bLength) {
  return length == bLength && std::memcmp(a, b, length) == 0;
}

// A macro's text: an @string of the file's, else a month's name; an
// unknown one is empty, as BibTeX makes it.
void appendMacro(BibtexState& state) {
  const ByteBuffer& name = state.word;
  for (size_t i = state.macros.count; i-- > 0;) {
    const Macro& macro = state.macros.data[i];
    if (!sameText(state.pool.data + macro.name, macro.nameLength, name.data, name.count)) continue;
    if (macro.valueLength) append(state.value, state.pool.data + macro.value, macro.valueLength);
    return;
  }
  for (size_t i = 0; i < std::size(monthNames); i += 2)
    if (sameText(monthNames[i], 3, name.data, name.count)) return (void)appendText(state.value, monthNames[i + 1]);
}

// A value: its parts joined by "#", in state.value as TeX.
void readValue(BibtexState& state) {
  Source& source = state.source;
  state.value.count = 0;
  for (;;) {
    skipBlanks(source);
    int c = peek(source);
    if (c == '{') {
      take(source);
      copyBraced(source, &state.value);
    } else if (c == '"') {
      take(source);
      copyQuoted(source, state.value);
    } else if (isDigit(static_cast<unsigned char>(c))) {
      readName(source, state.word, false);
      append(state.value, state.word.data, state.word.count);
    } else if (c >= 0 && isNameCharacter(c)) {
      readName(source, state.word, true);
      appendMacro(state);
    }
    skipBlanks(source);
    if (peek(source) != '#') return;
    take(source);
  }
}

bool fieldIs(const ByteBuffer& name, const char* wanted) { return sameText(name.data, name.count, wanted, std::strlen(wanted)); }

// A field name as its entry's tag: its first seven characters.
void tagOf(const ByteBuffer& name, char (&tag)[fullTagSize]) {
  std::memset(tag, 0, sizeof tag);
  std::memcpy(tag, name.data, name.count < fullTagSize - 1 ? name.count : fullTagSize - 1);
}

bool isMapped(const char (&tag)[fullTagSize]);

// The month's number of "March", "mar", "3"; 0 for anything else.
int monthNumber(const ByteBuffer& text) {
  if (text.count >= 1 && text.count <= 2 && isDigit(static_cast<unsigned char>(text.data[0]))) {
    int number = 0;
    for (size_t i = 0; i < text.count && isDigit(static_cast<unsigned char>(text.data[i])); ++i)
      number = number * 10 + (text.data[i] - '0');
    return number <= 12 ? number : 0;
  }
  for (size_t i = 0; text.count >= 3 && i < std::size(monthNames); i += 2) {
    bool same = true;
    for (size_t k = 0; k < 3; ++k) same = same && (text.data[k] | 0x20) == monthNames[i][k];
    if (same) return static_cast<int>(i / 2 + 1);
  }
  return 0;
}

void noteDate(BibtexState& state) {
  if (fieldIs(state.name, "date")) state.dated = true;
  if (fieldIs(state.name, "year") && state.value.count >= 4) {
    for (size_t i = 0; i < 4; ++i)
      if (!isDigit(static_cast<unsigned char>(state.value.data[i]))) return;
    std::memcpy(state.date, state.value.data, 4);
  }
  if (int month = fieldIs(state.name, "month") ? monthNumber(state.value) : 0) {
    state.date[4] = '-';
    state.date[5] = static_cast<char>('0' + month / 10);
    state.date[6] = static_cast<char>('0' + month % 10);
  }
  const ByteBuffer& day = state.value;
  bool digits = day.count >= 1 && day.count <= 2 && isDigit(static_cast<unsigned char>(day.data[0])) &&
                isDigit(static_cast<unsigned char>(day.data[day.count - 1]));
  if (fieldIs(state.name, "day") && state.date[4] && digits) {
    state.date[7] = '-';
    state.date[8] = day.count == 2 ? day.data[0] : '0';
    state.date[9] = day.data[day.count - 1];
  }
}

// The date of the year and month fields, where the entry has none of its own.
void keepDate(BibtexState& state, FullRecord& record) {
  if (state.dated || state.date[0] == '\0') return;
  size_t length = state.date[7] ? 10 : state.date[4] ? 7 : 4;
  fullRecordCleanEntry(record, "date", 4, state.date, length);
}

void keepField(BibtexState& state, FullRecord& record) {
  if (state.value.count == 0) return;
  noteDate(state);
  char tag[fullTagSize];
  tagOf(state.name, tag);
  // A book's title is the book's: the item is the book.
  if (fieldIs(state.type, "book") && fieldIs(state.name, "title")) std::memcpy(tag, "booktit", 8);
  // Names keep their braces and commas until they are taken apart.
  if (fieldIs(state.name, "author") || fieldIs(state.name, "editor"))
    return fullRecordCleanEntry(record, tag, std::strlen(tag), state.value.data, state.value.count);
  // A month and a day read into the date are no notes.
  if ((fieldIs(state.name, "month") && state.date[4]) || (fieldIs(state.name, "day") && state.date[7])) return;
  bool mapped = isMapped(tag);
  // Most values are plain text: they go in as they stand, with no copy.
  if (mapped && isPlainTex(state.value.data, state.value.count))
    return fullRecordCleanEntry(record, tag, std::strlen(tag), state.value.data, state.value.count);
  state.text.count = 0;
  if (!mapped) {
    append(state.text, state.name.data, state.name.count);
    append(state.text, ": ", 2);
    std::memcpy(tag, "XC", 3);
  }
  appendTexText(state.text, state.value.data, state.value.count);
  fullRecordCleanEntry(record, tag, std::strlen(tag), state.text.data, state.text.count);
}

void keepMacro(BibtexState& state) {
  Macro macro{static_cast<uint32_t>(state.pool.count), static_cast<uint32_t>(state.name.count), 0,
              static_cast<uint32_t>(state.value.count)};
  append(state.pool, state.name.data, state.name.count);
  macro.value = static_cast<uint32_t>(state.pool.count);
  if (state.value.count) append(state.pool, state.value.data, state.value.count);
  push(state.macros, macro);
}

// "name = value" pairs up to the entry's close, into the record or, for
// @string, the macros.
void readFields(BibtexState& state, FullRecord* record, int close) {
  Source& source = state.source;
  for (;;) {
    skipBlanks(source);
    int c = peek(source);
    if (c < 0) return;
    if (c == close || c == ',') {
      take(source);
      if (c == close) return;
      continue;
    }
    readName(source, state.name, true);
    skipBlanks(source);
    if (state.name.count == 0 || peek(source) != '=') {
      if (state.name.count == 0) take(source);  // something no entry holds: passed over
      continue;
    }
    take(source);
    readValue(state);
    if (record)
      keepField(state, *record);
    else
      keepMacro(state);
  }
}

// A group that is skipped whole: @comment{...}, @preamble{...}.
void skipGroup(Source& source, int close) {
  if (close == '}') return copyBraced(source, nullptr);
  skipTo(source, static_cast<char>(close));
  take(source);
}

void release(BibtexState& state) {
  for (ByteBuffer* buffer : {&state.type, &state.name, &state.word, &state.value, &state.text, &state.pool}) release(*buffer);
  release(state.macros);
}

// Names joined by " and " outside braces, each "von Last, First",
// "von Last, Jr, First" or "First von Last"; the item's form is
// "von Last, First" ("von Last, Jr, First"). A name in braces is a
// corporate author.
struct Span {
  const char* text;
  size_t length;
};

bool startsLower(Span word) { return word.length > 0 && word.text[0] >= 'a' && word.text[0] <= 'z'; }

// What a name's text is cut at: its braces, and a comma or a blank.
enum : unsigned char { BraceStop = 1, CommaStop = 2, BlankStop = 4 };
struct NameStops {
  unsigned char at[256] = {};
  constexpr NameStops() {
    at['{'] = at['}'] = BraceStop;
    at[','] = CommaStop;
    for (unsigned char c : {' ', '~', '\t', '\n'}) at[c] = BlankStop;
  }
};
constexpr NameStops nameStops;

// The pieces of text at depth 0 between separators (blanks, or commas).
size_t splitAt(Span text, bool commas, Span* pieces, size_t most) {
  const unsigned char stops = BraceStop | (commas ? CommaStop : BlankStop);
  const char* end = text.text + text.length;
  size_t count = 0;
  int depth = 0;
  const char* start = text.text;
  for (const char* at = text.text;; ++at) {
    while (at < end && !(nameStops.at[static_cast<unsigned char>(*at)] & stops)) ++at;
    if (at < end && (*at == '{' || *at == '}')) {
      depth += *at == '{' ? 1 : -1;
      continue;
    }
    if (at < end && depth != 0) continue;
    Span piece{start, static_cast<size_t>(at - start)};
    while (piece.length && isBlank(static_cast<unsigned char>(*piece.text))) ++piece.text, --piece.length;
    while (piece.length && isBlank(static_cast<unsigned char>(piece.text[piece.length - 1]))) --piece.length;
    if ((piece.length || commas) && count < most) pieces[count++] = piece;
    else if (count == most && piece.length) pieces[most - 1].length = static_cast<size_t>(piece.text + piece.length - pieces[most - 1].text);
    if (at == end) return count;
    start = at + 1;
  }
}

Span joined(const Span* words, size_t from, size_t to) {
  if (from >= to) return {"", 0};
  return {words[from].text, static_cast<size_t>(words[to - 1].text + words[to - 1].length - words[from].text)};
}

constexpr size_t mostWords = 32;

// The whole name one group in braces: "{World Health Organization}".
bool isOneGroup(Span name) {
  if (name.length < 2 || name.text[0] != '{') return false;
  int depth = 0;
  for (size_t i = 0; i < name.length; ++i) {
    depth += name.text[i] == '{' ? 1 : name.text[i] == '}' ? -1 : 0;
    if (depth == 0) return i == name.length - 1;
  }
  return false;
}

void addName(FullItem& item, ItemField field, Span name) {
  if (isOneGroup(name)) {
    ByteBuffer corporate{};
    appendTexText(corporate, name.text, name.length);
    addValue(item, field, corporate.data, corporate.count, true);
    addValue(item, static_cast<ItemField>(field + 1), corporate.data, corporate.count, true);
    return release(corporate);
  }
  Span parts[3];
  size_t partCount = splitAt(name, true, parts, 3);
  Span surname = parts[0], first{"", 0}, junior{"", 0};
  if (partCount == 1) {
    // "First von Last": the von part, from the first word in lower case,
    // goes with the surname, the last word.
    Span words[mostWords];
    size_t wordCount = splitAt(parts[0], false, words, mostWords);
    if (wordCount == 0) return;
    size_t von = 0;
    while (von + 1 < wordCount && !startsLower(words[von])) ++von;
    surname = joined(words, von, wordCount);
    first = joined(words, 0, von);
  } else {
    first = parts[partCount - 1];
    if (partCount == 3) junior = parts[1];
  }
  size_t start = derivedStart(item);
  appendTexText(item.text, surname.text, surname.length);
  for (Span rest : {junior, first})
    if (rest.length) {
      addPiece(item, ", ", 2);
      appendTexText(item.text, rest.text, rest.length);
    }
  addDerived(item, field, start);
}

// The " and " between names is found at its "d", the braces before it
// counted: a name in braces may hold one.
void takeNames(FullItem& item, ItemField field, const char* text, size_t length) {
  const char* end = text + length;
  const char* start = text;
  int depth = 0;
  for (const char* at = text;; ++at) {
    const char* brace = findEither(at, end, '{', '}');
    for (const char* d = depth ? brace : findEither(at, brace, 'd', 'D'); d < brace; d = findEither(d + 1, brace, 'd', 'D')) {
      bool andWord = d - text >= 3 && end - d >= 2 && isBlank(static_cast<unsigned char>(d[-3])) &&
                     (d[-2] | 0x20) == 'a' && (d[-1] | 0x20) == 'n' && isBlank(static_cast<unsigned char>(d[1]));
      if (!andWord) continue;
      // "A and and B": the second "and" shares its blank with the first, and
      // no name stands between them.
      if (d - 3 > start) addName(item, field, {start, static_cast<size_t>(d - 3 - start)});
      start = d + 2;
    }
    if (brace == end) break;
    depth += *brace == '{' ? 1 : -1;
    at = brace;
  }
  addName(item, field, {start, static_cast<size_t>(end - start)});
}

// "123--130" is pages 123 to 130.
void takeBibtexPages(FullItem& item, ItemField field, const char* text, size_t length) {
  char pages[64];
  size_t kept = 0;
  for (size_t i = 0; i < length && kept < sizeof pages; ++i)
    if (text[i] != '-' || kept == 0 || pages[kept - 1] != '-') pages[kept++] = text[i];
  if (kept == sizeof pages) return addPages(item, field, text, length);  // no pages, as they stand
  addPages(item, field, pages, kept);
}

constexpr TagMapping mappings[] = {
    {"author", AuthorField, takeNames},
    {"editor", EditorField, takeNames},
    {"title", TitleField, takeAsIs},
    {"booktit", BookTitleField, takeAsIs},
    {"journal", JournalField, takeAsIs},
    {"abbrev_", AbbreviationField, takeAsIs},
    {"shortjo", AbbreviationField, takeAsIs},
    {"origtit", OriginalTitleField, takeAsIs},
    {"pubtype", PublicationTypeField, takeHeadings},
    {"databas", DatabaseField, takeAsIs},
    {"year", YearField, takeYear},
    {"date", DateField, takeAsIs},
    {"volume", VolumeField, takeAsIs},
    {"number", IssueField, takeAsIs},
    {"issue", IssueField, takeAsIs},
    {"pages", StartPageField, takeBibtexPages},
    {"art_num", ArticleNumberField, takeAsIs},
    {"eid", ArticleNumberField, takeAsIs},
    {"doi", DoiField, takeAsIs},
    {"pmid", PmidField, takeAsIs},
    {"pubmed_", PmidField, takeAsIs},
    {"pmcid", PmcidField, takeAsIs},
    {"issn", IssnField, takeFirstWord},
    {"isbn", IsbnField, takeFirstWord},
    {"languag", LanguageField, takeAsIs},
    {"documen", PublicationTypeField, takeAsIs},
    {"abstrac", AbstractField, takeAsIs},
    {"keyword", KeywordField, takeHeadings},
    {"author_", KeywordField, takeHeadings},
    {"affilia", AffiliationField, takeHeadings},
    {"publish", PublisherField, takeAsIs},
    {"address", PlaceField, takeAsIs},
    {"locatio", PlaceField, takeAsIs},
    {"edition", EditionField, takeAsIs},
    {"url", UrlField, takeAsIs},
    {"source", DatabaseField, takeAsIs},
    {"note", NoteField, takeAsIs},
    {"XC", NoteField, takeAsIs},
    {"@key", KeyField, takeAsIs},
};

// The mapped tags as words, in order: a field's tag is found in a few compares.
constexpr auto mappedWords = [] {
  std::array<uint64_t, std::size(mappings)> words{};
  for (size_t i = 0; i < words.size(); ++i) words[i] = tagWord(mappings[i].tag);
  std::sort(words.begin(), words.end());
  return words;
}();

bool isMapped(const char (&tag)[fullTagSize]) {
  return std::binary_search(mappedWords.begin(), mappedWords.end(), tagWord(tag));
}
}  // namespace

extern constinit const ItemRules bibtexRules = makeItemRules(mappings);

void readBibtex(Conversion& conversion) {
  BibtexState state{};
  Source& source = state.source;
  while (streamGood(outputStream) && skipTo(source, '@')) {
    take(source);
    long line = source.line;
    skipBlanks(source);
    readName(source, state.type, true);
    skipBlanks(source);
    int open = peek(source);
    if (open != '{' && open != '(') continue;
    take(source);
    int close = open == '{' ? '}' : ')';
    if (fieldIs(state.type, "comment") || fieldIs(state.type, "preamble")) {
      skipGroup(source, close);
      continue;
    }
    if (fieldIs(state.type, "string")) {
      readFields(state, nullptr, close);
      continue;
    }
    fullRecordClear(conversion.record);
    cutReportLine = line;
    skipBlanks(source);
    readName(source, state.name, false);
    if (state.name.count) fullRecordCleanEntry(conversion.record, "@key", 4, state.name.data, state.name.count);
    std::memset(state.date, 0, sizeof state.date);
    state.dated = false;
    readFields(state, &conversion.record, close);
    keepDate(state, conversion.record);
    if (!conversion.deliver(conversion, peek(source) < 0)) break;
  }
  release(state);
}
