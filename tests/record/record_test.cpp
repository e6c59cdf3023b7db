/*
 * Checks the format name tables, the trimming and bounded-copy helpers, and the path of a
 * reference from filled fields to written text. The fixture tests choose both formats with use()
 * first, then either fill the shared reference by hand, tidy it and write it, or give convert()
 * whole input text. The other tests need no set-up.
 */
#include "record/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/format_table.h"
#include "formats/tagged_reader.h"
#include "platform/text_stream.h"
#include "tests/support/engine_fixture.h"

namespace {
using Record = EngineTest;

TEST(RecordTables, NameListsEndWithAnEmptyName) {
  // Each new format with a hot letter of its own: X, N and L.
  const char* const expectedInput[] = {"Comma-delimited", "BRS/Colleague",  "ERIC",              "MEDLINE",
                                       "PsycLit",         "XML from EndNote", "NLM PubMed XML",  "RIS",
                                       "Ovid",            "Web of Science", "Spreadsheet table", "LaTeX BibTeX",
                                       "Detect automatically", ""};
  // Fourteen takes in the closing empty name, so a list that is shorter, longer or without its end
  // marker fails.
  for (int i = 0; i < 14; ++i) EXPECT_STREQ(inputFormatNames[i], expectedInput[i]);
  const char* const expectedOutput[] = {"Comma-delimited", "MEDLINE",           "RIS",
                                        "BibTeX",          "Spreadsheet table", ""};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(outputFormatNames[i], expectedOutput[i]);
  EXPECT_STREQ(inputFormatInfo(InputFormat::Eric).tagged->tags.altKeywordTag, "DEM:");
  // EXPECT_STREQ tells null from empty, so a format without this tag must hold an empty string.
  EXPECT_STREQ(inputFormatInfo(InputFormat::Medline).tagged->tags.altKeywordTag, "");
}

TEST(RecordTrim, OnlyTrailingSpacesGo) {
  struct Case { const char* text; const char* trimmed; } cases[] = {
      {"30 ", "30"}, {"   ", ""}, {"", ""}, {"a b  ", "a b"}, {" a.", " a."}, {"a\t", "a\t"},
  };
  for (const Case& c : cases) {
    char text[16];
    // trimEnd works in place, so each literal is first copied into a writable buffer.
    std::strcpy(text, c.text);
    trimEnd(text, " ");
    EXPECT_STREQ(text, c.trimmed) << "'" << c.text << "'";
  }
}

TEST_F(Record, TaggedReferencesAreTidiedEachFieldByItsOwnRule) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  std::strcpy(reference.title, "A title. . . ");
  std::strcpy(reference.authors, "Smith J, , ");
  std::strcpy(reference.keywords, "Heat; ;; ");
  std::strcpy(reference.source, "J Biol Chem.  ");
  std::strcpy(reference.volume, "30 ");
  std::strcpy(reference.year, "    ");
  std::strcpy(reference.pages, "1-2");
  // The title loses its run of stops and blanks, while the source keeps its stop and loses only
  // the blanks; a year of four blanks comes out empty.
  tidyReference();
  EXPECT_EQ(writeRecord(),
            "\"Smith J\",\"A title\",\"J Biol Chem.\",\"\",\"30\",\"\",\"1-2\",\"\",\"\",\"Heat\"\r\n");
}

TEST_F(Record, AFinishedReferenceIsWrittenInTheOutputFormatAndEmptied) {
  use(InputFormat::Medline, OutputFormat::Medline);
  // Eighteen characters are exactly two lines, 8 and 10 with their line ends: an author line even
  // without authors, and the title with a stop added.
  EXPECT_EQ(convert("TI  - T\n\nTI  - U\n").substr(0, 18), "AU  - \r\nTI  - T.\r\n");
  // The blank line ends the first reference, the end of the input the second.
  EXPECT_EQ(count, 2);
  for (const char* field : {reference.title, reference.authors, reference.source, reference.volume, reference.pages,
                            reference.year, reference.keywords})
    EXPECT_STREQ(field, "");
}

TEST(RecordCopy, BoundedCopyStopsAtLimitOrStopCharacter) {
  char field[8] = "ab";
  // The limit counts the text already there: "ab" leaves room for three of the five characters,
  // and the result is the number added.
  EXPECT_EQ(copyBounded(field, 5, "cdefg", nullptr), 3);
  EXPECT_STREQ(field, "abcde");
  field[0] = '\0';
  EXPECT_EQ(copyBounded(field, 7, "12;34", [](unsigned char c) { return c == ';'; }), 2);
  EXPECT_STREQ(field, "12");
  // The field already holds two characters, its limit, so nothing is added.
  EXPECT_EQ(copyBounded(field, 2, "xyz", nullptr), 0);
  EXPECT_STREQ(field, "12");
}
}  // namespace
