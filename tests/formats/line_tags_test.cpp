// The tag lines of today's downloads: the lines next to the common shape
// "AU  - text", which is told from its first bytes, and the database named
// from the clues, cut to the room it has.
#include "formats/line_tags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// The tag starts with a capital letter and may go on with digits: "A1" is one, "1A" is not. One or
// two blanks, not a tab, stand before the dash, and a blank or the line's end follows it.
TEST(LineTags, ShapesNextToTheCommonOne) {
  struct Shape {
    const char* line;
    size_t maxTagLength;
    bool leadingBlank;
    bool tagged;
    // Offsets into the line. In "A1  -   Smith" the dash is at 4 and three blanks follow, so the
    // text starts at 8. Without text the offset equals the line's length, as 5 for "ER  -".
    size_t tagStart, tagLength, textStart;
  } shapes[] = {
      {"AU  - Smith, J", 2, false, true, 0, 2, 6},
      {"A1  -   Smith", 2, false, true, 0, 2, 8},
      {"AU  - ", 2, false, true, 0, 2, 6},
      {"ER  -", 2, false, true, 0, 2, 5},
      {"AU - Smith", 2, false, true, 0, 2, 5},
      {"AU  -Smith", 2, false, false, 0, 0, 0},
      {"AU   - Smith", 2, false, false, 0, 0, 0},
      {"aU  - Smith", 2, false, false, 0, 0, 0},
      {"1A  - Smith", 2, false, false, 0, 0, 0},
      {"A-  - Smith", 2, false, false, 0, 0, 0},
      {"A\xC3  - Smith", 2, false, false, 0, 0, 0},
      {"AU\t - Smith", 2, false, false, 0, 0, 0},
      {"ABCD  - x", 2, false, false, 0, 0, 0},
      {"ABCD  - x", 4, true, true, 0, 4, 8},
      {" AU  - x", 4, true, true, 1, 2, 7},
      {" AU  - x", 2, false, false, 0, 0, 0},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.line);
    LineTag tag{};
    ASSERT_EQ(findDashTag(shape.line, std::strlen(shape.line), shape.maxTagLength, shape.leadingBlank, tag),
              shape.tagged);
    // The zeros in the rows without a tag are only fillers and are not compared.
    if (!shape.tagged) continue;
    EXPECT_EQ(tag.tagStart, shape.tagStart);
    EXPECT_EQ(tag.tagLength, shape.tagLength);
    EXPECT_EQ(tag.textStart, shape.textStart);
  }
}

TEST(LineTags, DatabaseNamedInTheRoomItHas) {
  struct Named {
    const char* db;
    const char* dp;
    DatabaseMark mark;
    // The size counts the closing zero: 7 leaves six characters, "psyh v", and 5 leaves "EBSC". It
    // must not exceed the 80 bytes of the buffer below.
    size_t size;
    const char* name;
  } names[] = {
      {"psyh", "EBSCOhost", DatabaseMark::None, 80, "psyh via EBSCOhost"},
      {"psyh", "EBSCOhost", DatabaseMark::None, 7, "psyh v"},
      {"Embase", "", DatabaseMark::Ovid, 80, "Embase via Ovid"},
      {"Scopus", "Scopus", DatabaseMark::None, 80, "Scopus"},
      {"", "EBSCOhost", DatabaseMark::None, 5, "EBSC"},
      {"", "", DatabaseMark::WebOfScience, 80, "Web of Science"},
      {"", "", DatabaseMark::None, 80, ""},
  };
  for (const Named& named : names) {
    SCOPED_TRACE(named.name);
    DatabaseClues clues;
    clearDatabaseClues(clues);
    std::strcpy(clues.db, named.db);
    std::strcpy(clues.dp, named.dp);
    clues.mark = named.mark;
    char name[80];
    // Filled with a letter so that a missing closing zero cannot be hidden by a zero that happened
    // to be there.
    std::memset(name, 'x', sizeof name);
    nameDatabase(clues, name, named.size);
    EXPECT_STREQ(name, named.name);
  }
}
}  // namespace
