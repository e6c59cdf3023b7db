// The EndNote XML and PubMed XML readers through the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/format_table.h"
#include "formats/item_rules.h"
#include "formats/readers.h"
#include "formats/xml_input.h"
#include "platform/text_stream.h"
#include "tests/support/engine_fixture.h"

namespace {
// Fixture for whole conversions: run() chooses the formats, converts the text and returns the
// output. The number of records and the read status are left in count and result, which the next
// run() sets anew, so a test has to look at them before it converts again.
class XmlReader : public EngineTest {
 protected:
  std::string run(InputFormat input, OutputFormat output, const std::string& text) {
    use(input, output);
    request.appending = true;  // no table header
    return convert(text);
  }
};

// The text goes in as it is, without escaping, so a caller writes markup characters as entities,
// as in "Light &amp; sleep". This also lets character references such as &#xD; through to the
// reader.
std::string styled(const std::string& text) {
  return "<style face=\"normal\" font=\"default\" size=\"100%\">" + text + "</style>";
}

// A record as EndNote exports it: the values in <style> wrappers, several
// in one element split by &#xD;, an entity, a character reference, CDATA.
const std::string endnoteRecord =
    "<record><database name=\"Lib.enl\" path=\"C:\\Lib.enl\">Lib.enl</database>"
    "<ref-type name=\"Journal Article\">17</ref-type><contributors><authors><author>" +
    styled("Moreau, Ana&#xEF;s") + "</author><author>" + styled("World Health Organization,") +
    "</author></authors></contributors><auth-address>" + styled("Lyon, France.&#xD;Paris, France.") +
    "</auth-address><titles><title>" + styled("Light &amp; sleep: ") + styled("a ") +
    "<![CDATA[<trial>]]></title><secondary-title>" + styled("J Sleep Res") +
    "</secondary-title></titles><pages>" + styled("112\xE2\x80\x90" "19") + "</pages><volume>" + styled("30") +
    "</volume><number>" + styled("2") + "</number><keywords><keyword>" + styled("Sleep&#xD;Light") +
    "</keyword></keywords><dates><year>" + styled("2021") + "</year></dates><isbn>" +
    styled("0962-1105 (Print)&#xD;978-0-19-852663-6") + "</isbn><electronic-resource-num>" +
    styled("https://doi.org/10.1111/jsr.13000") + "</electronic-resource-num><abstract>" +
    styled("One.&#xD;Two.") + "</abstract><caption>" + styled("Duplicate") + "</caption></record>";

std::string endnoteFile(const std::string& records) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><xml><records>" + records + "</records></xml>";
}

TEST_F(XmlReader, EndnoteValuesComeOutOfTheirWrappersAndApartAtEachCr) {
  // The same record twice shows whether anything of the first one leaks into the second.
  std::string out = run(InputFormat::EndnoteXml, OutputFormat::Ris, endnoteFile(endnoteRecord + endnoteRecord));
  EXPECT_EQ(count, 2);
  // The 8 covers the "ER  - " tag and its CR LF, so the blank line between records is left out of
  // the first one.
  std::string first = out.substr(0, out.find("ER  - ") + 8);
  // The title is joined from two styled pieces and the CDATA section. A CR parts keywords,
  // addresses and numbers into lines of their own, but becomes a blank in the abstract. The page
  // range has a Unicode hyphen and a shortened end: 112 and 19 give 112 and 119. The comma that
  // ends the organization's name, the resolver in front of the DOI and the "(Print)" after the
  // ISSN are dropped.
  EXPECT_EQ(first,
            "TY  - JOUR\r\nAU  - Moreau, Ana\xC3\xAFs\r\nAU  - World Health Organization\r\n"
            "TI  - Light & sleep: a <trial>\r\nT2  - J Sleep Res\r\nPY  - 2021\r\nVL  - 30\r\nIS  - 2\r\n"
            "SP  - 112\r\nEP  - 119\r\nAB  - One. Two.\r\nKW  - Sleep\r\nKW  - Light\r\n"
            "DO  - 10.1111/jsr.13000\r\nDB  - Lib.enl\r\nSN  - 0962-1105\r\nSN  - 978-0-19-852663-6\r\n"
            "M3  - Journal Article\r\nAD  - Lyon, France.\r\nAD  - Paris, France.\r\nER  - \r\n");
  EXPECT_EQ(out, first + "\r\n" + first + "\r\n");
  // The user's own label is nothing the item reads.
  EXPECT_EQ(out.find("Duplicate"), std::string::npos);
}

// The specified outputs get the item in the ten fields.
TEST_F(XmlReader, EndnoteToTheTenFields) {
  std::string out = run(InputFormat::EndnoteXml, OutputFormat::CommaDelimited, endnoteFile(endnoteRecord));
  // A personal name is cut to family name and initial, while the organization stays whole. Volume
  // and number share one field as "30(2)", and the pages come with the end written out in full.
  EXPECT_EQ(out,
            "\"Moreau A; World Health Organization\",\"Light & sleep: a <trial>\",\"J Sleep Res\",\"2021\","
            "\"30(2)\",\"\",\"112-119\",\"\",\"\",\"Sleep; Light\"\r\n");
}

// A download cut short inside a record: the finished one and the elements
// of the cut one that closed are both delivered, and the run says that the
// input was not read to its end.
TEST_F(XmlReader, ACutDownloadKeepsWhatItHolds) {
  std::string cut = endnoteFile(endnoteRecord);
  // The file is cut before its closing tags, and a second record is added that breaks off inside
  // the name of an opening tag. Its title element is already closed, so that value has to survive.
  cut = cut.substr(0, cut.find("</records>")) + "<record><titles><title>Half</title><secondary-ti";
  std::string out = run(InputFormat::EndnoteXml, OutputFormat::Ris, cut);
  EXPECT_EQ(count, 2);
  EXPECT_NE(out.find("TI  - Half\r\n"), std::string::npos) << out;
  EXPECT_TRUE(result.readFailed);
  // Calling rfind with position 0 asks whether the message starts with this text. The rest of the
  // message is left open, so the test does not depend on its wording.
  EXPECT_EQ(std::string(result.readError).rfind("not well-formed XML at line 1: ", 0), 0u) << result.readError;
  // A complete file straight after the cut one shows that the failure does not carry over into the
  // next run.
  run(InputFormat::EndnoteXml, OutputFormat::Ris, endnoteFile(endnoteRecord));
  EXPECT_FALSE(result.readFailed) << result.readError;
}

// The same paper as PubMed XML and as its MEDLINE download: the same item
// (the download's source line, which the XML has not, left out).
TEST_F(XmlReader, PubmedXmlMakesTheItemOfTheMedlineDownload) {
  // Several elements share a name but not a meaning, so the reader has to go by where they stand.
  // The year is the 2001 of PubDate and not the 2002 of DateCompleted, the pages are the full
  // 244-55 although a StartPage stands beside them, and the DOI inside the ReferenceList belongs
  // to a cited paper.
  std::string xml =
      "<?xml version=\"1.0\" ?>\n<!DOCTYPE PubmedArticleSet PUBLIC \"-//NLM//DTD PubMedArticle//EN\" \"x.dtd\">\n"
      "<PubmedArticleSet><PubmedArticle><MedlineCitation Status=\"MEDLINE\"><PMID Version=\"1\">11748933</PMID>"
      "<DateCompleted><Year>2002</Year></DateCompleted><Article><Journal><ISSN IssnType=\"Print\">0011-2240</ISSN>"
      "<JournalIssue><Volume>42</Volume><Issue>4</Issue><PubDate><Year>2001</Year><Month>Jun</Month></PubDate>"
      "</JournalIssue><Title>Cryobiology</Title><ISOAbbreviation>Cryobiology</ISOAbbreviation></Journal>"
      "<ArticleTitle>Is <i>cryopreservation</i> homogeneous?</ArticleTitle><Pagination><StartPage>244</StartPage>"
      "<MedlinePgn>244-55</MedlinePgn></Pagination><ELocationID EIdType=\"doi\">10.1006/cryo.2001.2328"
      "</ELocationID><Abstract><AbstractText Label=\"AIMS\">To see.</AbstractText><AbstractText Label=\"RESULTS\">"
      "It is &lt;not&gt;.</AbstractText></Abstract><AuthorList><Author><LastName>Taddei</LastName>"
      "<ForeName>A R</ForeName><Initials>AR</Initials><AffiliationInfo><Affiliation>Viterbo, Italy."
      "</Affiliation></AffiliationInfo></Author><Author><CollectiveName>Cryo Group</CollectiveName></Author>"
      "</AuthorList><Language>eng</Language><PublicationTypeList><PublicationType>Journal Article"
      "</PublicationType></PublicationTypeList></Article><MedlineJournalInfo><Country>United States</Country>"
      "<MedlineTA>Cryobiology</MedlineTA></MedlineJournalInfo><MeshHeadingList><MeshHeading>"
      "<DescriptorName MajorTopicYN=\"N\">Cryopreservation</DescriptorName><QualifierName MajorTopicYN=\"Y\">"
      "methods</QualifierName></MeshHeading><MeshHeading><DescriptorName MajorTopicYN=\"Y\">Sperm Motility"
      "</DescriptorName></MeshHeading></MeshHeadingList><KeywordList><Keyword>freezing</Keyword></KeywordList>"
      "</MedlineCitation><PubmedData><ArticleIdList><ArticleId IdType=\"pubmed\">11748933</ArticleId>"
      "<ArticleId IdType=\"doi\">10.1006/cryo.2001.2328</ArticleId><ArticleId IdType=\"pmc\">PMC99</ArticleId>"
      "</ArticleIdList><ReferenceList><Reference><Citation>Other.</Citation><ArticleIdList>"
      "<ArticleId IdType=\"doi\">10.9/cited</ArticleId></ArticleIdList></Reference></ReferenceList>"
      "</PubmedData></PubmedArticle></PubmedArticleSet>\n";
  // Here the structure of the XML is written out as text: an abstract label becomes "AIMS: ", a
  // qualifier follows its heading after a slash, and MajorTopicYN="Y" is the star before the
  // topic. The <i> tags in the title leave no trace.
  std::string medline =
      "PMID- 11748933\nIS  - 0011-2240 (Print)\nVI  - 42\nIP  - 4\nDP  - 2001 Jun\n"
      "TI  - Is cryopreservation homogeneous?\nPG  - 244-55\nLID - 10.1006/cryo.2001.2328 [doi]\n"
      "AB  - AIMS: To see. RESULTS: It is <not>.\nFAU - Taddei, A R\nAU  - Taddei AR\nAD  - Viterbo, Italy.\n"
      "CN  - Cryo Group\nLA  - eng\nPT  - Journal Article\nPL  - United States\nTA  - Cryobiology\n"
      "JT  - Cryobiology\nMH  - Cryopreservation/*methods\nMH  - *Sperm Motility\nOT  - freezing\n"
      "PMC - PMC99\nAID - 10.1006/cryo.2001.2328 [doi]\n";
  // Whole outputs are compared, so a field that one reader fills and the other does not shows up
  // in any format that writes it.
  for (OutputFormat output : {OutputFormat::Ris, OutputFormat::Bibtex, OutputFormat::Table}) {
    std::string fromXml = run(InputFormat::PubmedXml, output, xml);
    // Checked before the comparison, because the MEDLINE run inside it sets count again.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(fromXml, run(InputFormat::Medline, output, medline)) << static_cast<int>(output);
    EXPECT_EQ(fromXml.find("10.9/cited"), std::string::npos) << fromXml;
  }
}

// Whatever the file's encoding, the name comes out once decoded: the text
// the stream has already made UTF-8 is not decoded again for its declaration.
TEST_F(XmlReader, TheDeclaredEncodingIsDecodedOnce) {
  // Puts the bytes of the name in unchanged, so each caller passes them in the encoding that its
  // file declares.
  auto article = [](const std::string& name) {
    return "<PubmedArticleSet><PubmedArticle><MedlineCitation><PMID>1</PMID><Article><ArticleTitle>Sleep"
           "</ArticleTitle><AuthorList><Author><LastName>" + name + "</LastName></Author></AuthorList>"
           "</Article></MedlineCitation></PubmedArticle></PubmedArticleSet>\n";
  };
  // The letter is the single byte FC here and the pair C3 BC in the UTF-8 file. If text that is
  // already UTF-8 were decoded once more as Latin-1, C3 and BC would become two characters and the
  // name would no longer match.
  std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + article("M\xFCller");
  std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + article("M\xC3\xBCller");
  // Each Latin-1 character is the UTF-16 LE unit of its own number.
  std::string wide = "\xFF\xFE";
  // FF FE is the byte order mark for little-endian units, and a zero byte after each character
  // completes its unit: "M" becomes 4D 00 and the accented letter FC 00.
  for (char c : "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + article("M\xFCller")) wide += c, wide += '\0';
  for (const std::string* file : {&latin1, &utf8, &wide}) {
    for (OutputFormat output : {OutputFormat::Ris, OutputFormat::CommaDelimited}) {
      std::string out = run(InputFormat::PubmedXml, output, *file);
      EXPECT_EQ(count, 1) << static_cast<int>(output);
      // Searches for the name alone, since the two outputs lay out the rest of the record
      // differently.
      EXPECT_NE(out.find("M\xC3\xBCller"), std::string::npos) << static_cast<int>(output) << ": " << out;
    }
  }
}

TEST_F(XmlReader, APubmedBookArticleIsAChapterWithItsEditors) {
  // Book and chapter each have a title and an author list. The list inside Book holds the editors
  // and the one beside ArticleTitle the chapter's authors, so mixing up the levels would swap AU
  // with A2 or TI with T2.
  std::string xml =
      "<PubmedArticleSet><PubmedBookArticle><BookDocument><PMID Version=\"1\">20301500</PMID><Book>"
      "<Publisher><PublisherName>Univ Press</PublisherName><PublisherLocation>Seattle (WA)</PublisherLocation>"
      "</Publisher><BookTitle>GeneReviews&#xAE;</BookTitle><PubDate><Year>1993</Year></PubDate>"
      "<AuthorList Type=\"editors\"><Author><LastName>Adam</LastName><ForeName>Margaret P</ForeName>"
      "<Initials>MP</Initials></Author></AuthorList></Book><ArticleTitle>Test Syndrome</ArticleTitle>"
      "<AuthorList Type=\"authors\"><Author><LastName>Smith</LastName><ForeName>Jane</ForeName>"
      "<Initials>J</Initials></Author></AuthorList><Abstract><AbstractText Label=\"SUMMARY\">Short."
      "</AbstractText></Abstract></BookDocument><PubmedBookData><ArticleIdList><ArticleId IdType=\"pubmed\">"
      "20301500</ArticleId></ArticleIdList></PubmedBookData></PubmedBookArticle></PubmedArticleSet>";
  // The year and the publisher come from the Book element. The PMID serves twice, as the accession
  // number and as the end of the link.
  EXPECT_EQ(run(InputFormat::PubmedXml, OutputFormat::Ris, xml),
            "TY  - CHAP\r\nAU  - Smith, Jane\r\nA2  - Adam, Margaret P\r\nTI  - Test Syndrome\r\n"
            "T2  - GeneReviews\xC2\xAE\r\nPY  - 1993\r\nAB  - SUMMARY: Short.\r\nAN  - 20301500\r\n"
            "UR  - https://pubmed.ncbi.nlm.nih.gov/20301500/\r\nPB  - Univ Press\r\nCY  - Seattle (WA)\r\n"
            "ER  - \r\n\r\n");
}
// What no output writes yet: the item's date, database and link, read
// from the items the reader's records make.
std::vector<std::string> itemValues;

// Serves as the conversion's deliver function: it builds the item by the EndNote rules and keeps
// three of its values instead of writing any output.
bool keepItemValues(Conversion& conversion, bool) {
  buildItem(conversion.item, conversion.record, *inputFormatInfo(InputFormat::EndnoteXml).rules);
  // Adds one entry per field whether or not it has text, always in this order, so record i owns
  // the entries 3i, 3i + 1 and 3i + 2. The test relies on that spacing.
  for (ItemField field : {DateField, DatabaseField, UrlField}) {
    TextView value = firstValue(conversion.item, field);
    // A TextView is a pointer and a length, so the text is copied into a string of its own before
    // the record is cleared below.
    itemValues.emplace_back(value.text, value.length);
  }
  // Leaves the record empty, so that the next one does not start with this one's values.
  fullRecordClear(conversion.record);
  return true;
}

// Runs without the engine fixture, so the test does by hand what a conversion needs: it opens the
// input, starts the conversion, sets the deliver function, reads, and then closes and releases.
TEST(EndnoteXmlItem, TheDateAsFarAsKnownTheLibraryAndTheLink) {
  // The year comes from its own element and the date text adds what it can. A month and day give
  // the full date, with the day padded to two digits; a month alone gives year and month; a range
  // of months, a season or an empty text leaves the year by itself.
  struct Case {
    const char* date;
    const char* iso;
  } cases[] = {{"Mar 27", "2021-03-27"}, {"June 5", "2021-06-05"}, {"Apr", "2021-04"},
               {"Nov-Dec", "2021"},      {"Fall", "2021"},        {"", "2021"}};
  std::string records;
  for (const Case& c : cases)
    records += "<record><database name=\"Lib.enl\">Lib.enl</database><dates><year>2021</year><pub-dates><date>" +
               std::string(c.date) + "</date></pub-dates></dates><urls><related-urls><url>https://x.org/1</url>"
               "</related-urls></urls></record>";
  std::string path = temporaryPath("dates.xml");
  writeFile(path, endnoteFile(records));
  // The reader is passed the conversion only and takes its text from the global inputStream, which
  // must therefore be open before the call.
  openStream(inputStream, path.c_str(), OpenMode::ReadExisting);
  Conversion conversion{};
  conversionStart(conversion, true);
  conversion.deliver = keepItemValues;
  // The vector outlives the test, so values from an earlier pass in the same process would shift
  // the indexes below.
  itemValues.clear();
  readEndnoteXml(conversion);
  inputStream.close();
  conversionRelease(conversion);
  // An ASSERT and not an EXPECT: with fewer than 18 values, three for each of the six records, the
  // loop below would read past the end of the vector.
  ASSERT_EQ(itemValues.size(), 3 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(itemValues[3 * i], cases[i].iso) << cases[i].date;
    EXPECT_EQ(itemValues[3 * i + 1], "Lib.enl");
    EXPECT_EQ(itemValues[3 * i + 2], "https://x.org/1");
  }
}
// Texts longer than one sixteen-byte step, with what needs squeezing on
// either side of a step's edge and at the ends.
TEST(SqueezeBlanks, RunsOfBlanksAndLineEndsBecomeOneBlankWhereverTheyStand) {
  // "Sleep and light" is 15 characters long, so in the second case the two blanks are bytes 15 and
  // 16, one on each side of the first edge; in the third they stand just after it. A lone CR
  // inside a word becomes a blank, while \x01 is no blank and stays. Blanks at either end go
  // entirely, so a text of nothing else comes out empty.
  struct Case {
    const char* text;
    const char* squeezed;
  } cases[] = {
      {"Sleep and light in a trial of adults", "Sleep and light in a trial of adults"},
      {"Sleep and light  in a trial of adults", "Sleep and light in a trial of adults"},
      {"Sleep and light i  n a trial of adults", "Sleep and light i n a trial of adults"},
      {"Sleep and light \n\tin a trial of adults", "Sleep and light in a trial of adults"},
      {"Sleep and light in a trial of adults ", "Sleep and light in a trial of adults"},
      {" Sleep and light in a trial of adults", "Sleep and light in a trial of adults"},
      {"Sleep and light in a tri\ral of adults", "Sleep and light in a tri al of adults"},
      {"Sleep and light in\x01 a trial of adults", "Sleep and light in\x01 a trial of adults"},
      {"Sleep and light in a trial of adults\n", "Sleep and light in a trial of adults"},
      {"  \r\n ", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // The squeezing happens in place and returns the new length; cutting the string to it removes
    // the leftover bytes behind the result.
    text.resize(squeezeBlanks(text.data(), text.size()));
    EXPECT_EQ(text, c.squeezed) << c.text;
  }
}
}  // namespace
