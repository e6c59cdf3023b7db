#include "convert/full/full_item.h"

#include <cstring>

#include "convert/char_class.h"
#include "convert/record.h"
#include "platform/byte_scan.h"

FullItem fullItem;

namespace {
// How many values each field holds, and how many of them are corporate
// authors, kept as values are added and retagged.
uint32_t fieldCounts[itemFieldCount];
uint32_t corporateCounts[itemFieldCount];

void pushValue(const ItemValue& value) {
  if (!push(fullItem.values, value)) return;
  ++fieldCounts[value.field];
  if (value.corporate) ++corporateCounts[value.field];
}

void addValue(ItemField field, const char* text, size_t length, bool corporate = false) {
  while (length > 0 && isBlank(static_cast<unsigned char>(*text))) ++text, --length;
  while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
  if (length == 0) return;
  // A text inside the record's own text is kept where it stands; one from
  // elsewhere (the specified record) is copied.
  const ByteBuffer& record = fullRecord.text;
  bool derived = !(record.data && text >= record.data && text < record.data + record.count);
  size_t offset = derived ? fullItem.text.count : static_cast<size_t>(text - record.data);
  if (derived && !append(fullItem.text, text, length)) return;
  pushValue(
      ItemValue{field, corporate, derived, offset, length});
}

// A text made of pieces is built at the end of the item's text; the value
// is added once it is complete.
size_t derivedStart() { return fullItem.text.count; }
void addPiece(const char* text, size_t length) { append(fullItem.text, text, length); }
void addDerived(ItemField field, size_t start) {
  const char* text = fullItem.text.data;
  size_t end = fullItem.text.count;
  size_t first = start;
  while (first < end && isBlank(static_cast<unsigned char>(text[first]))) ++first;
  while (end > first && isBlank(static_cast<unsigned char>(text[end - 1]))) --end;
  if (end == first) {
    fullItem.text.count = start;
    return;
  }
  fullItem.text.count = end;
  pushValue(ItemValue{field, false, true, first, end - first});
}

using Take = void (*)(ItemField field, const char* text, size_t length);

void takeAsIs(ItemField field, const char* text, size_t length) { addValue(field, text, length); }

// CN: one corporate author, in the full and in the short list.
void takeCorporate(ItemField field, const char* text, size_t length) {
  addValue(field, text, length, true);
  addValue(static_cast<ItemField>(field + 1), text, length, true);
}

// "Smith JA" becomes "Smith, JA": the initials follow the last blank.
void takeInitials(ItemField field, const char* text, size_t length) {
  size_t blank = length;
  while (blank > 0 && text[blank - 1] != ' ') --blank;
  if (blank <= 1) return addValue(field, text, length);
  size_t start = derivedStart();
  addPiece(text, blank - 1);
  addPiece(", ", 2);
  addPiece(text + blank, length - blank);
  addDerived(field, start);
}

// A download gives the same DOI in LID and AID, the same ISSN as print and
// linking ISSN: an identifier is kept once.
void addIdentifier(ItemField field, const char* text, size_t length) {
  while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
  for (size_t i = 0; i < fullItem.values.count; ++i) {
    const ItemValue& value = fullItem.values.data[i];
    if (value.field == field && valueText(value).length == length &&
        std::memcmp(valueText(value).text, text, length) == 0)
      return;
  }
  addValue(field, text, length);
}

// LID and AID: only a value marked "[doi]" is a DOI, and the mark goes.
void takeDoi(ItemField field, const char* text, size_t length) {
  constexpr char mark[] = "[doi]";
  constexpr size_t markLength = sizeof mark - 1;
  if (length > markLength && std::memcmp(text + length - markLength, mark, markLength) == 0)
    addIdentifier(field, text, length - markLength);
}

// "1234-5678 (Electronic)": the number alone.
void takeFirstWord(ItemField field, const char* text, size_t length) {
  size_t end = 0;
  while (end < length && !isBlank(static_cast<unsigned char>(text[end]))) ++end;
  addIdentifier(field, text, end);
}

// "2019 Mar 12", "Spring 1987": the first four digits in a row.
void takeYear(ItemField field, const char* text, size_t length) {
  for (size_t i = 0; i + 4 <= length; ++i) {
    size_t digits = 0;
    while (digits < 4 && isDigit(static_cast<unsigned char>(text[i + digits]))) ++digits;
    if (digits == 4) return addValue(field, text + i, 4);
    i += digits;
  }
}

size_t trailingDigits(const char* text, size_t length) {
  size_t digits = 0;
  while (digits < length && isDigit(static_cast<unsigned char>(text[length - 1 - digits]))) ++digits;
  return digits;
}

// "123-30" is pages 123 to 130: a shorter end page takes the first digits
// of the start page.
void takePages(ItemField field, const char* text, size_t length) {
  while (length > 0 && isBlank(static_cast<unsigned char>(*text))) ++text, --length;
  size_t hyphen = 0;
  while (hyphen < length && text[hyphen] != '-') ++hyphen;
  size_t startLength = hyphen;
  while (startLength > 0 && text[startLength - 1] == ' ') --startLength;
  addValue(field, text, startLength);
  if (hyphen + 1 >= length) return;
  const char* end = text + hyphen + 1;
  size_t endLength = length - hyphen - 1;
  while (endLength > 0 && *end == ' ') ++end, --endLength;
  size_t startDigits = trailingDigits(text, startLength);
  ItemField endField = static_cast<ItemField>(field + 1);
  if (endLength == 0 || trailingDigits(end, endLength) != endLength || endLength >= startDigits)
    return addValue(endField, end, endLength);
  size_t start = derivedStart();
  addPiece(text, startLength - endLength);
  addPiece(end, endLength);
  addDerived(endField, start);
}

// Calls each for every piece of text between separators (none: the whole).
template <class Each>
void forEachPiece(const char* text, size_t length, const char* separator, Each each) {
  size_t separatorLength = std::strlen(separator);
  size_t pieceStart = 0;
  while (separatorLength > 0) {
    const char* found = findBytes(text + pieceStart, text + length, separator, separatorLength);
    if (!found) break;
    size_t at = static_cast<size_t>(found - text);
    each(text + pieceStart, at - pieceStart);
    pieceStart = at + separatorLength;
  }
  each(text + pieceStart, length - pieceStart);
}

// ERIC, PsycLit and BRS/Colleague join words with hyphens: "Reading-Instruction".
void addWithBlanks(ItemField field, const char* text, size_t length) {
  size_t start = derivedStart();
  for (size_t i = 0; i < length; ++i) {
    char c = text[i] == '-' ? ' ' : text[i];
    // A hyphen beside a blank makes no second blank.
    if (c == ' ' && fullItem.text.count > start && fullItem.text.data[fullItem.text.count - 1] == ' ')
      continue;
    addPiece(&c, 1);
  }
  addDerived(field, start);
}

// "Smith,-John; Jones,-Mary-Ann; And-Others": "Smith, John", "Jones, Mary Ann".
void takeEricAuthors(ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";", [field](const char* piece, size_t pieceLength) {
    while (pieceLength > 0 && *piece == ' ') ++piece, --pieceLength;
    if (pieceLength >= 10 && std::memcmp(piece, "And", 3) == 0 && std::memcmp(piece + 4, "Others", 6) == 0)
      return;
    addWithBlanks(field, piece, pieceLength);
  });
}

// "Smith-J. Jones-MA.": "Smith, J", "Jones, MA".
void takeBrsAuthors(ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ". ", [field](const char* piece, size_t pieceLength) {
    while (pieceLength > 0 && (piece[pieceLength - 1] == '.' || piece[pieceLength - 1] == ' ')) --pieceLength;
    size_t hyphen = 0;
    while (hyphen < pieceLength && piece[hyphen] != '-') ++hyphen;
    if (hyphen == pieceLength) return addValue(field, piece, pieceLength);
    size_t start = derivedStart();
    addPiece(piece, hyphen);
    addPiece(",", 1);
    for (size_t i = hyphen; i < pieceLength; ++i) addPiece(piece[i] == '-' ? " " : piece + i, 1);
    addDerived(field, start);
  });
}

// Older MEDLINE downloads hold several headings in one line: "Adult ; Aged".
void takeHeadings(ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";",
               [field](const char* piece, size_t pieceLength) { addValue(field, piece, pieceLength); });
}

void takeKeywordList(ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";",
               [field](const char* piece, size_t pieceLength) { addWithBlanks(field, piece, pieceLength); });
}

// "READING.  WRITING.": a full stop ends each heading.
void takeBrsKeywords(ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ".",
               [field](const char* piece, size_t pieceLength) { addWithBlanks(field, piece, pieceLength); });
}

void takeCommaAuthors(ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, appSettings.inAuthorSep,
               [field](const char* piece, size_t pieceLength) { addValue(field, piece, pieceLength); });
}

void takeCommaKeywords(ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, appSettings.inKeywordSep,
               [field](const char* piece, size_t pieceLength) { addValue(field, piece, pieceLength); });
}

constexpr uint8_t C = 1 << static_cast<int>(InputFormat::CommaDelimited);
constexpr uint8_t B = 1 << static_cast<int>(InputFormat::BrsColleague);
constexpr uint8_t E = 1 << static_cast<int>(InputFormat::Eric);
constexpr uint8_t M = 1 << static_cast<int>(InputFormat::Medline);
constexpr uint8_t P = 1 << static_cast<int>(InputFormat::PsycLit);

struct TagMapping {
  uint8_t formats;
  char tag[fullTagSize];
  ItemField field;
  Take take;
};

// What each tag of each format gives the item. The source lines (SO, JN)
// are not here: the specified parser reads them, and its result fills in
// what the tags leave open. The comma-delimited fields go by number.
const TagMapping tagMappings[] = {
    {M, "FAU", AuthorField, takeAsIs},
    {M, "AU", ShortAuthorField, takeInitials},
    {M, "CN", AuthorField, takeCorporate},
    {M, "FED", EditorField, takeAsIs},
    {M, "ED", ShortEditorField, takeInitials},
    {M | E | P | B, "TI", TitleField, takeAsIs},
    {M, "BTI", BookTitleField, takeAsIs},
    {M, "JT", JournalField, takeAsIs},
    {M, "TA", AbbreviationField, takeAsIs},
    {M, "DP", YearField, takeYear},
    {M, "VI", VolumeField, takeAsIs},
    {M, "IP", IssueField, takeAsIs},
    {M, "PG", StartPageField, takePages},
    {M, "LID", DoiField, takeDoi},
    {M, "AID", DoiField, takeDoi},
    {M, "PMID", PmidField, takeAsIs},
    {M, "PMC", PmcidField, takeAsIs},
    {M | P | B, "IS", IssnField, takeFirstWord},
    {M, "ISBN", IsbnField, takeFirstWord},
    {M | E | P, "LA", LanguageField, takeAsIs},
    {B, "LG", LanguageField, takeAsIs},
    {M | B, "PT", PublicationTypeField, takeAsIs},
    {E | P, "DT", PublicationTypeField, takeKeywordList},
    {M | E | P | B, "AB", AbstractField, takeAsIs},
    {M, "MH", MeshField, takeHeadings},
    {M, "OT", KeywordField, takeAsIs},
    {E | P, "DE", KeywordField, takeKeywordList},
    {E, "DEM", KeywordField, takeKeywordList},
    {E, "ID", KeywordField, takeKeywordList},
    {P, "KP", KeywordField, takeKeywordList},
    {B, "MJ", KeywordField, takeBrsKeywords},
    {B, "MN", KeywordField, takeBrsKeywords},
    {M, "AD", AffiliationField, takeAsIs},
    {P | B, "IN", AffiliationField, takeAsIs},
    {M | E | P, "PB", PublisherField, takeAsIs},
    {M, "PL", PlaceField, takeAsIs},
    {M, "EN", EditionField, takeAsIs},
    {E | P | B, "AN", AccessionField, takeAsIs},
    {E | P, "PY", YearField, takeYear},
    {B, "YR", YearField, takeYear},
    {E | P, "AU", ShortAuthorField, takeEricAuthors},
    {B, "AU", ShortAuthorField, takeBrsAuthors},
    {C, "0", ShortAuthorField, takeCommaAuthors},
    {C, "1", TitleField, takeAsIs},
    {C, "2", JournalField, takeAsIs},
    {C, "3", YearField, takeAsIs},
    {C, "4", VolumeField, takeAsIs},
    {C, "5", IssueField, takeAsIs},
    {C, "6", StartPageField, takePages},
    {C, "9", KeywordField, takeCommaKeywords},
};

// Tags are compared as one 8-byte word: they are zero-padded to their size.
uint64_t tagWord(const char* tag) {
  uint64_t word;
  std::memcpy(&word, tag, sizeof word);
  return word;
}
static_assert(fullTagSize == sizeof(uint64_t));

// Each format's tags in a small open-addressing table, built on first use,
// so that a line costs one or two word compares rather than a pass over
// the mappings.
constexpr int tagSlotCount = 128;
constexpr int formatCount = 5;
uint8_t tagSlots[formatCount][tagSlotCount];  // mapping index + 1; 0: empty
bool tagSlotsBuilt[formatCount];

size_t tagSlot(uint64_t word) { return static_cast<size_t>((word * 0x9E3779B97F4A7C15ull) >> 57); }

void buildTagSlots(int format) {
  constexpr size_t mappingCount = sizeof tagMappings / sizeof tagMappings[0];
  static_assert(mappingCount < tagSlotCount / 2 && mappingCount < 255);
  for (size_t m = 0; m < mappingCount; ++m) {
    if (!(tagMappings[m].formats & (1 << format))) continue;
    size_t slot = tagSlot(tagWord(tagMappings[m].tag));
    while (tagSlots[format][slot]) slot = (slot + 1) % tagSlotCount;
    tagSlots[format][slot] = static_cast<uint8_t>(m + 1);
  }
  tagSlotsBuilt[format] = true;
}

const TagMapping* findMapping(int format, const char* tag) {
  if (!tagSlotsBuilt[format]) buildTagSlots(format);
  uint64_t word = tagWord(tag);
  for (size_t slot = tagSlot(word); tagSlots[format][slot]; slot = (slot + 1) % tagSlotCount) {
    const TagMapping& mapping = tagMappings[tagSlots[format][slot] - 1];
    if (tagWord(mapping.tag) == word) return &mapping;
  }
  return nullptr;
}

bool hasValue(ItemField field) { return fieldCounts[field] > 0; }

void retag(ItemField from, ItemField to) {
  if (fieldCounts[from] == 0) return;
  for (size_t i = 0; i < fullItem.values.count; ++i)
    if (fullItem.values.data[i].field == from) fullItem.values.data[i].field = to;
  fieldCounts[to] += fieldCounts[from];
  corporateCounts[to] += corporateCounts[from];
  fieldCounts[from] = corporateCounts[from] = 0;
}

// Full names where the download has any, else the names from initials.
void chooseNames(ItemField full, ItemField fromInitials) {
  if (fieldCounts[full] > corporateCounts[full]) return retag(fromInitials, DroppedField);
  retag(full, DroppedField);
  retag(fromInitials, full);
}

// Where the tags gave none, the specified parser's source, year, volume
// "30(2)" and pages.
void fillFromSource() {
  if (!hasValue(JournalField) && !hasValue(BookTitleField)) {
    for (size_t i = 0; i < fullItem.values.count; ++i)
      if (fullItem.values.data[i].field == AbbreviationField) {
        ItemValue journal = fullItem.values.data[i];
        journal.field = JournalField;
        pushValue(journal);
        break;
      }
    if (!hasValue(JournalField)) addValue(JournalField, reference.source, std::strlen(reference.source));
  }
  if (!hasValue(YearField)) addValue(YearField, reference.year, std::strlen(reference.year));
  const char* volume = reference.volume;
  size_t volumeLength = std::strcspn(volume, "(");
  if (!hasValue(VolumeField)) addValue(VolumeField, volume, volumeLength);
  if (!hasValue(IssueField) && volume[volumeLength] == '(')
    addValue(IssueField, volume + volumeLength + 1, std::strcspn(volume + volumeLength + 1, ")"));
  if (!hasValue(StartPageField)) takePages(StartPageField, reference.pages, std::strlen(reference.pages));
}

ItemType chooseType() {
  if (hasValue(BookTitleField)) {
    if (hasValue(TitleField)) return ItemType::Chapter;
    retag(BookTitleField, TitleField);
    return ItemType::Book;
  }
  if (!hasValue(JournalField)) return ItemType::Generic;
  retag(PlaceField, DroppedField);  // a journal's place is the country it comes from, no address
  return ItemType::JournalArticle;
}

// Groups the values by field, keeping their order inside each field.
void sortValues() {
  uint32_t* start = fullItem.start;
  start[0] = 0;
  for (int f = 0; f < itemFieldCount; ++f) start[f + 1] = start[f] + fieldCounts[f];
  fullItem.sorted.count = 0;
  if (!reserveMore(fullItem.sorted, fullItem.values.count)) {
    std::memset(start, 0, sizeof fullItem.start);
    return;
  }
  uint32_t next[itemFieldCount];
  std::memcpy(next, start, sizeof next);
  for (size_t i = 0; i < fullItem.values.count; ++i)
    fullItem.sorted.data[next[fullItem.values.data[i].field]++] = fullItem.values.data[i];
  fullItem.sorted.count = fullItem.values.count;
}
}  // namespace

void buildFullItem() {
  fullItem.text.count = 0;
  fullItem.values.count = 0;
  std::memset(fieldCounts, 0, sizeof fieldCounts);
  std::memset(corporateCounts, 0, sizeof corporateCounts);
  int format = static_cast<int>(fullRecord.format);
  for (size_t i = 0; i < fullRecord.entries.count; ++i) {
    const FullEntry& entry = fullRecord.entries.data[i];
    if (const TagMapping* mapping = findMapping(format, entry.tag))
      mapping->take(mapping->field, fullRecord.text.data + entry.offset, entry.length);
  }
  chooseNames(AuthorField, ShortAuthorField);
  chooseNames(EditorField, ShortEditorField);
  fillFromSource();
  fullItem.type = chooseType();
  sortValues();
}
