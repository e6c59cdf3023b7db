// The readers of today's downloads, each dialect rule on a small fixture:
// the item each record makes, the records counted and skipped, and the
// database each names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/conversion.h"
#include "formats/format_table.h"
#include "formats/item_rules.h"
#include "platform/text_stream.h"
#include "tests/support/engine_fixture.h"

namespace {
// Each reference delivered, as "FIELD=value" lines of its item.
std::vector<std::string> delivered;
// Set by readAs before each read; capture needs it to build the item but is handed only the
// conversion and a flag.
const ItemRules* deliveredRules = nullptr;

// Indexed by the value of ItemField, so the names have to stand in the order of that enumeration.
const char* const fieldNames[] = {
    "AU", "SAU", "ED", "SED", "TI", "BT", "JO", "ABBR", "YR", "VL", "IS", "SP", "EP", "DOI", "PMID", "PMC",
    "ACC", "ISSN", "ISBN", "LA", "PT", "AB", "MESH", "KW", "AD", "PB", "PL", "EDN", "DATE", "ART", "DB", "URL",
    "NOTE", "KEY", "OTI", "INV", "SINV", "ORCID", "GR", "RN", "COI", "CI", "EDATE", "SO", "FILE",
    "POS", "DROP"};
// Stops the build when a field is added or removed without its name here. It compares numbers
// only; the order has to be kept by hand.
static_assert(sizeof fieldNames / sizeof *fieldNames == itemFieldCount);

// Turns each record into one string, a line for each value, and clears the record so that its
// values do not run into the next. The lines follow the order of the fields, not that of the
// input, which is why the cases can expect AU before TI whatever the download had first. The loop
// ends before DroppedField, so values sorted there are not shown.
bool capture(Conversion& conversion, bool) {
  buildItem(conversion.item, conversion.record, *deliveredRules);
  std::string item;
  for (int f = 0; f < DroppedField; ++f)
    for (size_t i = 0; i < valueCount(conversion.item, static_cast<ItemField>(f)); ++i) {
      // The view is a pointer with a length, so the string is built from both and does not rely on
      // a closing zero.
      TextView text = valueText(conversion.item, itemValue(conversion.item, static_cast<ItemField>(f), i));
      item += std::string(fieldNames[f]) + "=" + std::string(text.text, text.length) + "\n";
    }
  delivered.push_back(item);
  fullRecordClear(conversion.record);
  return true;
}

// The skipped records are among the records: 2 read and 1 skipped means 1 delivered.
struct Read {
  int records;
  int skipped;
};

// Puts the text into a temporary file and runs the format's reader on it with capture as the
// receiver. The list is emptied and the rules are set before read(), because capture uses both
// while the reader runs.
Read readAs(InputFormat format, const std::string& text) {
  std::string path = temporaryPath("download.ris");
  writeFile(path, text);
  openStream(inputStream, path.c_str(), OpenMode::ReadExisting);
  delivered.clear();
  deliveredRules = inputFormatInfo(format).rules;
  Conversion conversion{};
  conversionStart(conversion, true);
  conversion.deliver = capture;
  // A record whose source names no database gets this name as its database, as the EndNote case
  // expects with "DB=download.ris".
  conversion.sourceName = "download.ris";
  inputFormatInfo(format).read(conversion);
  conversionRelease(conversion);
  inputStream.close();
  std::remove(path.c_str());
  // The counts are read after conversionRelease, which therefore has to leave them as they are.
  return {conversion.records, conversion.skipped};
}

struct Case {
  const char* what;
  InputFormat format;
  const char* text;
  // An entry may hold several lines. They must then follow each other directly in one item, so the
  // entry also shows that no other value stands between them.
  std::vector<std::string> items;  // lines each item must hold
  std::vector<std::string> absent;  // lines no item may hold
};

// The same tag can mean different things: UI is an accession number in Ovid's Embase and the PMID
// in its MEDLINE. A database named above the first Ovid RIS record holds for the records below it.
// Pages 123-30 end at 130, and "Vol.43(5), Sep 2015, pp. 623-634" gives volume, issue, year and
// pages. In the Web of Science text the literal is split after the byte-order mark because the F
// of FN is a hexadecimal digit and would be read as part of the escape before it.
const Case cases[] = {
    {"Scopus after a byte-order mark: journal in T2, C7 an article number, N1 notes no field", InputFormat::Ris,
     "\xEF\xBB\xBFTY  - JOUR\nTI  - A title\nT2  - Journal of Tests\nVL  - 13\nIS  - 1\nC7  - e0123\nPY  - 2019\n"
     "DO  - 10.1/abc\nAU  - Zahid, S.\nN1  - Correspondence Address: Zahid, S.\nUR  - "
     "https://www.scopus.com/inward/record.uri?eid=2\nDB  - Scopus\nER  - \n",
     {"TI=A title\nJO=Journal of Tests\nYR=2019\nVL=13\nIS=1\nDOI=10.1/abc\n", "ART=e0123\nDB=Scopus\n"},
     {"Correspondence"}},
    {"EBSCOhost: T1, JO and JF, Y1 with slashes, M3, DP and DB", InputFormat::Ris,
     "TY  - JOUR\r\nAU  - Rodr\xC3\xADguez-Pastor, Ruth\r\nT1  - Living on the edge\r\nJO  - Agriculture\r\n"
     "JF  - Agriculture\r\nY1  - 2016/09//\r\nM3  - Article\r\nDP  - EBSCOhost\r\nDB  - Academic Search Premier\r\n"
     "ER  - \r\n",
     {"AU=Rodr\xC3\xADguez-Pastor, Ruth\nTI=Living on the edge\nJO=Agriculture\nJO=Agriculture\nYR=2016\n",
      "PT=Article\n", "DATE=2016-09\nDB=Academic Search Premier via EBSCOhost\n"},
     {}},
    {"Ovid RIS: counters, links and the search strategy between records, C5, a DOI link, ER without its blank",
     InputFormat::Ris,
     "Database: CAB Abstracts <1973 to 2020 Week 10>\nSearch Strategy:\n1. restoration.mp. (123)\n\n1.\nTY  - JOUR\nID  - 20203152553\n"
     "DO  - http://dx.doi.org/10.4236/ojf.2020.101008\nT1  - First.\nA1  - Holmstrom, E.\nC5  - 31234567\n"
     "Link to the Ovid Full Text or citation: http://ovidsp.ovid.com/y\nER  -\n\n"
     "Link to the Ovid Full Text or citation: http://ovidsp.ovid.com/x\n\n2.\nTY  - JOUR\nT1  - Second.\nER  -\n",
     {"DOI=10.4236/ojf.2020.101008\n", "PMID=31234567\n", "DB=CAB Abstracts via Ovid\n"},
     {"restoration.mp", "Link to"}},
    {"Embase: the journal only in JF and JO", InputFormat::Ris,
     "TY  - JOUR\nT1  - T\nJF  - Embase Journal\nJO  - Emb J\nC5  - 123\nDB  - Embase\nER  - \n",
     {"JO=Embase Journal\n", "DB=Embase\n"}, {}},
    {"Web of Science RIS: continuation lines, its citation note", InputFormat::Ris,
     "TY  - JOUR\nAU  - Larsen, LJ\nTI  - Microangiography of the\n   humeral condyle\nT2  - VET COMP ORTHOP\n"
     "N1  - Times Cited in Web of Science Core Collection:  0\nER  - \n",
     {"TI=Microangiography of the humeral condyle\n", "DB=Web of Science\n"}, {}},
    {"EndNote and PubMed: DA dates, empty tags, several keywords a line, editors, no database", InputFormat::Ris,
     "TY  - CHAP\nAU  - Smith, John\nA2  - Editor, Ed\nED  - Other, Ed\nTI  - A chapter\nT2  - The Book\n"
     "DA  - 2019/05/03/\nPY  - 2019\nVL  -\nKW  - alpha; beta\nKW  - gamma\nSP  - 123-30\nER  - \n",
     {"AU=Smith, John\nED=Editor, Ed\nED=Other, Ed\nTI=A chapter\nBT=The Book\n", "DATE=2019-05-03\n",
      "SP=123\nEP=130\n", "KW=alpha\nKW=beta\nKW=gamma\n", "DB=download.ris\n"},
     {"VL="}},
    {"a TY without the ER before it starts the next record", InputFormat::Ris,
     "TY  - JOUR\nTI  - One\nTY  - JOUR\nTI  - Two\nER  - \n", {"TI=One\n", "TI=Two\n"}, {}},
    {"Ovid tagged, one blank before each line, blank lines inside a field", InputFormat::Ovid,
     " <7. >\n VN  - Ovid Technologies\n DB  - PsycINFO\n AN  - Peer Reviewed Journal: 2015-33942-012.\n"
     " TI  - A comparison\n YR  - 2015\n AU  - Kobori, Osamu\n AU  - Iyo, Masaomi\n IN  - Kobori, Osamu: Chiba\n"
     " \n       Iyo, Masaomi: Chiba\n SO  - Behavioural Psychotherapy. Vol.43(5), Sep 2015, pp. 623-634. \n"
     " DO  - http://dx.doi.org/10.1017/S1352465814000277\n ID  - reassurance, depression\n MH  - *Anxiety\n",
     {"AU=Kobori, Osamu\nAU=Iyo, Masaomi\nTI=A comparison\nJO=Behavioural Psychotherapy\nYR=2015\nVL=43\n"
      "IS=5\nSP=623\nEP=634\nDOI=10.1017/S1352465814000277\nACC=2015-33942-012\n",
      "AD=Kobori, Osamu: Chiba Iyo, Masaomi: Chiba\n", "MESH=*Anxiety\nKW=reassurance\nKW=depression\n",
      "DB=PsycINFO\n"},
     {}},
    {"Ovid tagged, one blank before the dash, a page text without a number", InputFormat::Ovid,
     "<53. >\nVN - Ovid Technologies\nDB - PsycINFO\nTI - Academic procrastination\nAU - Sudler, Eric L\nDP - Sep 2014\n"
     "JN - Dissertation Abstracts\nVO - 75\nIP - 2-A(E)\nPG - No Pagination Specified\n\n<1. >\nTI - Second\n",
     {"AU=Sudler, Eric L\nTI=Academic procrastination\nJO=Dissertation Abstracts\n", "VL=75\nIS=2-A(E)\n",
      "DATE=2014-09\n", "TI=Second\n"},
     {"SP="}},
    {"Ovid Embase: roles and affiliation marks are no names, initials are", InputFormat::Ovid,
     "<1>\nVN  - Ovid Technologies\nDB  - Embase\nUI  - 612345678\nAU  - Smith, John [Inventor]\n"
     "AU  - Zhang, Weijia, 1,2,+\nAU  - World Health Organization\nTI  - T\n"
     "SO  - Journal of X. 12(3):45-67, 2015 Mar.\n<2>\nDB  - Embase\nAU  - Ahmed M.\nAU  - Li J.A.\nTI  - U\n"
     "SO  - Journal of Y. 8(2) (pp 101-112), 2016.\n",
     {"AU=Smith, John\nAU=Zhang, Weijia\nAU=World Health Organization\n", "JO=Journal of X\n",
      "VL=12\nIS=3\nSP=45\nEP=67\n", "ACC=612345678\n", "DB=Embase\n", "AU=Ahmed, M.\nAU=Li, J.A.\n",
      "JO=Journal of Y\nVL=8\nIS=2\nSP=101\nEP=112\n"},
     {"[Inventor]", "1,2", "PMID="}},
    {"MEDLINE via Ovid: UI is the PMID", InputFormat::Ovid,
     "<1>\nVN  - Ovid Technologies\nDB  - Ovid MEDLINE(R)\nUI  - 24892981\nTI  - T\nAU  - Smith JA\n",
     {"AU=Smith, JA\n", "PMID=24892981\n", "DB=Ovid MEDLINE(R)\n"}, {"ACC="}},
    {"Ovid's display with labels", InputFormat::Ovid,
     "<1>\nAccession Number\n  12345\nAuthors\n  Smith J.\n  Jones AB\nTitle\n  A labelled title.\nDatabase\n"
     "  Embase\n",
     {"AU=Smith, J.\nAU=Jones, AB\nTI=A labelled title.\nACC=12345\n", "DB=Embase\n"}, {}},
    {"Web of Science: AF over AU, a name a line, CR in no field", InputFormat::WebOfScience,
     "\xEF\xBB\xBF" "FN Clarivate Analytics Web of Science\nVR 1.0\nPT J\nAU Alvarez, I\n   del Arco, I\n"
     "AF Alvarez, Ines\n   del Arco, Ines\nTI Do magnetic adsorbents impact on\n   zooplankton?\nSO SCI TOTAL ENVIRON\n"
     "J9 SCI TOTAL ENVIRON\nDE Magnetic particles; Toxicity\nID ROTIFER; FRESH-WATER\nC1 [Alvarez] Univ Granada.\n"
     "   Univ Malaga.\nCR Abraham M., 1909, RC CIRC MAT PALERMO, V28, P1\n   ALLEN PJ, 1966, AM J PHYS\n"
     "SN 0048-9697\nEI 1879-1026\nPD MAR 15\nPY 2019\nVL 656\nIS 2\nBP 598\nEP 607\nAR 134\nDI 10.1016/j.x\nPM 30529840\n"
     "DT Article\nUT WOS:000456\nER\n\nPT J\nAU BREVIK, I\nTI SECOND\nER\n\nEF\n",
     {"AU=Alvarez, Ines\nAU=del Arco, Ines\nTI=Do magnetic adsorbents impact on zooplankton?\nJO=SCI TOTAL ENVIRON\n"
      "ABBR=SCI TOTAL ENVIRON\nYR=2019\nVL=656\nIS=2\nSP=598\nEP=607\nDOI=10.1016/j.x\nPMID=30529840\n"
      "ACC=WOS:000456\nISSN=0048-9697\nISSN=1879-1026\n",
      "KW=Magnetic particles\nKW=Toxicity\nKW=ROTIFER\nKW=FRESH-WATER\nAD=[Alvarez] Univ Granada.\nAD=Univ Malaga.\n",
      "DATE=2019-03-15\nART=134\nDB=Web of Science\n", "AU=BREVIK, I\nTI=SECOND\n"},
     {"Abraham", "ALLEN"}},
};

TEST(TodayReaders, EachDialectRule) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read read = readAs(c.format, c.text);
    std::string all;
    // The "--" line after each item keeps an expectation of several lines from matching across the
    // end of one record and the start of the next.
    for (const std::string& item : delivered) all += item + "--\n";
    for (const std::string& line : c.items) EXPECT_NE(all.find(line), std::string::npos) << line << "\nin\n" << all;
    // The search runs over all items together, so an absent text may not appear in any record of
    // the case.
    for (const std::string& line : c.absent) EXPECT_EQ(all.find(line), std::string::npos) << line << "\nin\n" << all;
    // With nothing skipped, each record counted must also have been delivered.
    EXPECT_EQ(read.records, static_cast<int>(delivered.size()));
    EXPECT_EQ(read.skipped, 0);
  }
}

// Records with no title and no identifier are counted and skipped; the
// lines around the records are no records.
TEST(TodayReaders, RecordsCountedAndSkipped) {
  // In each text the record with only an author is skipped, while one with a title, or with just
  // an identifier such as a DOI or a UT number, is kept. The second ER in a row in the RIS text
  // closes nothing and adds no record, so the count stays at 2.
  struct Count {
    InputFormat format;
    const char* text;
    int records, skipped;
  } counts[] = {
      {InputFormat::Ris, "TY  - JOUR\nAU  - Nobody, A\nER  - \n\nTY  - JOUR\nDO  - 10.1/x\nER  - \nER  - \n", 2, 1},
      {InputFormat::Ovid, "<1. >\nAU  - Nobody, A\n<2. >\nTI  - T\n", 2, 1},
      {InputFormat::WebOfScience, "FN x\nVR 1.0\nPT J\nAU A\nER\nPT J\nUT WOS:1\nER\nEF\n", 2, 1},
  };
  for (const Count& c : counts) {
    SCOPED_TRACE(c.text);
    Read read = readAs(c.format, c.text);
    EXPECT_EQ(read.records, c.records);
    EXPECT_EQ(read.skipped, c.skipped);
    // A skipped record must not reach capture at all: of 2 records with 1 skipped, one item is
    // delivered.
    EXPECT_EQ(delivered.size(), static_cast<size_t>(c.records - c.skipped));
  }
}
}  // namespace
