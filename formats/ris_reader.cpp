// RIS as today's databases write it: "TY  - JOUR" ... "ER  - ", with each
// database's dialect (Scopus, EBSCOhost, Ovid, Embase, Web of Science,
// EndNote, PubMed).
#include <cstring>

#include "formats/item_rules.h"
#include "formats/line_tags.h"
#include "formats/readers.h"
#include "formats/today_record.h"
#include "formats/today_rules.h"
#include "record/char_class.h"
#include "record/full_record.h"

namespace {
// "123-130" in SP is both pages; "S21-1" is the first page of a supplement.
void takeDigitRange(FullItem& item, ItemField field, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (!isDigit(static_cast<unsigned char>(text[i])) && text[i] != '-' && text[i] != ' ')
      return addValue(item, field, text, length);
  addPages(item, field, text, length);
}

constexpr TagMapping mappings[] = {
    {"AU", AuthorField, takeAsIs},
    {"A1", AuthorField, takeAsIs},
    {"A2", EditorField, takeAsIs},
    {"ED", EditorField, takeAsIs},
    {"TI", TitleField, takeAsIs},
    {"T1", TitleField, takeAsIs},
    {"CT", TitleField, takeAsIs},
    {"BT", BookTitleField, takeAsIs},
    {"T2", JournalField, takeAsIs},
    {"JF", JournalField, takeAsIs},
    {"JO", JournalField, takeAsIs},
    {"JA", AbbreviationField, takeAsIs},
    {"J2", AbbreviationField, takeAsIs},
    {"J1", AbbreviationField, takeAsIs},
    {"PY", YearField, takeYearAndDate},
    {"Y1", YearField, takeYearAndDate},
    {"DA", YearField, takeYearAndDate},
    {"VL", VolumeField, takeAsIs},
    {"IS", IssueField, takeAsIs},
    {"SP", StartPageField, takeDigitRange},
    {"EP", EndPageField, takeAsIs},
    {"C7", ArticleNumberField, takeAsIs},
    {"DO", DoiField, takeLinkedDoi},
    {"AN", AccessionField, takeAsIs},
    {"C5", PmidField, takeFirstWord},
    {"SN", IssnField, takeFirstWord},
    {"LA", LanguageField, takeAsIs},
    {"M3", PublicationTypeField, takeAsIs},
    {"AB", AbstractField, takeAsIs},
    {"N2", AbstractField, takeAsIs},
    {"KW", KeywordField, takeHeadings},
    {"AD", AffiliationField, takeAsIs},
    {"PB", PublisherField, takeAsIs},
    {"CY", PlaceField, takeAsIs},
    {"ET", EditionField, takeAsIs},
    {"UR", UrlField, takeAsIs},
    {"DBNAME", DatabaseField, takeAsIs},
};

const char* const titleTags[] = {"TI", "T1", "CT", "BT", nullptr};
const char* const identifierTags[] = {"DO", "AN", "C5", "SN", "UR", "ID", nullptr};
constexpr RecordTags recordTags = {titleTags, identifierTags};

struct RisState {
  bool inRecord = false;
  bool chapter = false;  // TY CHAP: T2 is the book
  DatabaseClues file;    // what the lines between records tell (Ovid)
  DatabaseClues record;
};

bool endRecord(Conversion& conversion, RisState& state, bool atEnd) {
  state.inRecord = false;
  char name[2 * databaseTextSize];
  nameDatabase(state.record, name, sizeof name);
  if (!name[0]) nameDatabase(state.file, name, sizeof name);
  return endTodayRecord(conversion, recordTags, name, atEnd);
}

void startRecord(Conversion& conversion, RisState& state) {
  fullRecordClear(conversion.record);
  clearDatabaseClues(state.record);
  state.inRecord = true;
  state.chapter = false;
}
}  // namespace

extern constinit const ItemRules risRules = makeItemRules(mappings);

void readRis(Conversion& conversion) {
  conversion.countsRecords = true;
  RisState state;
  clearDatabaseClues(state.file);
  clearDatabaseClues(state.record);
  const char* line;
  size_t length;
  while (nextTodayLine(line, length)) {
    LineTag tag;
    if (!findDashTag(line, length, 2, false, tag)) {
      // Inside a record a line without a tag goes on the one before;
      // between records stand counters, links and search strategies.
      constexpr char ovidLink[] = "Link to the Ovid Full Text";
      bool link = length >= sizeof ovidLink - 1 && std::memcmp(line, ovidLink, sizeof ovidLink - 1) == 0;
      if (state.inRecord && !link)
        fullRecordContinuation(conversion.record, line, length);
      else
        noteRisGapLine(state.file, line, length);
      continue;
    }
    const char* text = line + tag.textStart;
    size_t textLength = length - tag.textStart;
    // RIS's tags are two characters in the first column.
    unsigned pair = tagPair(line);
    bool type = pair == tagPair("TY");
    if (pair == tagPair("ER")) {
      if (state.inRecord && !endRecord(conversion, state, false)) return;
      continue;
    }
    // A TY without the ER of the record before starts the next all the same.
    if (state.inRecord && type && !endRecord(conversion, state, false)) return;
    if (!state.inRecord) startRecord(conversion, state);
    if (type) state.chapter = textLength >= 4 && std::memcmp(text, "CHAP", 4) == 0;
    noteRisClue(state.record, line, text, textLength);
    const char* entryTag = state.chapter && pair == tagPair("T2") ? "BT" : line;
    fullRecordCleanEntry(conversion.record, entryTag, 2, text, textLength);
  }
  if (state.inRecord) endRecord(conversion, state, true);
}
