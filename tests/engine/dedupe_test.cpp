// Finding duplicates: the folding of texts, the keys of a record, the rules
// over pairs of records, and the groups of a set.
#include "engine/dedupe/dedupe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/dedupe/fold.h"

namespace {
// The text is borrowed, so it has to outlive the call that reads it.
struct Value {
  ItemField field;
  const char* text;
};

// A record's keys from its item's values, as the readers would give them.
RecordKeys keysOf(const std::vector<Value>& values) {
  // The steps have a fixed order: start the item on its record, add the values, finish, and only
  // then make the keys. The item is released before the keys are returned, so the keys must not
  // depend on its memory.
  FullRecord record{};
  FullItem item{};
  itemStart(item, record);
  // Values are added in the order listed and a field may repeat; the first AuthorField is the one
  // the tests look for in authors[0].
  for (const Value& value : values) addValue(item, value.field, value.text, std::strlen(value.text));
  itemFinish(item);
  RecordKeys keys{};
  makeKeys(item, keys);
  itemRelease(item);
  return keys;
}

std::string folded(const char* text) {
  // The result is taken by its returned length. 256 bytes are ample for the cases here, so none of
  // them is cut.
  char out[256];
  size_t length = foldText(text, std::strlen(text), out, sizeof out);
  return std::string(out, length);
}

// Tags vanish without a gap, so "CO<sub>2</sub>" gives "co2", while punctuation turns into a
// blank, so "Don't" gives "don t". Character references are decoded first and then treated alike:
// "&amp;" leaves just the one blank between words. Blanks never pile up or stay at the ends, which
// is why "  --  " folds to nothing. The literal "Stra\xC3\x9F" "e" is split because e is a hex
// digit and would be read as part of the escape.
TEST(FoldText, CaseAccentsMarkupAndPunctuationGo) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Caf\xC3\xA9 au Lait", "cafe au lait"},
      {"\xC3\x89valuation des risques", "evaluation des risques"},
      {"Stra\xC3\x9F" "e", "strasse"},                           // case folding, not lower case
      {"\xEF\xAC\x81sh \xEF\xBC\xA6\xEF\xBC\xB5\xEF\xBC\xAC\xEF\xBC\xAC", "fish full"},  // ligature, full width
      {"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "\xCF\x89\xCE\xBC\xCE\xB5\xCE\xB3\xCE\xB1"},  // Greek kept, accent gone
      {"CO<sub>2</sub> in <i>vitro</i>", "co2 in vitro"},
      {"<mml:math><mml:mi>\xCE\xB2</mml:mi></mml:math>-blockers", "\xCE\xB2 blockers"},
      {"Smith &amp; Jones&#x2019;s", "smith jones s"},
      {"Don\xE2\x80\x99t say \xE2\x80\x98p\xE2\x80\x99 word!", "don t say p word"},
      {"  --  ", ""},
      {"M\xFCller", "m ller"},  // no UTF-8: its ASCII letters alone
  };
  // The source text is printed on failure, as the folded one may no longer show which case it was.
  for (const Case& c : cases) EXPECT_EQ(folded(c.text), c.expected) << c.text;
}

// The buffer takes 31 characters and the terminator. Six words with their blanks make 6 * 4 + 5 =
// 29 characters; a seventh would need 34, so it is dropped whole instead of being cut to "w".
TEST(FoldText, ALongTextIsCutAtAWordsEnd) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "word ";
  char out[32];
  size_t length = foldText(text.data(), text.size(), out, sizeof out);
  EXPECT_EQ(std::string(out, length), "word word word word word word");
  // The terminator sits right at the returned length, so the result also serves as a C string.
  EXPECT_EQ(out[length], '\0');
}

// The cases fix what a key ignores: a DOI's resolver address, "doi:" prefix, "[doi]" suffix, case
// and final stop; an author's given names beyond the first initial; leading zeros of a page and
// the end of a page range; and brackets around a title or a bracketed translation after it. "\x90"
// "192" is split so that the digits are not read as part of the escape.
TEST(RecordKeysOf, TheSameIdentifierWrittenTwoWays) {
  struct Case {
    Value a, b;
  } cases[] = {
      {{DoiField, "https://doi.org/10.1000/ABC.123."}, {DoiField, "10.1000/abc.123"}},
      {{DoiField, "doi:10.1000/abc.123"}, {DoiField, "http://dx.doi.org/10.1000/abc.123 [doi]"}},
      {{AuthorField, "Smith, J. A."}, {AuthorField, "SMITH, John"}},
      {{AuthorField, "Smith JA"}, {AuthorField, "Smith, Jane"}},
      {{AuthorField, "van der Berg, P"}, {AuthorField, "Van der Berg P"}},
      {{StartPageField, "0123"}, {StartPageField, "123"}},
      {{StartPageField, "187\xE2\x80\x90" "192"}, {StartPageField, "187"}},
      {{TitleField, "[Gambling in youth]."}, {TitleField, "Gambling in youth"}},
      {{TitleField, "Spielsucht bei Jugendlichen [Gambling in youth]"}, {TitleField, "Spielsucht bei Jugendlichen"}},
  };
  for (const Case& c : cases) {
    // Each side is a record with that one value. All four keys are compared for each pair; those
    // of fields not given come out alike on both sides.
    RecordKeys a = keysOf({c.a}), b = keysOf({c.b});
    std::string label = std::string(c.a.text) + " / " + c.b.text;
    EXPECT_EQ(a.doi, b.doi) << label;
    EXPECT_EQ(a.authors[0], b.authors[0]) << label;
    EXPECT_EQ(a.page, b.page) << label;
    EXPECT_EQ(a.title, b.title) << label;
  }
  // A key of 0 stands for "no value": text without a DOI in it, or the "N.PAG" placeholder, must
  // not yield a key that could match another record's.
  EXPECT_EQ(keysOf({{DoiField, "no doi here"}}).doi, 0u);
  EXPECT_EQ(keysOf({{StartPageField, "N.PAG"}}).page, 0u);
}

// The erratum mark can come from the title's opening or from the publication type, the conference
// mark from the journal's name. Flags are compared whole, so each case also shows that no second
// mark was set.
TEST(RecordKeysOf, ErrataAndConferenceAbstractsAreMarked) {
  EXPECT_EQ(keysOf({{TitleField, "Erratum: Gambling in youth"}}).flags, ErratumFlag);
  EXPECT_EQ(keysOf({{TitleField, "Gambling"}, {PublicationTypeField, "Published Erratum"}}).flags, ErratumFlag);
  EXPECT_EQ(keysOf({{TitleField, "Gambling"}, {JournalField, "Abstracts of the World Congress"}}).flags,
            ConferenceFlag);
  EXPECT_EQ(keysOf({{TitleField, "Gambling"}, {JournalField, "Addiction"}}).flags, 0);
}

// One of these is held for each record of a set, so its size sets the memory needed: at 160 bytes,
// 10,000 records take 1.6 MB.
TEST(RecordKeysOf, KeepsToAFewHundredBytes) { EXPECT_LE(sizeof(RecordKeys), 160u); }

// Long enough to count as evidence by itself, unlike "Editorial" below, so the cases that share it
// turn on their other fields.
constexpr const char* longTitle = "Gambling harms among older adults in regional Australia";

// One pair each: how databases write the same paper, and two papers that
// look alike.
TEST(JudgePair, EachRuleOnPairsOfItsOwn) {
  // A shared DOI does not settle a pair: an erratum mark on one side, or unlike titles in distant
  // years, overrules it. A shared title allows years one apart (2020 and 2021) but not two (2018
  // and 2020). Differing DOIs block it unless volume and first page agree, and a differing first
  // page blocks it as well, whereas "N.PAG" counts as no page and blocks nothing.
  struct Case {
    const char* what;
    std::vector<Value> a, b;
    // The rule that joins the pair, or None when the two must stay apart. The looser rules need
    // support: Subtitle is shown with the same first author, and Details with the same author and
    // a journal that matches through its abbreviation. "part 1" and "part 2" are not treated as
    // subtitles that can be ignored.
    DedupeRule expected;
  } cases[] = {
      {"same DOI, the title's case and stop differ",
       {{TitleField, "Gambling Harms Among Older Adults."}, {DoiField, "10.1/x"}},
       {{TitleField, "Gambling harms among older adults"}, {DoiField, "https://doi.org/10.1/X"}},
       DedupeRule::Doi},
      {"same DOI, but one is the erratum",
       {{TitleField, longTitle}, {DoiField, "10.1/x"}},
       {{TitleField, "Erratum: Gambling harms among older adults in regional Australia"}, {DoiField, "10.1/x"}},
       DedupeRule::None},
      {"same DOI, unlike titles in other years: a DOI slip",
       {{TitleField, longTitle}, {DoiField, "10.1/x"}, {YearField, "2001"}},
       {{TitleField, "Cardiac output in neonates"}, {DoiField, "10.1/x"}, {YearField, "2019"}},
       DedupeRule::None},
      {"same PMID", {{TitleField, longTitle}, {PmidField, "123"}}, {{TitleField, "Gambling harms"}, {PmidField, "123"}},
       DedupeRule::Pmid},
      {"same title, one without DOI, print and epub years",
       {{TitleField, longTitle}, {YearField, "2020"}, {DoiField, "10.1/x"}},
       {{TitleField, longTitle}, {YearField, "2021"}},
       DedupeRule::Title},
      {"same title, two years apart", {{TitleField, longTitle}, {YearField, "2018"}},
       {{TitleField, longTitle}, {YearField, "2020"}}, DedupeRule::None},
      {"same title, different DOIs and volumes",
       {{TitleField, longTitle}, {DoiField, "10.1/x"}, {VolumeField, "3"}},
       {{TitleField, longTitle}, {DoiField, "10.1/y"}, {VolumeField, "4"}},
       DedupeRule::None},
      {"same title, volume and page, a DOI mistyped",
       {{TitleField, longTitle}, {DoiField, "10.1/x"}, {VolumeField, "3"}, {StartPageField, "57"}},
       {{TitleField, longTitle}, {DoiField, "10.1/y"}, {VolumeField, "3"}, {StartPageField, "57"}},
       DedupeRule::Title},
      {"page range written two ways", {{TitleField, longTitle}, {StartPageField, "123"}, {EndPageField, "30"}},
       {{TitleField, longTitle}, {StartPageField, "123"}, {EndPageField, "130"}}, DedupeRule::Title},
      {"same title, other first page", {{TitleField, longTitle}, {StartPageField, "123"}},
       {{TitleField, longTitle}, {StartPageField, "124"}}, DedupeRule::None},
      {"with and without its subtitle",
       {{TitleField, "Gambling harms among older adults: a national survey"}, {AuthorField, "Hing, N"}},
       {{TitleField, "Gambling harms among older adults"}, {AuthorField, "Hing, Nerilee"}},
       DedupeRule::Subtitle},
      {"two parts of one series",
       {{TitleField, "Gambling harms among older adults: part 1"}, {AuthorField, "Hing, N"}},
       {{TitleField, "Gambling harms among older adults: part 2"}, {AuthorField, "Hing, N"}},
       DedupeRule::None},
      {"a short title by other authors", {{TitleField, "Editorial"}, {AuthorField, "Smith, J"}},
       {{TitleField, "Editorial"}, {AuthorField, "Jones, K"}}, DedupeRule::None},
      {"a short title alone says nothing", {{TitleField, "Editorial"}, {YearField, "2020"}},
       {{TitleField, "Editorial"}, {YearField, "2020"}}, DedupeRule::None},
      {"a conference abstract is not the paper", {{TitleField, longTitle}, {JournalField, "Addiction"}},
       {{TitleField, longTitle}, {JournalField, "Abstracts of the Gambling Congress"}}, DedupeRule::None},
      {"a close title, same author and journal by its abbreviation",
       {{TitleField, "Gambling harm among older adults in regional Australia: a survey"},
        {AuthorField, "Hing, N"}, {JournalField, "Journal of Gambling Studies"}},
       {{TitleField, "Gambling harms among the older adults in regional Australia - survey"},
        {AuthorField, "Hing, N"}, {AbbreviationField, "J Gambl Stud"}},
       DedupeRule::Details},
      {"a close title by another first author",
       {{TitleField, "Gambling harm among older adults in regional Australia: a survey"},
        {AuthorField, "Hing, N"}, {JournalField, "Addiction"}},
       {{TitleField, "Gambling harms among the older adults in regional Australia - survey"},
        {AuthorField, "Smith, J"}, {JournalField, "Addiction"}},
       DedupeRule::None},
      {"ahead of print: no page, a provisional volume",
       {{TitleField, longTitle}, {AuthorField, "Quilty, L"}, {JournalField, "J Gambl Stud"}, {VolumeField, "32"},
        {StartPageField, "N.PAG"}},
       {{TitleField, longTitle}, {AuthorField, "Quilty, L"}, {JournalField, "J Gambl Stud"}, {VolumeField, "33"},
        {StartPageField, "115"}},
       DedupeRule::Title},
      {"markup and accents in one title only",
       {{TitleField, "Effects of CO<sub>2</sub> on caf\xC3\xA9 workers in \xC3\x89vora"}},
       {{TitleField, "Effects of CO2 on cafe workers in Evora."}},
       DedupeRule::Title},
  };
  // Failures are reported by the description in what, and the loop goes on to the next pair, so
  // one run shows all the cases a changed rule affects.
  for (const Case& c : cases) {
    RecordKeys a = keysOf(c.a), b = keysOf(c.b);
    EXPECT_EQ(judgePair(a, b).rule, c.expected) << c.what << ": " << ruleName(judgePair(a, b).rule);
    // The verdict must not depend on which record comes first, because the order of the records in
    // a set is arbitrary.
    EXPECT_EQ(judgePair(b, a).rule, c.expected) << c.what << " (the other way round)";
  }
}

// A set of records, matched: the record kept in each one's place.
std::vector<uint32_t> keptOf(const std::vector<RecordKeys>& records) {
  // All records are added before the one matching pass. Afterwards kept[i] is the index of the
  // record that stands for record i, which is i itself when it has no duplicate or is the one
  // kept.
  Dedupe dedupe{};
  for (const RecordKeys& keys : records) dedupeAdd(dedupe, keys);
  dedupeMatch(dedupe);
  // Copied out before the release, since the array belongs to dedupe.
  std::vector<uint32_t> kept(dedupe.kept.data, dedupe.kept.data + dedupe.kept.count);
  dedupeRelease(dedupe);
  return kept;
}

TEST(DedupeMatch, AGroupKeepsItsMostCompleteRecord) {
  // The first and the third share a DOI, the third and the second a title:
  // one group, kept in the second, which has the most fields.
  RecordKeys first = keysOf({{TitleField, "Gambling harms"}, {DoiField, "10.1/x"}});
  // Five fields against two in the first and the third, which makes this the one to keep.
  RecordKeys second = keysOf({{TitleField, longTitle}, {AuthorField, "Hing, N"}, {YearField, "2020"},
                              {JournalField, "Addiction"}, {VolumeField, "3"}});
  RecordKeys third = keysOf({{TitleField, longTitle}, {DoiField, "10.1/x"}});
  RecordKeys other = keysOf({{TitleField, "Cardiac output in neonates and infants"}});
  // Records 0 and 1 have no key in common and are joined only through record 2, so the groups must
  // follow chains of pairs. Record 3 matches nothing and keeps itself.
  EXPECT_EQ(keptOf({first, second, third, other}), (std::vector<uint32_t>{1, 1, 1, 3}));
}

// The fuller record comes first and has three fields against one, so neither position nor
// completeness can explain the result: the against mark alone decides it.
TEST(DedupeMatch, AnEarlierSetsRecordIsKeptOverAMoreCompleteOne) {
  RecordKeys earlier = keysOf({{TitleField, longTitle}});
  // Set by hand, because makeKeys sees a single item and not the set it came from.
  earlier.against = true;
  RecordKeys fuller = keysOf({{TitleField, longTitle}, {AuthorField, "Hing, N"}, {YearField, "2020"}});
  EXPECT_EQ(keptOf({fuller, earlier}), (std::vector<uint32_t>{1, 1}));
}

TEST(DedupeMatch, ALargeBlockCostsAWindowARecordAndStillJoinsItsCopies) {
  // Ten thousand records of one title block ("Editorial") by different
  // authors, each twice: every copy finds its twin, and no two authors meet.
  std::vector<RecordKeys> records;
  // This makes 20,000 records. Comparing each with every other would take 20000 * 19999 / 2, close
  // to 200 million pairs, which is what the window avoids.
  for (int i = 0; i < 10000; ++i) {
    std::string author = "Author" + std::to_string(i) + ", A";
    // The pointer from c_str stays valid here because author lives until the end of the pass.
    RecordKeys keys = keysOf({{TitleField, "Editorial"}, {AuthorField, author.c_str()}, {JournalField, "Addiction"}});
    records.push_back(keys);
    // The twin is an exact copy, so author i sits at positions 2i and 2i + 1.
    records.push_back(keys);
  }
  std::vector<uint32_t> kept = keptOf(records);
  // Clearing the lowest bit gives the first of each twin pair: 6 and 7 both give 6. The twins are
  // equally complete, so the earlier one is kept. ASSERT stops at the first mismatch, where EXPECT
  // could print thousands of them.
  for (uint32_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], i & ~1u) << i;
}
}  // namespace
