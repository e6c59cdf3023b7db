#include <cstdint>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "record/char_class.h"
#include "formats/full_writers.h"

namespace {
// The entry type by the item's type, in ItemType order.
const char* const bibtexTypes[] = {"@article", "@book", "@incollection", "@misc", "@phdthesis", "@techreport"};

// The characters TeX treats as special are escaped; every other byte,
// UTF-8 included, stands as it is, copied in runs. BibTeX's parsers count
// an escaped brace as a brace too, so a brace of the text is written as a
// command whose braces balance: a lone one cannot end or open a value.
const char* texEscape(unsigned char c) {
  switch (c) {
    case '#':
      return "\\#";
    case '$':
      return "\\$";
    case '%':
      return "\\%";
    case '&':
      return "\\&";
    case '_':
      return "\\_";
    case '{':
      return "\\textbraceleft{}";
    case '}':
      return "\\textbraceright{}";
    case '~':
      return "\\textasciitilde{}";
    case '^':
      return "\\textasciicircum{}";
    case '\\':
      return "\\textbackslash{}";
    default:
      return nullptr;
  }
}

struct TexSpecials {
  bool special[256] = {};
  constexpr TexSpecials() {
    for (unsigned char c : "#$%&_{}~^\\") special[c] = c != '\0';
  }
};
constexpr TexSpecials texSpecials;

// A block of 32 bytes at a time: a byte may be special when it lies in
// 0x23-0x26, or, with bit 0x20 set, in 0x7B-0x7F (which takes in
// 0x5B-0x5F); only a block holding one is looked at byte by byte. Bytes of
// 0x80 and over (UTF-8) are never special. With SSE2 (every x86-64) each
// half is a few vector instructions and one mask; elsewhere the look has
// no early exit, so that the compiler may make vector instructions of it.
constexpr size_t texBlock = 32;
#if defined(__SSE2__)
unsigned halfMaySpecial(const char* half) {
  __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(half));
  __m128i hash = _mm_sub_epi8(c, _mm_set1_epi8(0x23));
  __m128i brace = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8(0x7B));
  // Unsigned x < n is min(x, n - 1) == x.
  __m128i inHash = _mm_cmpeq_epi8(_mm_min_epu8(hash, _mm_set1_epi8(3)), hash);
  __m128i inBrace = _mm_cmpeq_epi8(_mm_min_epu8(brace, _mm_set1_epi8(4)), brace);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(inHash, inBrace)));
}
bool blockMaySpecial(const char* block) { return (halfMaySpecial(block) | halfMaySpecial(block + 16)) != 0; }
#else
bool blockMaySpecial(const char* block) {
  unsigned char any = 0;
  for (size_t k = 0; k < texBlock; ++k) {
    unsigned char c = static_cast<unsigned char>(block[k]);
    unsigned char hash = static_cast<unsigned char>(c - 0x23);
    unsigned char brace = static_cast<unsigned char>((c | 0x20) - 0x7B);
    any |= static_cast<unsigned char>((hash < 4) | (brace < 5));
  }
  return any != 0;
}
#endif

// Whether text may hold a special byte, in whole blocks: one shorter than
// a block is looked at zero-padded, and the last block of a longer one
// overlaps the one before it.
bool mayHoldSpecial(TextView text) {
  if (text.length < texBlock) {
    char block[texBlock] = {};
    std::memcpy(block, text.text, text.length);
    return blockMaySpecial(block);
  }
  for (size_t at = 0; at + texBlock <= text.length; at += texBlock)
    if (blockMaySpecial(text.text + at)) return true;
  return blockMaySpecial(text.text + text.length - texBlock);
}

void appendEscaped(Conversion& c, TextView text) {
  // Nearly every text holds none: it goes in one copy.
  if (!mayHoldSpecial(text)) return appendView(c, text);
  constexpr size_t block = texBlock;
  size_t run = 0;
  size_t i = 0;
  for (;;) {
    while (i + block <= text.length) {
      if (blockMaySpecial(text.text + i)) break;
      i += block;
    }
    size_t end = i + block < text.length ? i + block : text.length;
    for (; i < end; ++i) {
      if (!texSpecials.special[static_cast<unsigned char>(text.text[i])]) continue;
      appendView(c, {text.text + run, i - run});
      appendText(c, texEscape(static_cast<unsigned char>(text.text[i])));
      run = i + 1;
    }
    if (i >= text.length) break;
  }
  appendView(c, {text.text + run, text.length - run});
}

void openField(Conversion& c, const char* name) {
  appendText(c, "  ");
  appendText(c, name);
  appendText(c, " = {");
}

void closeField(Conversion& c) { appendText(c, "},\r\n"); }

void bibtexField(Conversion& c, const char* name, TextView value) {
  if (value.length == 0) return;
  openField(c, name);
  appendEscaped(c, value);
  closeField(c);
}

void firstField(Conversion& c, const char* name, ItemField field) { bibtexField(c, name, firstValue(c.item, field)); }

// Every value of the fields, in turn, joined with separator.
void joinedField(Conversion& c, const char* name, std::initializer_list<ItemField> fields, const char* separator) {
  bool first = true;
  for (ItemField field : fields)
    for (size_t i = 0; i < valueCount(c.item, field); ++i) {
      if (first) openField(c, name);
      if (!first) appendText(c, separator);
      first = false;
      appendEscaped(c, valueText(c.item, itemValue(c.item, field, i)));
    }
  if (!first) closeField(c);
}

// The length of a surname of several words that begins with no lower-case
// particle ("Machado de Carvalho, Marcelo R"), which BibTeX would take
// apart into a von part and a last name; 0 for any other name.
size_t compoundSurname(TextView name) {
  const char* comma = static_cast<const char*>(std::memchr(name.text, ',', name.length));
  if (!comma || comma == name.text || isLower(static_cast<unsigned char>(name.text[0]))) return 0;
  size_t length = static_cast<size_t>(comma - name.text);
  return std::memchr(name.text, ' ', length) ? length : 0;
}

// Names joined with " and "; a corporate author in braces, so that it is
// not taken apart into a surname and given names, and so a compound
// surname.
void namesField(Conversion& c, const char* name, ItemField field) {
  if (valueCount(c.item, field) == 0) return;
  openField(c, name);
  for (size_t i = 0; i < valueCount(c.item, field); ++i) {
    const ItemValue& value = itemValue(c.item, field, i);
    TextView text = valueText(c.item, value);
    size_t surname = value.corporate ? text.length : compoundSurname(text);
    if (i > 0) appendText(c, " and ");
    if (surname) appendText(c, "{");
    appendEscaped(c, {text.text, surname});
    if (surname) appendText(c, "}");
    appendEscaped(c, {text.text + surname, text.length - surname});
  }
  closeField(c);
}

// The month of an ISO date as BibTeX's own macro, unbraced ("month = oct"),
// and its day.
void dateFields(Conversion& c) {
  static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  TextView date = firstValue(c.item, DateField);
  if (date.length < 7) return;
  int month = (date.text[5] - '0') * 10 + date.text[6] - '0';
  if (month < 1 || month > 12) return;
  appendText(c, "  month = ");
  appendText(c, months[month - 1]);
  appendText(c, ",\r\n");
  if (date.length < 10) return;
  size_t zero = date.text[8] == '0' ? 1 : 0;
  bibtexField(c, "day", {date.text + 8 + zero, 2 - zero});
}

void pagesField(Conversion& c) {
  TextView first = firstValue(c.item, StartPageField);
  TextView end = firstValue(c.item, EndPageField);
  if (first.length + end.length == 0) return;
  openField(c, "pages");
  appendEscaped(c, first);
  if (end.length > 0) {
    appendText(c, "--");
    appendEscaped(c, end);
  }
  closeField(c);
}

// A part of a key reads at most this many characters of its text, so that
// a word of a gigabyte makes a key of a few bytes.
constexpr size_t keyPartCharacters = 20;

// Lower-case ASCII letters and digits of text, up to its first blank when
// oneWord, and of its first keyPartCharacters characters (a UTF-8 character
// counts once); nothing else goes into a key.
void appendKeyPart(Conversion& c, TextView text, bool oneWord) {
  size_t i = 0;
  while (oneWord && i < text.length && !isDigit(static_cast<unsigned char>(text.text[i])) &&
         !((text.text[i] | 0x20) >= 'a' && (text.text[i] | 0x20) <= 'z'))
    ++i;
  for (size_t characters = 0; i < text.length; ++i) {
    unsigned char ch = static_cast<unsigned char>(text.text[i]);
    if ((ch & 0xC0) != 0x80 && characters++ == keyPartCharacters) break;
    if (oneWord && (isBlank(ch) || ch == '-' || ch == ':' || ch == ',' || ch == '.')) break;
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch | 0x20);
    if (isDigit(ch) || isLower(ch)) append(c.key, reinterpret_cast<const char*>(&ch), 1);
  }
}

// The download's own key, else the first author's surname, the year and
// the first word of the title: "lawrenson2019genome".
void makeKey(Conversion& c) {
  c.key.count = 0;
  // A table's key cell may hold anything: what would end the key or the
  // entry in a BibTeX reader (blanks, braces, commas...) is left out.
  TextView own = firstValue(c.item, KeyField);
  for (size_t i = 0; i < own.length; ++i) {
    unsigned char ch = static_cast<unsigned char>(own.text[i]);
    if (ch > ' ' && ch != 127 && !std::strchr("{}(),\"#%'=\\", ch)) append(c.key, own.text + i, 1);
  }
  if (c.key.count > 0) return makeBibtexKeyUnique(c.keys, c.key);
  TextView author = firstValue(c.item, AuthorField);
  const char* comma = static_cast<const char*>(std::memchr(author.text, ',', author.length));
  if (comma) author.length = static_cast<size_t>(comma - author.text);
  appendKeyPart(c, author, false);
  appendKeyPart(c, firstValue(c.item, YearField), false);
  appendKeyPart(c, firstValue(c.item, TitleField), true);
  if (c.key.count == 0) appendText(c.key, "ref");
  makeBibtexKeyUnique(c.keys, c.key);
}
}  // namespace

void writeBibtexReference(Conversion& c) {
  makeKey(c);
  appendText(c, bibtexTypes[static_cast<int>(c.item.type)]);
  appendText(c, "{");
  appendOutput(c, c.key.data, c.key.count);
  appendText(c, ",\r\n");
  namesField(c, "author", AuthorField);
  namesField(c, "editor", EditorField);
  joinedField(c, "title", {TitleField}, " ");
  firstField(c, "origtitle", OriginalTitleField);
  if (c.item.type == ItemType::Chapter)
    firstField(c, "booktitle", BookTitleField);
  else
    firstField(c, "journal", JournalField);
  firstField(c, "shortjournal", AbbreviationField);
  firstField(c, "year", YearField);
  dateFields(c);
  firstField(c, "volume", VolumeField);
  firstField(c, "number", IssueField);
  pagesField(c);
  firstField(c, "eid", ArticleNumberField);
  firstField(c, "edition", EditionField);
  firstField(c, c.item.type == ItemType::Report ? "institution" : "publisher", PublisherField);
  firstField(c, "address", PlaceField);
  firstField(c, "doi", DoiField);
  firstField(c, "pmid", PmidField);
  firstField(c, "pmcid", PmcidField);
  joinedField(c, "issn", {IssnField}, ", ");
  firstField(c, "isbn", IsbnField);
  firstField(c, "url", UrlField);
  firstField(c, "database", DatabaseField);
  joinedField(c, "abstract", {AbstractField}, " ");
  // MeSH headings hold commas: the keywords are joined with semicolons.
  joinedField(c, "keywords", {MeshField, KeywordField}, "; ");
  joinedField(c, "language", {LanguageField}, " and ");
  joinedField(c, "pubtype", {PublicationTypeField}, "; ");
  joinedField(c, "note", {NoteField}, "; ");
  firstField(c, "sourcefile", SourceFileField);
  firstField(c, "sourcerecord", SourcePositionField);
  appendText(c, "}\r\n\r\n");
}
