// Ovid's tagged display: "<1. >" before each record, "VN  - Ovid
// Technologies", "DB  - Embase", then tags of two to four characters (one
// blank before every line in some exports, one blank before the dash in
// others). MEDLINE via Ovid keeps its MEDLINE meaning; the other databases
// their own tags.
#include <cstring>

#include "formats/item_rules.h"
#include "formats/line_tags.h"
#include "formats/readers.h"
#include "formats/today_record.h"
#include "formats/today_rules.h"
#include "platform/byte_scan.h"
#include "record/char_class.h"
#include "record/full_record.h"

namespace {
// "Smith, John [Inventor]": the role goes; "Zhang, Weijia, 1,2,+": the
// affiliation marks go.
size_t nameLength(const char* text, size_t length) {
  if (const void* bracket = std::memchr(text, '[', length))
    length = static_cast<size_t>(static_cast<const char*>(bracket) - text);
  size_t end = length;
  bool marks = false;
  while (end > 0 && (isDigit(static_cast<unsigned char>(text[end - 1])) || std::strchr(",+* ", text[end - 1]))) {
    marks |= text[end - 1] != ' ' && text[end - 1] != ',';
    --end;
  }
  if (!marks) end = length;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == ',')) --end;
  return end;
}

// "Kobori, Osamu" is a full name; "Smith JA" a name with initials (into the
// field after); anything else a corporate author.
void takeOvidName(FullItem& item, ItemField field, const char* text, size_t length) {
  length = nameLength(text, length);
  if (std::memchr(text, ',', length)) return addValue(item, field, text, length);
  size_t initials = length;
  while (initials > 0 && text[initials - 1] != ' ') --initials;
  bool initialsOnly = initials > 0 && length - initials <= 4;
  for (size_t i = initials; initialsOnly && i < length; ++i)
    initialsOnly = isCapital(static_cast<unsigned char>(text[i])) || text[i] == '.' || text[i] == '-';
  if (initialsOnly) return takeInitials(item, static_cast<ItemField>(field + 1), text, length);
  takeCorporate(item, field, text, length);
}

// "Peer Reviewed Journal: 2015-33942-012.": the number alone.
void takeOvidAccession(FullItem& item, ItemField field, const char* text, size_t length) {
  if (const char* colon = findBytes(text, text + length, ": ", 2)) {
    length -= static_cast<size_t>(colon + 2 - text);
    text = colon + 2;
  }
  while (length > 0 && text[length - 1] == '.') --length;
  addIdentifier(item, field, text, length);
}

size_t skipBlanks(const char* text, size_t at, size_t length) {
  while (at < length && text[at] == ' ') ++at;
  return at;
}

// The source of the Ovid databases: "Behavioural and Cognitive
// Psychotherapy. Vol.43(5), Sep 2015, pp. 623-634.", "Journal of X.
// 12(3):45-67, 2015 Mar.", "Journal of X. 12(3) (pp 45-67), 2015.": the journal before the ". " that a volume
// follows, the volume, the issue in parentheses, the pages after "pp." or
// the colon. A source of another shape (a book's: "Neenan, Michael [Ed].
// (2012). ...") gives nothing.
void takeOvidSource(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t at = 0;
  size_t journal = 0;
  for (;; ++at) {
    const char* stop = findBytes(text + at, text + length, ". ", 2);
    if (!stop || std::memchr(text, '[', static_cast<size_t>(stop - text)) ||
        std::memchr(text, '(', static_cast<size_t>(stop - text)))
      return;
    at = static_cast<size_t>(stop - text);
    size_t next = skipBlanks(text, at + 1, length);
    if (next + 4 <= length && std::memcmp(text + next, "Vol.", 4) == 0) next = skipBlanks(text, next + 4, length);
    if (next < length && isDigit(static_cast<unsigned char>(text[next]))) {
      journal = at;
      at = next;
      break;
    }
  }
  addValue(item, field, text, journal);
  size_t volume = at;
  while (at < length && text[at] != '(' && text[at] != ',' && text[at] != ':' && text[at] != ' ') ++at;
  addValue(item, VolumeField, text + volume, at - volume);
  if (at < length && text[at] == '(') {
    size_t issue = ++at;
    for (int depth = 1; at < length && (depth > 1 || text[at] != ')'); ++at) depth += (text[at] == '(') - (text[at] == ')');
    addValue(item, IssueField, text + issue, at - issue);
    if (at < length) ++at;
  }
  // "pp. 623-634" (PsycINFO), "(pp 45-67)" (Embase), ":45-67" (MEDLINE).
  const char* pages = findBytes(text + at, text + length, "pp", 2);
  size_t from = pages ? static_cast<size_t>(pages - text) + 2 : at < length && text[at] == ':' ? at + 1 : length;
  while (pages && from < length && (text[from] == '.' || text[from] == ' ')) ++from;
  size_t end = from;
  while (end < length && text[end] != ',' && text[end] != ' ' && text[end] != ')') ++end;
  while (end > from && text[end - 1] == '.') --end;
  takeNumberedPages(item, StartPageField, text + from, end - from);
}

constexpr TagMapping mappings[] = {
    {"AU", AuthorField, takeOvidName},
    {"FA", AuthorField, takeOvidName},
    {"ED", EditorField, takeOvidName},
    {"TI", TitleField, takeAsIs},
    {"BT", BookTitleField, takeAsIs},
    {"JN", JournalField, takeAsIs},
    {"JT", JournalField, takeAsIs},
    {"SO", JournalField, takeOvidSource},
    {"JA", AbbreviationField, takeAsIs},
    {"YR", YearField, takeYear},
    {"DP", YearField, takeYearAndDate},
    {"VO", VolumeField, takeAsIs},
    {"VI", VolumeField, takeAsIs},
    {"IP", IssueField, takeAsIs},
    {"PG", StartPageField, takeNumberedPages},
    {"DO", DoiField, takeLinkedDoi},
    {"PM", PmidField, takeFirstWord},
    {"UI", AccessionField, takeFirstWord},
    {"AN", AccessionField, takeOvidAccession},
    {"IS", IssnField, takeFirstWord},
    {"IT", IssnField, takeFirstWord},
    {"IB", IsbnField, takeFirstWord},
    {"LG", LanguageField, takeAsIs},
    {"LA", LanguageField, takeAsIs},
    {"PT", PublicationTypeField, takeAsIs},
    {"AB", AbstractField, takeAsIs},
    {"MH", MeshField, takeAsIs},
    {"KW", KeywordField, takeHeadings},
    {"DE", KeywordField, takeHeadings},
    {"ID", KeywordField, takeCommaList},
    {"IN", AffiliationField, takeAsIs},
    {"PU", PublisherField, takeAsIs},
    {"PB", PublisherField, takeAsIs},
    {"XL", UrlField, takeAsIs},
    {"UR", UrlField, takeAsIs},
    {"DBNAME", DatabaseField, takeAsIs},
};

const char* const titleTags[] = {"TI", "BT", nullptr};
const char* const identifierTags[] = {"AN", "UI", "PM", "DO", nullptr};
constexpr RecordTags recordTags = {titleTags, identifierTags};

// "<1. >", "<7>", " <53. >": the number of the record that follows.
bool isRecordNumber(const char* line, size_t length) {
  size_t i = length > 0 && line[0] == ' ' ? 1 : 0;
  if (i + 2 >= length || line[i] != '<' || !isDigit(static_cast<unsigned char>(line[i + 1]))) return false;
  for (++i; i < length && (isDigit(static_cast<unsigned char>(line[i])) || line[i] == '.' || line[i] == ' ');) ++i;
  return i + 1 == length && line[i] == '>';
}

struct OvidState {
  bool inRecord = false;
  const char* label = nullptr;  // the display with labels: the tag of the label above
  bool versionSeen = false;  // the record's VN line: a second one starts a record
  bool medline = false;      // MEDLINE's UI is the PMID
  char database[databaseTextSize] = "";
};

bool endRecord(Conversion& conversion, OvidState& state, bool atEnd) {
  state.inRecord = false;
  return endTodayRecord(conversion, recordTags, state.database, atEnd);
}

// The database line names the record's database; MEDLINE's UI is its PMID.
// Once a line: inline.
inline void addEntry(Conversion& conversion, OvidState& state, const char* tag, size_t tagLength,
                     const char* text, size_t length) {
  unsigned pair = tagLength == 2 ? tagPair(tag) : 0;
  if (pair == tagPair("DB")) {
    keepDatabaseText(state.database, text, length);
    state.medline = findBytes(text, text + length, "MEDLINE", 7) != nullptr;
  }
  if (pair == tagPair("UI") && state.medline) tag = "PM";
  fullRecordCleanEntry(conversion.record, tag, tagLength, text, length);
}

void startRecord(Conversion& conversion, OvidState& state) {
  fullRecordClear(conversion.record);
  state = OvidState{};
  state.inRecord = true;
}
}  // namespace

extern constinit const ItemRules ovidRules = makeItemRules(mappings);

void readOvid(Conversion& conversion) {
  conversion.countsRecords = true;
  OvidState state;
  const char* line;
  size_t length;
  while (nextTodayLine(line, length)) {
    LineTag tag;
    if (findDashTag(line, length, 4, true, tag)) {
      state.label = nullptr;
      const char* name = line + tag.tagStart;
      bool version = tag.tagLength == 2 && tagPair(name) == tagPair("VN");
      if (state.inRecord && version && state.versionSeen && !endRecord(conversion, state, false)) return;
      if (!state.inRecord) startRecord(conversion, state);
      state.versionSeen |= version;
      addEntry(conversion, state, name, tag.tagLength, line + tag.textStart, length - tag.textStart);
      continue;
    }
    // A line without a tag: a record's number, a label, a label's value, or
    // the tagged line before goes on.
    if (isRecordNumber(line, length)) {
      if (state.inRecord && !endRecord(conversion, state, false)) return;
      startRecord(conversion, state);
      continue;
    }
    if (state.inRecord && length > 0 && line[0] != ' ') {
      if (const char* label = ovidLabelTag(line, length)) {
        state.label = label;
        continue;
      }
    }
    if (state.label) {
      // Under a label each indented line is one value.
      size_t start = 0;
      while (start < length && line[start] == ' ') ++start;
      if (start < length) addEntry(conversion, state, state.label, std::strlen(state.label), line + start, length - start);
      continue;
    }
    if (state.inRecord) fullRecordContinuation(conversion.record, line, length);
  }
  if (state.inRecord) endRecord(conversion, state, true);
}
