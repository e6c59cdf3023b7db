// The readers feeding the full record: whole lines and fields, references
// bounded as the specified reader bounds them.
#include <gtest/gtest.h>

#include <string>

#include "record/cut_report.h"
#include "record/full_record.h"
#include "tests/support/engine_fixture.h"

namespace {
class FullReader : public EngineTest {
 protected:
  std::string convertFull(InputFormat input, OutputFormat output, const std::string& text) {
    use(input, output);
    request.appending = true;
    return convert(text);
  }
};

size_t occurrences(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST_F(FullReader, TaggedLinesGoWholeToTheReferenceTheyBelongTo) {
  std::string abstract(1500, 'a');
  std::string in =
      "PMID- 999\n"  // ends no reference: dropped at the blank line
      "\n"
      "PMID- 111\n"  // before the first tagged line, yet of this reference
      "TI  - First title\n"
      "AB  - " +
      abstract +
      "\n"
      "      second part\n"
      "FAU - Smith, John\n"
      "AU  - Smith J\n"
      "SO  - J Test. 2001;5:1-2.\n"
      "      Epub 2000 Dec 1.\n"
      "\n\n"
      "PMID- 222\n"
      "XY  - an unknown tag\n"
      "TI  - Second\n";
  std::string out = convertFull(InputFormat::Medline, OutputFormat::Ris, in);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(occurrences(out, "ER  - "), 2u);
  std::string first = out.substr(0, out.find("ER  - "));
  std::string second = out.substr(first.size());
  EXPECT_EQ(occurrences(out, "999"), 0u) << out;
  EXPECT_NE(first.find("AN  - 111\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("TI  - First title\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("AB  - " + abstract + " second part\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("AU  - Smith, John\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("T2  - J Test.\r\n"), std::string::npos) << first;
  EXPECT_NE(second.find("AN  - 222\r\n"), std::string::npos) << second;
  EXPECT_NE(second.find("TI  - Second\r\n"), std::string::npos) << second;
  EXPECT_EQ(second.find("First"), std::string::npos) << second;
}

TEST_F(FullReader, CommaDelimitedFieldsGoWholeAndCutNothing) {
  std::string title(1500, 't');
  std::string in = "\"Smith J; Jones B\",\"" + title +
                   "\",\"J Test\",\"2001\",\"5\",\"2\",\"1-9\",\"\",\"\",\"Heat; Cold\"\n"
                   "\"Brown K\",\"Two\nlines\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n";
  std::string longSource = std::string(1200, 's') + "\r\n" + std::string(70000, 'u') + "\n" + "end";
  in += "\"Green L\",\"Third\",\"" + longSource + "\"\n\"";
  std::string out = convertFull(InputFormat::CommaDelimited, OutputFormat::Ris, in);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(occurrences(out, "ER  - "), 4u);
  for (const char* line :
       {"AU  - Smith J\r\n", "AU  - Jones B\r\n", "KW  - Heat\r\n", "KW  - Cold\r\n", "TI  - Two lines\r\n",
        "AU  - Brown K\r\n", "AU  - Green L\r\n", "TI  - Third\r\n"})
    EXPECT_EQ(occurrences(out, line), 1u) << line << out;
  EXPECT_EQ(occurrences(out, "TI  - " + title + "\r\n"), 1u);
  // Line ends past the 999 characters become blanks too, across buffer loads.
  EXPECT_EQ(occurrences(out, "T2  - " + std::string(1200, 's') + " " + std::string(70000, 'u') + " end\r\n"),
            1u);
  // A last reference of nothing but its opening quote has empty fields, not
  // the text of the field read before.
  std::string last = out.substr(out.rfind("TY  - "));
  EXPECT_EQ(last.find("AU  - "), std::string::npos) << last;
  // The outputs of the full record cut nothing, and report nothing either.
  EXPECT_EQ(referencesWithCuts(), 0);
  std::string second = out.substr(out.find("ER  - ") + 6);
  EXPECT_EQ(second.find("J Test"), std::string::npos) << "the second reference starts empty: " << second;
}

TEST_F(FullReader, EachFullOutputIsWrittenByItsWriter) {
  struct Case {
    OutputFormat output;
    const char* mark;
  } cases[] = {
      {OutputFormat::Ris, "TI  - Heading\r\n"},
      {OutputFormat::Bibtex, "title = {Heading}"},
      {OutputFormat::Table, ",Heading,"},
  };
  for (const Case& c : cases) {
    std::string out =
        convertFull(InputFormat::Eric, c.output, "AU: Smith,-John\nTI: Heading\nJN: J-Test; v3 p1\n");
    EXPECT_EQ(count, 1);
    EXPECT_NE(out.find(c.mark), std::string::npos) << out;
  }
}
}  // namespace

// An entry's tag: trailing blanks dropped, cut at a zero byte (blanks
// before it kept), and empty from eight characters on.
TEST(FullRecordTags, KeptUpToSevenCharacters) {
  const struct {
    std::string tag;
    std::string kept;
  } cases[] = {
      {"AU  ", "AU"},
      {"", ""},
      {" \t", ""},
      {"ABCDEFG ", "ABCDEFG"},
      {"ABCDEFGH", ""},
      {"ABCDEFGH  ", ""},
      {"ABC          ", "ABC"},
      {std::string("A \0x", 4), "A "},
      {std::string("AB\0CDEFGHIJ", 11), "AB"},
  };
  FullRecord record{};
  for (const auto& c : cases) {
    fullRecordClear(record);
    fullRecordEntry(record, c.tag.data(), c.tag.size(), "text", 4);
    ASSERT_EQ(record.entries.count, 1u);
    const char* tag = record.entries.data[0].tag;
    EXPECT_EQ(std::string(tag, sizeof record.entries.data[0].tag), c.kept + std::string(fullTagSize - c.kept.size(), '\0'))
        << c.tag;
  }
  fullRecordRelease(record);
}
