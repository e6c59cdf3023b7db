#include "record/full_item.h"

#include <cstring>

#include "record/char_class.h"
#include "record/record.h"

namespace {
inline void storeValue(FullItem& item, const ItemValue& value) {
  item.values.data[item.values.count++] = value;
  ++item.fieldCounts[value.field];
  item.corporateCounts[value.field] += value.corporate;
}

[[gnu::noinline]] void pushGrowing(FullItem& item, ItemValue value) {
  if (reserveMore(item.values, 1)) storeValue(item, value);
}

// The growth out of line, so that a value where there is room is a compare and its stores.
inline void pushValue(FullItem& item, const ItemValue& value) {
  if (item.values.count == item.values.capacity) [[unlikely]]
    return pushGrowing(item, value);
  storeValue(item, value);
}

// The text built at the end of the item's text from start, blanks around
// it dropped, as value's; false (and nothing kept) when it is blank.
bool endDerived(FullItem& item, size_t start, ItemValue& value) {
  const char* text = item.text.data;
  size_t end = item.text.count;
  size_t first = start;
  while (first < end && isBlank(static_cast<unsigned char>(text[first]))) ++first;
  while (end > first && isBlank(static_cast<unsigned char>(text[end - 1]))) --end;
  if (end == first) {
    item.text.count = start;
    return false;
  }
  item.text.count = end;
  value.offset = first;
  value.length = end - first;
  return true;
}

// "Smith JA" made "Smith, JA" in the item's text, as value's.
bool makeInitials(FullItem& item, const char* text, size_t length, ItemValue& value) {
  size_t blank = length;
  while (blank > 0 && text[blank - 1] != ' ') --blank;
  size_t start = derivedStart(item);
  addPiece(item, text, blank - 1);
  addPiece(item, ", ", 2);
  addPiece(item, text + blank, length - blank);
  value.derived = true;
  value.initials = false;
  return endDerived(item, start, value);
}

// The names from initials of the lists kept, made now.
void makeKeptInitials(FullItem& item) {
  for (size_t i = 0; item.initialsCount > 0 && i < item.values.count; ++i) {
    ItemValue& value = item.values.data[i];
    if (!value.initials || value.field == DroppedField) continue;
    --item.initialsCount;
    // The record's text stays where it is while the item's grows.
    makeInitials(item, item.record->text.data + value.offset, value.length, value);
  }
}

size_t trailingDigits(const char* text, size_t length) {
  size_t digits = 0;
  while (digits < length && isDigit(static_cast<unsigned char>(text[length - 1 - digits]))) ++digits;
  return digits;
}

void retag(FullItem& item, ItemField from, ItemField to) {
  if (item.fieldCounts[from] == 0) return;
  // A name from initials dropped is never made.
  bool dropped = to == DroppedField;
  for (size_t i = 0; i < item.values.count; ++i) {
    ItemValue& value = item.values.data[i];
    if (value.field != from) continue;
    value.field = to;
    item.initialsCount -= dropped && value.initials;
  }
  item.fieldCounts[to] += item.fieldCounts[from];
  item.corporateCounts[to] += item.corporateCounts[from];
  item.fieldCounts[from] = item.corporateCounts[from] = 0;
}

// Full names where the download has any, else the names from initials.
void chooseNames(FullItem& item, ItemField full, ItemField fromInitials) {
  if (item.fieldCounts[full] > item.corporateCounts[full]) return retag(item, fromInitials, DroppedField);
  retag(item, full, DroppedField);
  retag(item, fromInitials, full);
}

// "8(1). pii: E16", "2014. pii: bcr2014206944": the source line names the
// publisher's item, and what follows its colon is no page. The length of
// the volume before the mark, or its whole length.
size_t volumeBeforeItemMark(const char* volume) {
  const char* mark = std::strstr(volume, ". pii");
  return mark ? static_cast<size_t>(mark - volume) : std::strlen(volume);
}

// Where the tags gave none, the specified parser's source, year, volume
// "30(2)" and pages.
void fillFromSource(FullItem& item) {
  if (!hasValue(item, JournalField) && !hasValue(item, BookTitleField)) {
    for (size_t i = 0; i < item.values.count; ++i)
      if (item.values.data[i].field == AbbreviationField) {
        ItemValue journal = item.values.data[i];
        journal.field = JournalField;
        pushValue(item, journal);
        break;
      }
    if (!hasValue(item, JournalField)) addValue(item, JournalField, reference.source, std::strlen(reference.source));
  }
  if (!hasValue(item, YearField)) addValue(item, YearField, reference.year, std::strlen(reference.year));
  const char* volume = reference.volume;
  size_t volumeEnd = volumeBeforeItemMark(volume);
  bool itemMark = volume[volumeEnd] != '\0';
  size_t volumeLength = std::strcspn(volume, "(");
  if (volumeLength > volumeEnd) volumeLength = volumeEnd;
  if (!hasValue(item, VolumeField)) addValue(item, VolumeField, volume, volumeLength);
  if (!hasValue(item, IssueField) && volume[volumeLength] == '(')
    addValue(item, IssueField, volume + volumeLength + 1, std::strcspn(volume + volumeLength + 1, ")"));
  if (hasValue(item, StartPageField)) return;
  if (!itemMark) return addPages(item, StartPageField, reference.pages, std::strlen(reference.pages));
  if (!hasValue(item, ArticleNumberField))
    addValue(item, ArticleNumberField, reference.pages, std::strlen(reference.pages));
}

// A date known only by its year is that year: "2019".
void dateFromYear(FullItem& item) {
  if (hasValue(item, DateField)) return;
  for (size_t i = 0; i < item.values.count; ++i) {
    ItemValue year = item.values.data[i];
    if (year.field != YearField) continue;
    TextView text = valueText(item, year);
    if (text.length == 4 && trailingDigits(text.text, 4) == 4) {
      year.field = DateField;
      pushValue(item, year);
    }
    return;
  }
}

bool startsWith(TextView text, const char* prefix) {
  size_t length = std::strlen(prefix);
  return text.length >= length && std::memcmp(text.text, prefix, length) == 0;
}

// ERIC types its records by publication type: a record that is no
// "Journal Articles" one, with no volume or pages of a journal, is a book,
// a thesis or a report, and what stands as its journal is the publisher
// or the institution.
ItemType ericType(const FullItem& item) {
  ItemType type = ItemType::JournalArticle;
  if (hasValue(item, VolumeField) || hasValue(item, StartPageField)) return type;
  for (size_t i = 0; i < item.values.count; ++i) {
    const ItemValue& value = item.values.data[i];
    if (value.field != PublicationTypeField) continue;
    TextView text = valueText(item, value);
    if (startsWith(text, "Journal Article")) return ItemType::JournalArticle;
    if (startsWith(text, "Books")) type = ItemType::Book;
    if (startsWith(text, "Dissertations/Theses")) type = ItemType::Thesis;
    if (startsWith(text, "Reports - ") && type == ItemType::JournalArticle) type = ItemType::Report;
  }
  return type;
}

ItemType chooseType(FullItem& item) {
  if (hasValue(item, BookTitleField)) {
    if (hasValue(item, TitleField)) return ItemType::Chapter;
    retag(item, BookTitleField, TitleField);
    return ItemType::Book;
  }
  if (!hasValue(item, JournalField)) return ItemType::Generic;
  ItemType type = ericType(item);
  if (type != ItemType::JournalArticle) retag(item, JournalField, PublisherField);
  return type;
}

// Groups the values by field, keeping their order inside each field.
void sortValues(FullItem& item) {
  uint32_t* start = item.start;
  start[0] = 0;
  for (int f = 0; f < itemFieldCount; ++f) start[f + 1] = start[f] + item.fieldCounts[f];
  item.sorted.count = 0;
  if (!reserveMore(item.sorted, item.values.count)) {
    std::memset(start, 0, sizeof item.start);
    return;
  }
  uint32_t next[itemFieldCount];
  std::memcpy(next, start, sizeof next);
  for (size_t i = 0; i < item.values.count; ++i) item.sorted.data[next[item.values.data[i].field]++] = item.values.data[i];
  item.sorted.count = item.values.count;
}
}  // namespace

void itemStart(FullItem& item, const FullRecord& record) {
  item.record = &record;
  item.text.count = 0;
  item.values.count = 0;
  std::memset(item.fieldCounts, 0, sizeof item.fieldCounts);
  std::memset(item.corporateCounts, 0, sizeof item.corporateCounts);
  item.initialsCount = 0;
}

namespace {
// Where text stands in the record's text; the record's length or more for a
// text from elsewhere. Compared as addresses: such a text may lie anywhere
// (a record never grown has no text, and its count is 0).
size_t recordOffset(const FullItem& item, const char* text) {
  return reinterpret_cast<uintptr_t>(text) - reinterpret_cast<uintptr_t>(item.record->text.data);
}

// A text from elsewhere than the record's text is copied into the item's.
// Out of line: the values kept where they stand are the run's many.
[[gnu::noinline]] void addCopied(FullItem& item, ItemField field, const char* text, size_t length, bool corporate) {
  size_t offset = item.text.count;
  if (append(item.text, text, length)) pushValue(item, ItemValue{field, corporate, true, false, offset, length});
}
}  // namespace

void addValue(FullItem& item, ItemField field, const char* text, size_t length, bool corporate) {
  // Blanks are looked for only where the text begins or ends in a blank or a control character.
  if (length > 0 && (static_cast<unsigned char>(text[0]) <= ' ' || static_cast<unsigned char>(text[length - 1]) <= ' ')) {
    while (length > 0 && isBlank(static_cast<unsigned char>(*text))) ++text, --length;
    while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
  }
  if (length == 0) return;
  size_t offset = recordOffset(item, text);
  if (offset >= item.record->text.count) return addCopied(item, field, text, length, corporate);
  pushValue(item, ItemValue{field, corporate, false, false, offset, length});
}

void addIdentifier(FullItem& item, ItemField field, const char* text, size_t length) {
  while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
  for (size_t i = 0; item.fieldCounts[field] > 0 && i < item.values.count; ++i) {
    const ItemValue& value = item.values.data[i];
    if (value.field == field && valueText(item, value).length == length &&
        std::memcmp(valueText(item, value).text, text, length) == 0)
      return;
  }
  addValue(item, field, text, length);
}

void addDerived(FullItem& item, ItemField field, size_t start) {
  ItemValue value{field, false, true, false, 0, 0};
  if (endDerived(item, start, value)) pushValue(item, value);
}

void addInitials(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t offset = recordOffset(item, text);
  if (offset >= item.record->text.count) {
    ItemValue value{field, false, true, false, 0, 0};
    if (makeInitials(item, text, length, value)) pushValue(item, value);
    return;
  }
  // Never blank once made: it holds the comma.
  pushValue(item, ItemValue{field, false, false, true, offset, length});
  ++item.initialsCount;
}

void addPages(FullItem& item, ItemField field, const char* text, size_t length) {
  while (length > 0 && isBlank(static_cast<unsigned char>(*text))) ++text, --length;
  // "919-23; discussion 923-4": the article's own pages are the first range.
  for (size_t i = 0; i < length; ++i)
    if (text[i] == ';' || text[i] == ',') length = i;
  size_t hyphen = 0;
  while (hyphen < length && text[hyphen] != '-') ++hyphen;
  size_t startLength = hyphen;
  while (startLength > 0 && text[startLength - 1] == ' ') --startLength;
  addValue(item, field, text, startLength);
  if (hyphen + 1 >= length) return;
  const char* end = text + hyphen + 1;
  size_t endLength = length - hyphen - 1;
  while (endLength > 0 && *end == ' ') ++end, --endLength;
  size_t startDigits = trailingDigits(text, startLength);
  ItemField endField = static_cast<ItemField>(field + 1);
  // An end page as long as the start page takes nothing of it ("12-24").
  if (endLength == 0 || trailingDigits(end, endLength) != endLength || endLength > startDigits ||
      endLength == startLength)
    return addValue(item, endField, end, endLength);
  size_t start = derivedStart(item);
  addPiece(item, text, startLength - endLength);
  addPiece(item, end, endLength);
  addDerived(item, endField, start);
}

bool hasValue(const FullItem& item, ItemField field) { return item.fieldCounts[field] > 0; }

void itemFinish(FullItem& item) {
  chooseNames(item, AuthorField, ShortAuthorField);
  chooseNames(item, EditorField, ShortEditorField);
  chooseNames(item, InvestigatorField, ShortInvestigatorField);
  makeKeptInitials(item);
  fillFromSource(item);
  dateFromYear(item);
  item.type = chooseType(item);
  sortValues(item);
}

void itemRelease(FullItem& item) {
  release(item.text);
  release(item.values);
  release(item.sorted);
}
