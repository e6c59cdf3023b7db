// Web of Science plain text: "FN"/"VR" at the top, "PT J" opening each
// record and "ER" closing it, "EF" at the end; two-character tags, and
// continuation lines of three blanks.
#include <cstring>

#include "formats/item_rules.h"
#include "formats/line_tags.h"
#include "formats/readers.h"
#include "formats/today_record.h"
#include "formats/today_rules.h"
#include "record/char_class.h"
#include "record/full_record.h"

namespace {
// The year (PY) and the day of publication (PD, "MAR 15") make one date:
// the reader adds it as an entry of its own at the record's end (tag PYPD).
constexpr char wosDateTag[] = "PYPD";

struct WosDate {
  char text[40];
  size_t year, day;  // the lengths of the year and of the day kept in text

  void keep(const char* line, size_t length, bool isYear) {
    char* into = isYear ? text : text + 5;
    size_t room = isYear ? 4 : sizeof text - 6;
    size_t& kept = isYear ? year : day;
    kept = length < room ? length : room;
    std::memcpy(into, line, kept);
  }
  // "2019 MAR 15" into the record, when the record had a year.
  void add(FullRecord& record) {
    if (year == 4) {
      text[4] = ' ';
      fullRecordCleanEntry(record, wosDateTag, sizeof wosDateTag - 1, text, day ? 5 + day : 4);
    }
    year = day = 0;
  }
};

// CR, the cited references, make no part of the item: a reference's own
// bibliography is no field of any output.
constexpr TagMapping mappings[] = {
    {"AF", AuthorField, takeAsIs},
    {"AU", ShortAuthorField, takeAsIs},
    {"BF", EditorField, takeAsIs},
    {"BE", EditorField, takeAsIs},
    {"BA", ShortEditorField, takeAsIs},
    {"CA", AuthorField, takeCorporate},
    {"GP", AuthorField, takeCorporate},
    {"TI", TitleField, takeAsIs},
    {"SO", JournalField, takeAsIs},
    {"J9", AbbreviationField, takeAsIs},
    {"JI", AbbreviationField, takeAsIs},
    {"PY", YearField, takeYear},
    {"PYPD", DateField, takeDate},
    {"VL", VolumeField, takeAsIs},
    {"IS", IssueField, takeAsIs},
    {"BP", StartPageField, takeAsIs},
    {"EP", EndPageField, takeAsIs},
    {"AR", ArticleNumberField, takeAsIs},
    {"DI", DoiField, takeLinkedDoi},
    {"PM", PmidField, takeAsIs},
    {"UT", AccessionField, takeAsIs},
    {"SN", IssnField, takeAsIs},
    {"EI", IssnField, takeAsIs},
    {"BN", IsbnField, takeAsIs},
    {"LA", LanguageField, takeAsIs},
    {"DT", PublicationTypeField, takeAsIs},
    {"AB", AbstractField, takeAsIs},
    {"DE", KeywordField, takeHeadings},
    {"ID", KeywordField, takeHeadings},
    {"C1", AffiliationField, takeAsIs},
    {"PU", PublisherField, takeAsIs},
    {"PI", PlaceField, takeAsIs},
    {"DBNAME", DatabaseField, takeAsIs},
};

const char* const titleTags[] = {"TI", nullptr};
const char* const identifierTags[] = {"UT", "DI", "PM", nullptr};
constexpr RecordTags recordTags = {titleTags, identifierTags};

// Names, addresses and cited references: each line of the field is one of
// them, continuation lines included.
bool isLineList(const char* tag) {
  switch (tagPair(tag)) {
    case tagPair("AU"): case tagPair("AF"): case tagPair("BA"): case tagPair("BF"): case tagPair("BE"):
    case tagPair("CA"): case tagPair("GP"): case tagPair("C1"): case tagPair("C3"): case tagPair("CR"):
      return true;
    default:
      return false;
  }
}

bool isWosTag(const char* line, size_t length) {
  auto tagCharacter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || isDigit(c); };
  return length >= 2 && line[0] >= 'A' && line[0] <= 'Z' && tagCharacter(static_cast<unsigned char>(line[1])) &&
         (length == 2 || line[2] == ' ');
}

// The record's date goes in last; false when the run is to stop.
bool endRecord(Conversion& conversion, WosDate& date, bool atEnd) {
  date.add(conversion.record);
  return endTodayRecord(conversion, recordTags, "Web of Science", atEnd);
}
}  // namespace

extern constinit const ItemRules wosRules = makeItemRules(mappings);

void readWebOfScience(Conversion& conversion) {
  conversion.countsRecords = true;
  bool inRecord = false;
  char lastTag[3] = "";
  WosDate date{};
  const char* line;
  size_t length;
  while (nextTodayLine(line, length)) {
    if (length >= 3 && line[0] == ' ' && line[1] == ' ' && line[2] == ' ') {
      if (!inRecord) continue;
      if (isLineList(lastTag))
        fullRecordCleanEntry(conversion.record, lastTag, 2, line + 3, length - 3);
      else
        fullRecordContinuation(conversion.record, line, length);
      continue;
    }
    if (!isWosTag(line, length)) continue;
    unsigned tag = tagPair(line);
    size_t text = length > 3 ? 3 : length;
    switch (tag) {
      case tagPair("ER"):
        if (length > 2) break;
        if (inRecord && !endRecord(conversion, date, false)) return;
        inRecord = false;
        continue;
      case tagPair("PT"):  // opens a record, and ends one without its ER
        if (inRecord && !endRecord(conversion, date, false)) return;
        inRecord = false;
        break;
      case tagPair("FN"):
      case tagPair("VR"):
      case tagPair("EF"):
        if (!inRecord) continue;  // the file's header and end stand outside the records
        break;
      case tagPair("PY"):
      case tagPair("PD"):
        date.keep(line + text, length - text, tag == tagPair("PY"));
        break;
      default:
        break;
    }
    if (!inRecord) fullRecordClear(conversion.record);
    inRecord = true;
    std::memcpy(lastTag, line, 2);
    fullRecordCleanEntry(conversion.record, line, 2, line + text, length - text);
  }
  if (inRecord) endRecord(conversion, date, true);
}
