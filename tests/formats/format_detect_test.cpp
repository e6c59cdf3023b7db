/*
 * These tests hand the opening bytes of a download to the detector and compare its verdict, and
 * the text it puts into words, with tables of expected answers. The samples come from string
 * literals, from strings longer than the detection window and from real files, and they all pass
 * through detect(). Two wrappers, message() and named(), turn the result into text that a table
 * row can hold. A new kind of download is covered by adding a row; the loops below the tables stay
 * as they are. The tests share no changing state, so their order does not matter, but the last
 * ones need the folder of real downloads.
 */
#include "formats/format_detect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// The length comes from the string, so the text needs no closing zero byte and may run past the
// detection window. The cast is needed because the detector takes unsigned bytes, which keeps
// values above 127, such as those of a byte-order mark, positive.
DetectedFormat detect(const std::string& text) {
  return detectFormat(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The detector's words go into a local buffer whose size is passed along; the return copies them
// into a string before the buffer is gone. Only the detection result is passed, not the input, so
// the wording has to follow from that result alone.
std::string message(const DetectedFormat& detected) {
  char text[80];
  describeDetection(detected, text, sizeof text);
  return text;
}

// One row is an input with everything expected of it. The text is a plain C string, so a sample
// ends at its first zero byte; an input holding one would need another type here.
struct Case {
  const char* what;
  const char* text;
  // Decides which of the later fields count: a row with Unknown still has to fill in a format and
  // a blank-line flag, but these are not compared.
  Detection result;
  InputFormat format;  // when readable
  // True where an empty line, not each line end, closes a reference. Like the format, it is
  // compared for readable rows only.
  bool blankLines;
  // Compared in every row, also the unrecognised ones, and in full: a table with Scopus columns is
  // plain "table" here, without its database.
  const char* message;
};

// Many rows are near twins that differ in the one feature that decides, so a change should keep
// both. The ten quoted fields, for example, give false for blank lines when one reference follows
// the other directly and true when an empty line stands between them. In a new row, mind that a \x
// escape swallows every hex digit after it: "\x1aPMID" is sound because P is none, but an A or E
// there would need a split literal.
const Case cases[] = {
    {"PubMed", "PMID- 1\nOWN - NLM\nTI  - A title.\nAU  - Smith J\nSO  - J Test. 1990;1:2.\n",
     Detection::Readable, InputFormat::Medline, false, "MEDLINE"},
    {"old MEDLINE without PMID, after a blank line", "\r\nUI  - 87123456\r\nAU  - Smith J\r\nTI  - T.\r\n",
     Detection::Readable, InputFormat::Medline, false, "MEDLINE"},
    {"Ovid's tagged display, one blank before each line",
     " <1. >\n VN  - Ovid Technologies\n AU  - Smith, J\n TI  - T\n", Detection::Readable, InputFormat::Ovid, false,
     "Ovid"},
    {"Ovid's tagged display, numbered, without its VN line", "<1. >\nAU - Smith, J\nTI - T\n", Detection::Readable,
     InputFormat::Ovid, false, "Ovid"},
    {"MEDLINE tags with one blank are no Ovid display", "AU - Smith J\nTI - T\nSO - J. 1990;1:2.\n",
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
    {"RIS", "TY  - JOUR\nAU  - Smith, J\nTI  - T\nER  - \n", Detection::Readable, InputFormat::Ris, false, "RIS"},
    {"RIS after a blank line", "\n\nTY  - BOOK\nT1  - T\nER  -\n", Detection::Readable, InputFormat::Ris, false,
     "RIS"},
    {"Ovid's RIS, its counter first", "1.\nTY  - JOUR\nT1  - T\nER  -\n", Detection::Readable, InputFormat::Ris,
     false, "RIS"},
    {"Web of Science", "FN Clarivate Analytics Web of Science\nVR 1.0\nPT J\nAU Smith, J\nTI T\nER\n\nEF\n",
     Detection::Readable, InputFormat::WebOfScience, false, "Web of Science"},
    {"Web of Science without its header", "PT J\nAU Smith, J\nSO J\nER\n", Detection::Readable,
     InputFormat::WebOfScience, false, "Web of Science"},
    {"Ovid's display with labels", "<1>\nAccession Number\n  12345\nAuthors\n  Smith J.\nTitle\n  T.\n",
     Detection::Readable, InputFormat::Ovid, false, "Ovid"},
    {"a table with a header row", "Title,URL,Authors\n\"T\",\"/x/1\",\"Smith J\"\n", Detection::Readable,
     InputFormat::Table, false, "table"},
    {"a tab-delimited table with RIS tags as its names", "TY\tAU\tyear\tTI\nJOUR\tSmith, J\t2019\tT, a title\n",
     Detection::Readable, InputFormat::Table, false, "table"},
    {"a quoted header row of ten columns",
     "\"Authors\",\"Title\",\"Source\",\"Year\",\"Volume\",\"Issue\",\"Pages\",\"A\",\"B\",\"Keywords\"\n"
     "\"Smith J\",\"T\",\"J\",\"1990\",\"1\",\"\",\"2\",\"\",\"\",\"K\"\n",
     Detection::Readable, InputFormat::Table, false, "table"},
    {"Scopus by its EID and source title", "\"Authors\",\"Title\",\"Source title\",\"EID\"\n\"A B.\",\"T\",\"J\",\"2-s\"\n",
     Detection::Readable, InputFormat::Table, false, "table"},
    {"PubMed by its PMID and citation", "PMID,Title,Authors,Citation\n1,T,Lim SM,\"J. 2020;1:2.\"\n",
     Detection::Readable, InputFormat::Table, false, "table"},
    {"Web of Science's tab-delimited export", "PT\tAU\tTI\tUT\t\nJ\tSmith, J\tT\tWOS:1\t\n",
     Detection::Readable, InputFormat::Table, false, "table"},
    {"Lens by its Lens ID", "Lens ID,Title,Author/s\n000-111,T,Smith J\n", Detection::Readable,
     InputFormat::Table, false, "table"},
    {"Embase by its Emtree terms", "Title,Author Names,Emtree Medical Index Terms\nT,\"Liu J., Li Y.\",pain\n",
     Detection::Readable, InputFormat::Table, false, "table"},
    {"BibTeX", "% written by hand\n\n@Article{smith1990,\n  author = {Smith, J},\n}\n", Detection::Readable,
     InputFormat::Bibtex, false, "BibTeX"},
    {"BibTeX with parentheses and a macro first", "@string (jt = \"J Test\")\n@book(b, title = jt)\n",
     Detection::Readable, InputFormat::Bibtex, false, "BibTeX"},
    {"an address in prose is no entry", "Write to me\nat me@example.org{home}\n", Detection::Unknown,
     InputFormat::CommaDelimited, false, "not recognised"},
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

// The checks are of the kind that continues after a failure, so one run shows every row that is
// off.
TEST(FormatDetection, EachKindOfDownload) {
  for (const Case& c : cases) {
    // The rows share the same check lines, so without this a failure would not tell which sample
    // it came from.
    SCOPED_TRACE(c.what);
    DetectedFormat detected = detect(c.text);
    EXPECT_EQ(detected.result, c.result);
    // For an unrecognised text the row's format and flag are mere fillers, and comparing them
    // would tie the detector to values that mean nothing.
    if (c.result == Detection::Readable) {
      EXPECT_EQ(detected.format, c.format);
      EXPECT_EQ(detected.blankLineSeparated, c.blankLines);
    }
    // Stands outside the condition so that "not recognised" is checked too.
    EXPECT_EQ(message(detected), c.message);
  }
}

// A window filled by one field that runs past its end.
TEST(FormatDetection, AWindowThatIsOneLongAbstract) {
  // Longer than the window on its own, so whatever tag is put before it, the window fills up
  // before the field's line ends.
  const std::string abstract(detectionWindow + 1000, 'x');
  // These texts are joined at run time, so the struct owns them as strings; a plain pointer, as in
  // the table above, would be left dangling.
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
  // Where the tag stands directly before the abstract, the window holds a single line, and that
  // one tag must be enough to settle the format. The two-line samples add a line before it.
  for (const Long& l : longOnes) {
    // Sixteen characters show the tags, as in "PMID- 1", a line end and "AB  - xx", and keep the
    // whole abstract out of the failure message.
    SCOPED_TRACE(l.text.substr(0, 16));
    // The full text is passed, about a thousand characters more than the window; keeping to the
    // window is left to the detector.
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
  // An assertion that ends the test, because walking a missing folder would throw. Missing
  // downloads thus count as a failure and not as a skipped test.
  ASSERT_TRUE(std::filesystem::is_directory(root)) << root << ": no real downloads beside the checkout";
  // One expectation holds for all files of a folder. It follows what the files contain, not the
  // folder's name: those under eric are expected to be MEDLINE-style and those under psyclit to be
  // Ovid's.
  struct Folder {
    const char* name;
    Detection result;
    // Only the beginning of the message, so that words after it do not matter.
    const char* message;
  } folders[] = {
      {"medline", Detection::Readable, "MEDLINE"},
      {"eric", Detection::Readable, "MEDLINE"},
      {"psyclit", Detection::Readable, "Ovid"},
      {"silverplatter", Detection::Readable, "PsycLit"},
      {"comma", Detection::Readable, "table"},
      {"bibtex", Detection::Readable, "BibTeX"},
  };
  int files = 0;
  for (const Folder& folder : folders) {
    // Each entry is tried, but subfolders are not entered. A file of another format put into one
    // of these folders makes the test fail.
    for (const auto& entry : std::filesystem::directory_iterator(root / folder.name)) {
      SCOPED_TRACE(entry.path().string());
      // Binary mode keeps CR LF pairs and a Ctrl+Z as they are in the file, on platforms that
      // would otherwise translate them.
      std::ifstream file(entry.path(), std::ios::binary);
      std::string text(detectionWindow, '\0');
      file.read(text.data(), static_cast<std::streamsize>(text.size()));
      // A file shorter than the window ends the read early, and the count tells how much arrived.
      // A file of 300 bytes leaves a text of 300; without the cut, the detector would also be
      // given the zero bytes that filled the rest.
      text.resize(static_cast<size_t>(file.gcount()));
      DetectedFormat detected = detect(text);
      EXPECT_EQ(detected.result, folder.result);
      // A table is named with the database whose columns it has, if any.
      EXPECT_EQ(message(detected).substr(0, std::strlen(folder.message)), folder.message);
      ++files;
    }
  }
  // Folders that exist but are empty would pass the loop without a single check; at least 21 files
  // must have been seen.
  EXPECT_GT(files, 20);
}

// The longer answer beside message(): for the same Scopus header row that one gives "table" and
// this one "table (Scopus)". The database has to be found during detection, since the naming call
// gets the result and not the text.
std::string named(const std::string& text) {
  char name[160];
  nameDetected(detect(text), name, sizeof name);
  return name;
}

// The database that wrote a download, where its lines tell.
TEST(FormatDetection, TheDatabaseNamed) {
  // The name is compared in full. Rows come with and without a trace of the database: a DB line
  // with "psyh" and a DP line with "EBSCOhost" give "RIS (psyh via EBSCOhost)", while the same
  // kind of reference without either stays "RIS".
  struct Named {
    const char* text;
    const char* name;
  } names[] = {
      {"TY  - JOUR\nTI  - T\nDB  - Scopus\nER  - \n", "RIS (Scopus)"},
      {"TY  - JOUR\nT1  - T\nDP  - EBSCOhost\nDB  - psyh\nER  - \n", "RIS (psyh via EBSCOhost)"},
      {"TY  - JOUR\nTI  - T\nUR  - https://www.scopus.com/inward/record.uri?eid=1\nER  - \n", "RIS (Scopus)"},
      {"TY  - JOUR\nTI  - T\nN1  - Times Cited in Web of Science Core Collection:  0\nER  - \n",
       "RIS (Web of Science)"},
      {"TY  - JOUR\nTI  - T\nUR  - https://lens.org/199-705\nER  - \n", "RIS (Lens)"},
      {"1.\nTY  - JOUR\nT1  - T\nER  -\n\nLink to the Ovid Full Text or citation: http://x\n", "RIS (Ovid)"},
      {"TY  - JOUR\nTI  - T\nER  - \n", "RIS"},
      {"Database: Embase <1974 to 2020 March 06>\nSearch Strategy:\n1     exp restoration/ (12)\n\n1.\n"
       "TY  - JOUR\nT1  - T\nC5  - 123\nER  -\n", "RIS (Embase via Ovid)"},
      {"<1. >\nVN  - Ovid Technologies\nDB  - Embase\nTI  - T\n", "Ovid (Embase)"},
      {"FN Clarivate Analytics Web of Science\nVR 1.0\nPT J\nTI T\nER\nEF\n", "Web of Science"},
      {"PMID- 1\nTI  - T\n", "MEDLINE"},
      {"\"Authors\",\"Title\",\"Source title\",\"EID\"\n\"A B.\",\"T\",\"J\",\"2-s\"\n", "table (Scopus)"},
      {"PMID,Title,Authors,Citation\n1,T,Lim SM,\"J. 2020;1:2.\"\n", "table (PubMed)"},
      {"PT\tAU\tTI\tUT\t\nJ\tSmith, J\tT\tWOS:1\t\n", "table (Web of Science)"},
      {"Lens ID,Title,Author/s\n000-111,T,Smith J\n", "table (Lens)"},
      {"Title,Author Names,Emtree Medical Index Terms\nT,\"Liu J., Li Y.\",pain\n", "table (Embase)"},
      {"title,author\nT,\"Smith, J\"\n", "table"},
  };
  // The format is checked only through the name, which begins with it. The sample is printed on
  // failure because the rows have no title.
  for (const Named& n : names) EXPECT_EQ(named(n.text), n.name) << n.text;
}

// Every real download of today's formats, with the database it came from.
TEST(FormatDetection, RealDownloadsOfTodaysFormats) {
  std::filesystem::path root = NUVORO_REALDATA_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(root)) << root << ": no real downloads beside the checkout";
  // Listed file by file, since files of one folder can come from different databases. A download
  // added to the folders is not tested here until it gets a row.
  struct File {
    const char* path;
    const char* name;
  } files[] = {
      {"ris/asysd_wos_test.ris", "RIS (Web of Science)"},
      {"ris/reflib_blue-light.ris", "RIS (NLM)"},
      {"ris/revtools_restoration_scopus.ris", "RIS (Scopus)"},
      {"ris/synthesisr_ASP_ris_example.ris", "RIS (Academic Search Premier via EBSCOhost)"},
      {"ris/synthesisr_Ovid_ris_example.ris", "RIS (Ovid)"},
      {"ris/synthesisr_Scopus_ris_example.ris", "RIS (Scopus)"},
      {"ris/multi_database/citesource_20221207_gambling-harms_crimjust_41.ris", "RIS (i3h via EBSCOhost)"},
      {"ris/multi_database/citesource_20221207_gambling-harms_lens_49.ris", "RIS (Lens)"},
      {"ris/multi_database/citesource_20221207_gambling-harms_psycinfo_124.ris", "RIS (psyh via EBSCOhost)"},
      // PubMed's RIS names no database.
      {"ris/multi_database/citesource_20221207_gambling-harms_pubmed_176.ris", "RIS"},
      {"ris/multi_database/citesource_20221207_gambling-harms_scopus_255.ris", "RIS (Scopus)"},
      {"wos/metaknowledge_savedrecs.txt", "Web of Science"},
      {"wos/revtools_restoration_WoS.ciw", "Web of Science"},
      {"psyclit/zotero_OVIDTagged_case5.txt", "Ovid (PsycINFO)"},
      {"psyclit/zotero_OVIDTagged_case6.txt", "Ovid (PsycINFO)"},
      {"comma/bibliometrix_scopus_sample.csv", "table (Scopus)"},
      {"comma/colrev_pubmed-chatbot.csv", "table (PubMed)"},
      {"comma/p1mortho_pubmed_result_58.csv", "table (PubMed summary)"},
      {"comma/synthesisr_eviatlas.csv", "table"},
      {"comma/synthesisr_eviatlas.tsv", "table"},
      {"bibtex/synthesisr_Scopus_bib_example.bib", "BibTeX"},
  };
  for (const File& f : files) {
    SCOPED_TRACE(f.path);
    std::ifstream file(root / f.path, std::ios::binary);
    // The paths are written by hand, so a file may be missing. Without this stop it would be read
    // as an empty text and look like a detection failure; with it, the rows after the missing file
    // are not tried.
    ASSERT_TRUE(file.good());
    // Made anew for each file at full window size, because the cut below shortens it to what was
    // read.
    std::string text(detectionWindow, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    EXPECT_EQ(detect(text).result, Detection::Readable);
    // The whole name must match, unlike the folder test, which compares only the beginning.
    EXPECT_EQ(named(text), f.name);
  }
}
}  // namespace
