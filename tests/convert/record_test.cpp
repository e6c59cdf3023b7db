/*
 * Checks the name and tag tables, the trimming and bounded copying of text, and the step that
 * finishes a reference. The finishing tests fill the shared reference by hand, open the output
 * stream on a temporary file, call finishReference and read the file once the stream is closed.
 * They show that each field is tidied, written in the chosen output format and then emptied for
 * the next reference.
 */
#include "convert/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_stream.h"
#include "tests/convert/engine_fixture.h"

namespace {
using Record = EngineTest;

TEST(RecordTables, NameListsEndWithAnEmptyName) {
  const char* const expectedInput[] = {"Comma-delimited", "BRS/Colleague", "ERIC", "MEDLINE", "PsycLit", ""};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(inputFormatNames[i], expectedInput[i]);
  EXPECT_STREQ(outputFormatNames[0], "Comma-delimited");
  EXPECT_STREQ(outputFormatNames[1], "MEDLINE");
  EXPECT_STREQ(outputFormatNames[2], "");
  // In the order of the input names above, 2 is ERIC and 3 is MEDLINE. An empty text means that
  // the format has no second keyword tag.
  EXPECT_STREQ(tagTable[2].altKeywordTag, "DEM:");
  EXPECT_STREQ(tagTable[3].altKeywordTag, "");
}

TEST(RecordTrim, OnlyTrailingSpacesGo) {
  struct Case { const char* text; const char* trimmed; } cases[] = {
      {"30 ", "30"}, {"   ", ""}, {"", ""}, {"a b  ", "a b"}, {" a.", " a."}, {"a\t", "a\t"},
  };
  for (const Case& c : cases) {
    char text[16];
    std::strcpy(text, c.text);
    trimTrailingSpaces(text);
    EXPECT_STREQ(text, c.trimmed) << "'" << c.text << "'";
  }
}

TEST_F(Record, FinishTidiesEachFieldByItsOwnRule) {
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  // The title loses its whole tail of full stops and blanks, while the source below loses only its
  // blanks and keeps the full stop. Separators left after the last author or keyword go too.
  std::strcpy(reference.title, "A title. . . ");
  std::strcpy(reference.authors, "Smith J, , ");
  std::strcpy(reference.keywords, "Heat; ;; ");
  std::strcpy(reference.source, "J Biol Chem.  ");
  std::strcpy(reference.volume, "30 ");
  std::strcpy(reference.year, "    ");
  std::strcpy(reference.pages, "1-2");
  writeFile(temporaryPath("finish"), "");
  openStream(outputStream, temporaryPath("finish").c_str(), OpenMode::WriteCreateOrEmpty);
  // Starting at 4 shows that the count is raised by one and not set to 1.
  int written = 4;
  finishReference(written);
  outputStream.close();
  EXPECT_EQ(written, 5);
  EXPECT_EQ(readFile(temporaryPath("finish")),
            "\"Smith J\",\"A title\",\"J Biol Chem.\",\"\",\"30\",\"\",\"1-2\",\"\",\"\",\"Heat\"\r\n");
  for (const char* field : {reference.title, reference.authors, reference.source, reference.volume, reference.pages,
                            reference.year, reference.keywords})
    EXPECT_STREQ(field, "");
  std::remove(temporaryPath("finish").c_str());
}

TEST_F(Record, FinishWritesInTheOutputFormat) {
  use(InputFormat::Medline, OutputFormat::Medline);
  std::strcpy(reference.title, "T");
  writeFile(temporaryPath("finish"), "");
  openStream(outputStream, temporaryPath("finish").c_str(), OpenMode::WriteCreateOrEmpty);
  int written = 0;
  finishReference(written);
  outputStream.close();
  EXPECT_EQ(written, 1);
  // The 18 characters are the empty author line with 8 and the title line with 10. The title "T"
  // gets a full stop in this output.
  EXPECT_EQ(readFile(temporaryPath("finish")).substr(0, 18), "AU  - \r\nTI  - T.\r\n");
  std::remove(temporaryPath("finish").c_str());
}

TEST(RecordCopy, BoundedCopyStopsAtLimitOrStopCharacter) {
  char field[8] = "ab";
  // The limit is the length of the whole field and not of the added part: "ab" takes three more
  // characters to reach 5. The result is the number added.
  EXPECT_EQ(copyBounded(field, 5, "cdefg", nullptr), 3);
  EXPECT_STREQ(field, "abcde");
  field[0] = '\0';
  EXPECT_EQ(copyBounded(field, 7, "12;34", [](unsigned char c) { return c == ';'; }), 2);
  EXPECT_STREQ(field, "12");
  // The field already has two characters, so a limit of 2 leaves no room and the text stays as it
  // was.
  EXPECT_EQ(copyBounded(field, 2, "xyz", nullptr), 0);
  EXPECT_STREQ(field, "12");
}
}  // namespace
