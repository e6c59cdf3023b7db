#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "convert/char_class.h"
#include "convert/full/full_writers.h"

namespace {
// The entry type by the item's type, in ItemType order.
const char* const bibtexTypes[] = {"@article", "@book", "@incollection", "@misc"};

ByteBuffer bibtexKey;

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
// 0x80 and over (UTF-8) are never special. The look has no early exit, so
// that the compiler makes a few vector instructions of it.
constexpr size_t texBlock = 32;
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

void appendEscaped(TextView text) {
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
      appendView({text.text + run, i - run});
      appendText(fullOutputLine, texEscape(static_cast<unsigned char>(text.text[i])));
      run = i + 1;
    }
    if (i >= text.length) break;
  }
  appendView({text.text + run, text.length - run});
}

void openField(const char* name) {
  appendText(fullOutputLine, "  ");
  appendText(fullOutputLine, name);
  appendText(fullOutputLine, " = {");
}

void closeField() { appendText(fullOutputLine, "},\r\n"); }

void bibtexField(const char* name, TextView value) {
  if (value.length == 0) return;
  openField(name);
  appendEscaped(value);
  closeField();
}

void firstField(const char* name, ItemField field) { bibtexField(name, firstValue(field)); }

// Every value of the fields, in turn, joined with separator.
void joinedField(const char* name, std::initializer_list<ItemField> fields, const char* separator) {
  bool first = true;
  for (ItemField field : fields)
    for (size_t i = 0; i < valueCount(field); ++i) {
      if (first) openField(name);
      if (!first) appendText(fullOutputLine, separator);
      first = false;
      appendEscaped(valueText(itemValue(field, i)));
    }
  if (!first) closeField();
}

// Names joined with " and "; a corporate author in braces, so that it is
// not taken apart into a surname and given names.
void namesField(const char* name, ItemField field) {
  if (valueCount(field) == 0) return;
  openField(name);
  for (size_t i = 0; i < valueCount(field); ++i) {
    const ItemValue& value = itemValue(field, i);
    if (i > 0) appendText(fullOutputLine, " and ");
    if (value.corporate) appendText(fullOutputLine, "{");
    appendEscaped(valueText(value));
    if (value.corporate) appendText(fullOutputLine, "}");
  }
  closeField();
}

void pagesField() {
  TextView first = firstValue(StartPageField);
  TextView end = firstValue(EndPageField);
  if (first.length + end.length == 0) return;
  openField("pages");
  appendEscaped(first);
  if (end.length > 0) {
    appendText(fullOutputLine, "--");
    appendEscaped(end);
  }
  closeField();
}

// A part of a key reads at most this many characters of its text, so that
// a word of a gigabyte makes a key of a few bytes.
constexpr size_t keyPartCharacters = 20;

// Lower-case ASCII letters and digits of text, up to its first blank when
// oneWord, and of its first keyPartCharacters characters (a UTF-8 character
// counts once); nothing else goes into a key.
void appendKeyPart(TextView text, bool oneWord) {
  size_t i = 0;
  while (oneWord && i < text.length && !isDigit(static_cast<unsigned char>(text.text[i])) &&
         !((text.text[i] | 0x20) >= 'a' && (text.text[i] | 0x20) <= 'z'))
    ++i;
  for (size_t characters = 0; i < text.length; ++i) {
    unsigned char c = static_cast<unsigned char>(text.text[i]);
    if ((c & 0xC0) != 0x80 && characters++ == keyPartCharacters) break;
    if (oneWord && (isBlank(c) || c == '-' || c == ':' || c == ',' || c == '.')) break;
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c | 0x20);
    if (isDigit(c) || isLower(c)) append(bibtexKey, reinterpret_cast<const char*>(&c), 1);
  }
}

// The first author's surname, the year and the first word of the title:
// "lawrenson2019genome".
void makeKey() {
  bibtexKey.count = 0;
  TextView author = firstValue(AuthorField);
  const char* comma = static_cast<const char*>(std::memchr(author.text, ',', author.length));
  if (comma) author.length = static_cast<size_t>(comma - author.text);
  appendKeyPart(author, false);
  appendKeyPart(firstValue(YearField), false);
  appendKeyPart(firstValue(TitleField), true);
  if (bibtexKey.count == 0) appendText(bibtexKey, "ref");
  makeBibtexKeyUnique(bibtexKey);
}
}  // namespace

void writeBibtexReference() {
  makeKey();
  appendText(fullOutputLine, bibtexTypes[static_cast<int>(fullItem.type)]);
  appendText(fullOutputLine, "{");
  append(fullOutputLine, bibtexKey.data, bibtexKey.count);
  appendText(fullOutputLine, ",\r\n");
  namesField("author", AuthorField);
  namesField("editor", EditorField);
  firstField("title", TitleField);
  if (fullItem.type == ItemType::Chapter)
    firstField("booktitle", BookTitleField);
  else
    firstField("journal", JournalField);
  firstField("year", YearField);
  firstField("volume", VolumeField);
  firstField("number", IssueField);
  pagesField();
  firstField("edition", EditionField);
  firstField("publisher", PublisherField);
  firstField("address", PlaceField);
  firstField("doi", DoiField);
  firstField("pmid", PmidField);
  firstField("pmcid", PmcidField);
  firstField("issn", IssnField);
  firstField("isbn", IsbnField);
  joinedField("abstract", {AbstractField}, " ");
  // MeSH headings hold commas: the keywords are joined with semicolons.
  joinedField("keywords", {MeshField, KeywordField}, "; ");
  firstField("language", LanguageField);
  appendText(fullOutputLine, "}\r\n\r\n");
}
