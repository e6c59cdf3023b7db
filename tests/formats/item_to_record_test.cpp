// The ten specified fields of an item that a reader of today's formats
// made: MEDLINE's "Surname Initials", the volume with its issue, the pages,
// the keywords, each within its limit and each cut counted.
#include "formats/item_to_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "record/cut_report.h"
#include "record/full_item.h"
#include "record/record.h"

namespace {
struct Value {
  ItemField field;
  std::string text;
};

struct Case {
  const char* what;
  std::vector<Value> values;
  const char* authors;
  const char* volume;
  const char* pages;
  std::string keywords;
  int cuts;  // references with cuts: 0 or 1
};

const Case cases[] = {
    {"full names become initials",
     {{AuthorField, "Smith, John Paul"}, {AuthorField, "Freund, K.B."}, {AuthorField, "Luque-Larena, Juan-José"}},
     "Smith JP, Freund KB, Luque-Larena JJ", "", "", "", 0},
    {"initials stay initials", {{AuthorField, "Jones, AB"}, {AuthorField, "COWAN, JJ"}, {AuthorField, "BREVIK, IAN"}},
     "Jones AB, COWAN JJ, BREVIK I", "", "", "", 0},
    {"an initial beyond ASCII whole", {{AuthorField, "Durand, Élise"}}, "Durand \xC3\x89", "", "", "", 0},
    {"a corporate author as it stands", {{AuthorField, "World Health Organization"}}, "World Health Organization",
     "", "", "", 0},
    {"the volume with its issue, the pages", {{VolumeField, "13"}, {IssueField, "1"}, {StartPageField, "5"},
                                              {EndPageField, "9"}},
     "", "13(1)", "5-9", "", 0},
    {"an issue alone", {{IssueField, "1120"}}, "", "(1120)", "", "", 0},
    {"keywords, then headings", {{MeshField, "Humans"}, {KeywordField, "restoration"}, {KeywordField, "lakes"}},
     "", "", "", "restoration; lakes; Humans", 0},
    {"a volume too long for its field", {{VolumeField, std::string(30, '7')}}, "", "7777777777777777777777777",
     "", "", 1},
    {"an issue without room is cut", {{VolumeField, std::string(24, '1')}, {IssueField, "2"}}, "",
     "111111111111111111111111", "", "", 1},
    {"keywords beyond 1000 characters", {{KeywordField, std::string(990, 'k')}, {KeywordField, "more words"}}, "",
     "", "", std::string(990, 'k') + "; more wor", 1},
};

TEST(FillRecordFromItem, TheTenFieldsWithinTheirLimits) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FullRecord record{};
    FullItem item{};
    itemStart(item, record);
    for (const Value& value : c.values) addValue(item, value.field, value.text.data(), value.text.size());
    // The item fills what it lacks from the specified record: empty here,
    // as the run empties it before each reference.
    clearReference();
    itemFinish(item);
    startCutReport(true);
    fillRecordFromItem(item);
    endReferenceCuts(1);
    EXPECT_STREQ(reference.authors, c.authors);
    EXPECT_STREQ(reference.volume, c.volume);
    EXPECT_STREQ(reference.pages, c.pages);
    EXPECT_EQ(reference.keywords, c.keywords);
    EXPECT_EQ(referencesWithCuts(), c.cuts);
    itemRelease(item);
    fullRecordRelease(record);
  }
}

// Authors that no longer fit are left out whole, and none after them.
TEST(FillRecordFromItem, AuthorsLeftOutWhole) {
  FullRecord record{};
  FullItem item{};
  itemStart(item, record);
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back("Author" + std::to_string(i) + ", Given");
  for (const std::string& name : names) addValue(item, AuthorField, name.data(), name.size());
  clearReference();
  itemFinish(item);
  startCutReport(true);
  fillRecordFromItem(item);
  endReferenceCuts(1);
  std::string authors = reference.authors;
  EXPECT_LE(authors.size(), 500u);
  EXPECT_EQ(authors.substr(0, 22), "Author0 G, Author1 G, ");
  EXPECT_EQ(authors.substr(authors.size() - 2), " G") << authors;
  EXPECT_EQ(referencesWithCuts(), 1);
  itemRelease(item);
  fullRecordRelease(record);
}
}  // namespace
