#include "engine/dedupe/keys.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/dedupe/fold.h"

namespace {
constexpr size_t foldSize = 512;

uint32_t hash32(const char* text, size_t length) {
  return length ? static_cast<uint32_t>(textHash(text, length) >> 32) | 1u : 0;
}

bool startsWith(const char* text, size_t length, const char* prefix) {
  size_t n = std::strlen(prefix);
  return length >= n && std::memcmp(text, prefix, n) == 0;
}

bool contains(const char* text, const char* word) { return std::strstr(text, word) != nullptr; }

// "https://doi.org/10.1000/XYZ." is 10.1000/xyz: from the "10." on, in
// lower case, up to a blank, without trailing punctuation.
uint64_t doiKey(TextView doi) {
  char folded[256];
  size_t length = 0;
  const char* start = nullptr;
  for (size_t i = 0; i + 3 <= doi.length; ++i)
    if (std::memcmp(doi.text + i, "10.", 3) == 0) {
      start = doi.text + i;
      break;
    }
  if (!start) return 0;
  for (const char* c = start; c < doi.text + doi.length && length < sizeof folded; ++c) {
    if (std::isspace(static_cast<unsigned char>(*c))) break;
    folded[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  while (length > 0 && std::strchr(".,;:)]}'\"", folded[length - 1])) --length;
  return length > 3 ? textHash(folded, length) : 0;
}

uint32_t numberKey(TextView text) {
  uint64_t value = 0;
  size_t i = 0;
  while (i < text.length && !std::isdigit(static_cast<unsigned char>(text.text[i]))) ++i;
  size_t digits = 0;
  for (; i < text.length && std::isdigit(static_cast<unsigned char>(text.text[i])) && digits < 10; ++i, ++digits)
    value = value * 10 + static_cast<uint64_t>(text.text[i] - '0');
  return digits && value <= 0xFFFFFFFFu ? static_cast<uint32_t>(value) : 0;
}

// Volume, issue, page: the first word folded, leading zeros gone ("0123"
// is "123"; a range written with a Unicode hyphen, "187\u2010192", is 187).
uint32_t placeKey(TextView text) {
  char folded[64];
  size_t length = foldText(text.text, std::min<size_t>(text.length, 60), folded, sizeof folded);
  if (const char* blank = static_cast<const char*>(std::memchr(folded, ' ', length))) length = blank - folded;
  size_t skip = 0;
  while (skip + 1 < length && folded[skip] == '0') ++skip;
  // "N.PAG": a database's mark for no pages yet.
  if (length - skip == 1 && folded[skip] == 'n') return 0;
  return hash32(folded + skip, length - skip);
}

bool isMinorWord(const char* word, size_t length) {
  static const char* const minor[] = {"of", "the", "and", "in", "for", "on", "de", "la", "der", "und", "a", "an"};
  for (const char* m : minor)
    if (std::strlen(m) == length && std::memcmp(word, m, length) == 0) return true;
  return false;
}

// A journal by its full name or abbreviation: "Journal of Gambling
// Studies" and "J Gambl Stud" have the initials "jgs" both.
void journalKeys(TextView name, uint32_t& hash, uint32_t& initials, char* folded) {
  size_t length = foldText(name.text, name.length, folded, foldSize);
  hash = hash32(folded, length);
  char letters[16];
  size_t count = 0;
  for (size_t i = 0; i < length;) {
    size_t end = i;
    while (end < length && folded[end] != ' ') ++end;
    if (!isMinorWord(folded + i, end - i) && count < sizeof letters) letters[count++] = folded[i];
    i = end + 1;
  }
  initials = count >= 2 ? hash32(letters, count) : 0;
}

// Initials after a surname without a comma: "JA" of "Smith JA".
bool endsInInitials(const char* text, size_t length) {
  size_t start = length;
  while (start > 0 && std::isupper(static_cast<unsigned char>(text[start - 1]))) --start;
  return start > 0 && text[start - 1] == ' ' && length - start <= 3 && length > start;
}

// "Smith, John", "Smith, J. A." and "Smith JA" are smith; a corporate
// author stands whole.
uint32_t surnameKey(TextView author) {
  const void* comma = std::memchr(author.text, ',', author.length);
  size_t length = comma ? static_cast<size_t>(static_cast<const char*>(comma) - author.text) : author.length;
  if (!comma && endsInInitials(author.text, length))
    while (length > 0 && author.text[length - 1] != ' ') --length;
  char folded[128];
  size_t foldedLength = foldText(author.text, length, folded, sizeof folded);
  size_t kept = 0;
  for (size_t i = 0; i < foldedLength; ++i)
    if (folded[i] != ' ') folded[kept++] = folded[i];
  return kept ? hash32(folded, kept) : 0;
}

// A translated title stands in brackets: "[Gambling in youth]." or
// "Spielsucht [Gambling addiction]". The brackets' text is dropped, unless
// it is all there is.
size_t dropTranslations(TextView title, char* kept, size_t size) {
  size_t length = 0;
  int depth = 0;
  for (size_t i = 0; i < title.length && length + 1 < size; ++i) {
    char c = title.text[i];
    if (c == '[') ++depth;
    if (depth == 0) kept[length++] = c;
    if (c == ']' && depth > 0) --depth;
  }
  bool blank = true;
  for (size_t i = 0; i < length && blank; ++i) blank = !std::isalnum(static_cast<unsigned char>(kept[i]));
  if (!blank) return length;
  length = std::min(title.length, size - 1);
  std::memcpy(kept, title.text, length);
  return length;
}

// The end of the main title: a colon, " - ", or a question or full stop
// followed by more words.
size_t mainTitleEnd(const char* title, size_t length) {
  for (size_t i = 1; i + 1 < length; ++i) {
    char c = title[i];
    if ((c == ':' || c == '?' || c == '.' || c == '!') && title[i + 1] == ' ') return i;
    if ((c == '-' || c == '\xE2') && title[i - 1] == ' ' && i + 2 < length && title[i + 1] == ' ') return i;
  }
  return length;
}

size_t wordsOf(const char* folded, size_t length) {
  size_t words = length ? 1 : 0;
  for (size_t i = 0; i < length; ++i) words += folded[i] == ' ';
  return words;
}

// The title folded once: its main title first, then the subtitle after a
// blank, so that the main title is the start of the folded title.
size_t foldTitle(const FullItem& item, char* folded, size_t size, size_t& mainLength) {
  char kept[foldSize];
  size_t keptLength = dropTranslations(firstValue(item, TitleField), kept, sizeof kept);
  size_t mainEnd = mainTitleEnd(kept, keptLength);
  mainLength = foldText(kept, mainEnd, folded, size);
  if (mainLength == 0) return foldText(kept, keptLength, folded, size);
  size_t rest = foldText(kept + mainEnd, keptLength - mainEnd, folded + mainLength + 1, size - mainLength - 1);
  if (rest == 0) return mainLength;
  folded[mainLength] = ' ';
  return mainLength + 1 + rest;
}

void titleKeys(const FullItem& item, RecordKeys& keys) {
  char folded[foldSize];
  size_t mainLength = 0;
  size_t length = foldTitle(item, folded, sizeof folded, mainLength);
  keys.title = length ? textHash(folded, length) : 0;
  keys.mainTitle = mainLength && mainLength < length ? textHash(folded, mainLength) : keys.title;
  keys.mainWords = static_cast<uint8_t>(std::min<size_t>(wordsOf(folded, mainLength ? mainLength : length), 255));

  int count = 0;
  uint64_t numbers = 0;
  size_t thirdWordEnd = 0;
  int seen = 0;
  for (size_t i = 0; i < length;) {
    size_t end = i;
    while (end < length && folded[end] != ' ') ++end;
    if (++seen == 3) thirdWordEnd = end;
    uint64_t word = textHash(folded + i, end - i);
    if (std::isdigit(static_cast<unsigned char>(folded[i]))) numbers = numbers * 31 + word;
    if (count < titleWordSlots) keys.words[count++] = static_cast<uint16_t>(word >> 48);
    i = end + 1;
  }
  std::sort(keys.words, keys.words + count);
  keys.wordCount = static_cast<uint8_t>(count);
  keys.numbers = static_cast<uint32_t>(numbers);
  if (thirdWordEnd == 0) thirdWordEnd = length;
  uint64_t start = thirdWordEnd ? textHash(folded, thirdWordEnd) : 0;
  keys.titleStart = start && keys.authors[0] ? start ^ keys.authors[0] * 0x9E3779B97F4A7C15ull : 0;

  if (startsWith(folded, length, "erratum") || startsWith(folded, length, "correction") ||
      startsWith(folded, length, "corrigendum") || startsWith(folded, length, "retraction") ||
      startsWith(folded, length, "retracted") || startsWith(folded, length, "expression of concern"))
    keys.flags |= ErratumFlag;
}

// A publication type that says what the record is.
void kindFlags(const FullItem& item, RecordKeys& keys) {
  for (size_t i = 0; i < valueCount(item, PublicationTypeField); ++i) {
    TextView type = valueText(item, itemValue(item, PublicationTypeField, i));
    char folded[128];
    foldText(type.text, type.length, folded, sizeof folded);
    if (contains(folded, "erratum") || contains(folded, "retraction") || contains(folded, "correction"))
      keys.flags |= ErratumFlag;
    if (contains(folded, "conference") || contains(folded, "congress") || contains(folded, "meeting abstract"))
      keys.flags |= ConferenceFlag;
  }
}

// A journal of abstracts or proceedings holds no journal articles.
void journalFlags(const char* folded, RecordKeys& keys) {
  if (contains(folded, "abstracts") || contains(folded, "proceedings") || contains(folded, "congress") ||
      contains(folded, "conference") || contains(folded, "meeting"))
    keys.flags |= ConferenceFlag;
}
}  // namespace

void makeKeys(const FullItem& item, RecordKeys& keys) {
  keys.doi = 0;
  for (size_t i = 0; i < valueCount(item, DoiField) && !keys.doi; ++i)
    keys.doi = doiKey(valueText(item, itemValue(item, DoiField, i)));
  keys.pmid = numberKey(firstValue(item, PmidField));
  ItemField authors = valueCount(item, AuthorField) ? AuthorField : ShortAuthorField;
  for (int i = 0; i < authorSlots; ++i)
    keys.authors[i] = static_cast<size_t>(i) < valueCount(item, authors)
                          ? surnameKey(valueText(item, itemValue(item, authors, static_cast<size_t>(i))))
                          : 0;
  keys.flags = 0;
  titleKeys(item, keys);
  char journal[foldSize];
  journalKeys(firstValue(item, AbbreviationField), keys.abbreviation, keys.initials[1], journal);
  journalKeys(firstValue(item, JournalField), keys.journal, keys.initials[0], journal);
  journalFlags(journal, keys);
  keys.volume = placeKey(firstValue(item, VolumeField));
  keys.issue = placeKey(firstValue(item, IssueField));
  keys.page = placeKey(firstValue(item, StartPageField));
  if (!keys.page) keys.page = placeKey(firstValue(item, ArticleNumberField));
  uint32_t year = numberKey(firstValue(item, YearField));
  keys.year = year >= 1000 && year <= 9999 ? static_cast<uint16_t>(year) : 0;
  kindFlags(item, keys);
  int filled = 0;
  keys.fields = 0;
  // The database a record came from, a note and a download's own key say
  // nothing of the paper (and in a labelled set the label's column is a note).
  for (int f = 0; f < DroppedField; ++f) {
    bool said = f != DatabaseField && f != NoteField && f != KeyField;
    bool has = said && valueCount(item, static_cast<ItemField>(f)) > 0;
    filled += has;
    keys.fields |= uint64_t{has} << f;
  }
  filled += firstValue(item, AbstractField).length > 200;
  keys.completeness = static_cast<uint8_t>(filled);
}
