#include "formats/format_detect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
DetectedFormat detect(const std::string& text) {
  return detectFormat(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string message(const DetectedFormat& detected) {
  char text[80];
  describeDetection(detected, text, sizeof text);
  return text;
}

struct Case {
  const char* what;
  const char* text;
  Detection result;
  InputFormat format;  // when readable
  bool blankLines;
  const char* message;
};

const Case cases[] = {
    {"PubMed", "PMID- 1\nOWN - NLM\nTI  - A title.\nAU  - Smith J\nSO  - J Test. 1990;1:2.\n",
     Detection::Readable, InputFormat::Medline, false, "MEDLINE"},
    {"old MEDLINE without PMID, after a blank line", "\r\nUI  - 87123456\r\nAU  - Smith J\r\nTI  - T.\r\n",
     Detection::Readable, InputFormat::Medline, false, "MEDLINE"},
    {"dash tags with one blank, Ovid style", " <1. >\n VN  - Ovid Technologies\n AU  - Smith, J\n TI  - T\n",
     Detection::Readable, InputFormat::Medline, false, "MEDLINE"},
    {"CR line ends", "PMID- 1\rTI  - T\rAU  - A\r", Detection::Readable, InputFormat::Medline, false,
     "MEDLINE"},
    {"ERIC by its DEM lines", "AN: 123\nAU: Smith,-John\nTI: T.\nJN: J; v1 n2 p3-4 1990\nDEM: *Reading\n",
     Detection::Readable, InputFormat::Eric, false, "ERIC"},
    {"ERIC by its EJ number", "AN: EJ345678\nAU: Smith,-John\nTI: T.\nDE: Reading\n", Detection::Readable,
     InputFormat::Eric, false, "ERIC"},
    {"PsycLit by key phrases and age group", "AN: 74-12345\nTI: T.\nAU: Brown,-K.\nKP: memory\nAG: Adult\n",
     Detection::Readable, InputFormat::PsycLit, false, "PsycLit"},
    {"colon tags without a mark: the tie goes to PsycLit", "TI: T.\nAU: Supek-S\nSO: J 1993\n",
     Detection::Readable, InputFormat::PsycLit, false, "PsycLit"},
    {"ERIC and PsycLit marks, more of ERIC", "AN: ED123456\nDEM: *A\nIDM: *B\nKP: c\n", Detection::Readable,
     InputFormat::Eric, false, "ERIC"},
    {"BRS/Colleague",
     "AN  87123456.\nAU  Smith-J. Jones-M.\nTI  A study.\nSO  Arch-Intern-Med. 1987.\nMJ  HEART.\n",
     Detection::Readable, InputFormat::BrsColleague, false, "BRS/Colleague"},
    {"ten quoted fields",
     "\"Smith "
     "J\",\"T\",\"J\",\"1990\",\"1\",\"\",\"2\",\"\",\"\",\"K\"\r\n\"A\",\"B\",\"C\",\"1991\",\"\",\"\",\"\","
     "\"\",\"\",\"\"\r\n",
     Detection::Readable, InputFormat::CommaDelimited, false, "Comma-delimited"},
    {"ten quoted fields and blank lines between references",
     "\"Smith "
     "J\",\"T\",\"J\",\"1990\",\"1\",\"\",\"2\",\"\",\"\",\"K\"\n\n\"A\",\"B\",\"C\",\"1991\",\"\",\"\",\"\","
     "\"\",\"\",\"\"\n\n",
     Detection::Readable, InputFormat::CommaDelimited, true, "Comma-delimited"},
    {"a reference over two lines, then a blank line",
     "\"Smith J\",\"T\",\"J\",\"1990\",\"1\"\n\"\",\"2\",\"\",\"\",\"K\"\n\n", Detection::Readable,
     InputFormat::CommaDelimited, true, "Comma-delimited"},
    {"a title with a line break inside its quotes",
     "\"Smith J\",\"T\non\",\"J\",\"1990\",\"\",\"\",\"\",\"\",\"\",\"\"", Detection::Readable,
     InputFormat::CommaDelimited, false, "Comma-delimited"},
    {"RIS", "TY  - JOUR\nAU  - Smith, J\nTI  - T\nER  - \n", Detection::Foreign, InputFormat::CommaDelimited,
     false, "looks like RIS, which Nuvoro does not read"},
    {"RIS after a blank line", "\n\nTY  - BOOK\nT1  - T\nER  -\n", Detection::Foreign,
     InputFormat::CommaDelimited, false, "looks like RIS, which Nuvoro does not read"},
    {"Web of Science", "FN Clarivate Analytics Web of Science\nVR 1.0\nPT J\nAU Smith, J\nTI T\nER\n\nEF\n",
     Detection::Foreign, InputFormat::CommaDelimited, false,
     "looks like Web of Science, which Nuvoro does not read"},
    {"Web of Science without its header", "PT J\nAU Smith, J\nSO J\nER\n", Detection::Foreign,
     InputFormat::CommaDelimited, false, "looks like Web of Science, which Nuvoro does not read"},
    {"Ovid's labelled display", "<1>\nAccession Number\n  12345\nAuthors\n  Smith J.\nTitle\n  T.\n",
     Detection::Foreign, InputFormat::CommaDelimited, false, "looks like Ovid, which Nuvoro does not read"},
    {"a table with a header row", "Title,URL,Authors\n\"T\",\"/x/1\",\"Smith J\"\n", Detection::Foreign,
     InputFormat::CommaDelimited, false, "looks like CSV with a header row, which Nuvoro does not read"},
    {"a tab-delimited table with a header row", "TY\tAU\tyear\tTI\nJOUR\tSmith, J\t2019\tT, a title\n",
     Detection::Foreign, InputFormat::CommaDelimited, false,
     "looks like CSV with a header row, which Nuvoro does not read"},
    {"a quoted header row of ten columns",
     "\"Authors\",\"Title\",\"Source\",\"Year\",\"Volume\",\"Issue\",\"Pages\",\"A\",\"B\",\"Keywords\"\n"
     "\"Smith J\",\"T\",\"J\",\"1990\",\"1\",\"\",\"2\",\"\",\"\",\"K\"\n",
     Detection::Foreign, InputFormat::CommaDelimited, false,
     "looks like CSV with a header row, which Nuvoro does not read"},
    {"plain prose", "Dear colleague\nplease find the list below.\n", Detection::Unknown,
     InputFormat::CommaDelimited, false, "not recognised"},
    {"empty", "", Detection::Unknown, InputFormat::CommaDelimited, false, "not recognised"},
    {"a single stray tag among prose", "Notes\nAU  Smith\nmore notes\n", Detection::Unknown,
     InputFormat::CommaDelimited, false, "not recognised"},
    // Two lines need two tag lines; only a window of one line takes one.
    {"one tag line of two", "TI  - A title\nnotes\n", Detection::Unknown, InputFormat::CommaDelimited, false,
     "not recognised"},
    {"one tag line alone", "TI  - A title\n", Detection::Readable, InputFormat::Medline, false, "MEDLINE"},
    {"what follows a Ctrl+Z is not looked at", "Notes\x1aPMID- 1\nTI  - T\n", Detection::Unknown,
     InputFormat::CommaDelimited, false, "not recognised"},
    {"a UTF-8 byte-order mark", "\xEF\xBB\xBFPMID- 1\nTI  - T\n", Detection::Readable, InputFormat::Medline,
     false, "MEDLINE"},
    {"EndNote XML", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><xml><records><record><ref-type name=\"Book\">",
     Detection::Readable, InputFormat::EndnoteXml, false, "EndNote XML"},
    {"EndNote XML without a declaration", "\n<xml>\n<records>\n<record>", Detection::Readable,
     InputFormat::EndnoteXml, false, "EndNote XML"},
    {"PubMed XML from efetch",
     "<?xml version=\"1.0\" ?>\n<!DOCTYPE PubmedArticleSet PUBLIC \"-//NLM//DTD PubMedArticle//EN\" \"x.dtd\">\n"
     "<PubmedArticleSet>\n<PubmedArticle><MedlineCitation><PMID>1</PMID>",
     Detection::Readable, InputFormat::PubmedXml, false, "PubMed XML"},
    {"a PubMed book article alone", "<PubmedBookArticle><BookDocument>", Detection::Readable,
     InputFormat::PubmedXml, false, "PubMed XML"},
    {"XML of another kind", "<?xml version=\"1.0\"?><feed><entry>PMID- 1</entry>", Detection::Unknown,
     InputFormat::CommaDelimited, false, "not recognised"},
};

TEST(FormatDetection, EachKindOfDownload) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DetectedFormat detected = detect(c.text);
    EXPECT_EQ(detected.result, c.result);
    if (c.result == Detection::Readable) {
      EXPECT_EQ(detected.format, c.format);
      EXPECT_EQ(detected.blankLineSeparated, c.blankLines);
    }
    EXPECT_EQ(message(detected), c.message);
  }
}

// A window filled by one field that runs past its end.
TEST(FormatDetection, AWindowThatIsOneLongAbstract) {
  const std::string abstract(detectionWindow + 1000, 'x');
  struct Long {
    std::string text;
    InputFormat format;
  } longOnes[] = {
      {"AB  - " + abstract, InputFormat::Medline},
      {"PMID- 1\nAB  - " + abstract, InputFormat::Medline},
      {"AN: EJ123456\nAB: " + abstract, InputFormat::Eric},
      {"AB: " + abstract, InputFormat::PsycLit},
      {"AB  " + abstract, InputFormat::BrsColleague},
  };
  for (const Long& l : longOnes) {
    SCOPED_TRACE(l.text.substr(0, 16));
    DetectedFormat detected = detect(l.text);
    EXPECT_EQ(detected.result, Detection::Readable);
    EXPECT_EQ(detected.format, l.format);
  }
  // Only the window is read: a tag after it changes nothing.
  EXPECT_EQ(detect("Notes " + abstract + "\nPMID- 1\nTI  - T\n").result, Detection::Unknown);
}

// The real downloads beside the checkout: MEDLINE-style files in every
// tagged folder, SilverPlatter's colon tags, and tables with header rows.
TEST(FormatDetection, RealDownloads) {
  std::filesystem::path root = NUVORO_REALDATA_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(root)) << root << ": no real downloads beside the checkout";
  struct Folder {
    const char* name;
    Detection result;
    const char* message;
  } folders[] = {
      {"medline", Detection::Readable, "MEDLINE"},
      {"eric", Detection::Readable, "MEDLINE"},
      {"psyclit", Detection::Readable, "MEDLINE"},
      {"silverplatter", Detection::Readable, "PsycLit"},
      {"comma", Detection::Foreign, "looks like CSV with a header row, which Nuvoro does not read"},
  };
  int files = 0;
  for (const Folder& folder : folders) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder.name)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream file(entry.path(), std::ios::binary);
      std::string text(detectionWindow, '\0');
      file.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<size_t>(file.gcount()));
      DetectedFormat detected = detect(text);
      EXPECT_EQ(detected.result, folder.result);
      EXPECT_EQ(message(detected), folder.message);
      ++files;
    }
  }
  EXPECT_GT(files, 20);
}
}  // namespace
