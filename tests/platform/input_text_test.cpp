/*
 * The tests here write exact bytes to a temporary file, or send them through a pipe, and compare
 * what a TextStream delivers with the UTF-8 text or lines expected. One stream object from the
 * fixture serves all cases of a test, so state left over from one case would show in the next. The
 * encoding and the guess are set before the open, and the results of the guess are asked after the
 * last read and before the close. Several inputs are sized by streamBufferSize, to split a
 * character or a CR LF between two buffer loads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/text_stream.h"
#include "tests/platform/utf16_fixture.h"

namespace {
// Binary mode keeps every CR, LF and byte 26 as given. The temporary ofstream ends with the
// statement, which flushes and closes the file, so an open right after it finds the whole content.
void spill(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

class InputText : public ::testing::Test {
 protected:
  TextStream stream;
  std::string path;
  void SetUp() override {
    // Drawn once per process, the number keeps two runs at the same time off each other's files;
    // the test name separates the tests within one run.
    static const std::string run = std::to_string(std::random_device{}());
    path = "/tmp/nuvoro_input_" + run + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    // UnknownEncodingNamesAreRefused ends with its file still open, and so does a test that a
    // failed ASSERT cuts short.
    if (stream.isOpen()) stream.close();
    std::remove(path.c_str());
  }
  // A null encoding is passed on too, so a case does not inherit the name set by the one before.
  // The ASSERTs leave only this helper: after a failed open the calling test goes on.
  void openOn(const std::string& content, const char* encoding = nullptr) {
    spill(path, content);
    ASSERT_TRUE(stream.setInputEncoding(encoding));
    stream.open(path.c_str(), OpenMode::ReadExisting);
    ASSERT_TRUE(streamGood(stream));
  }
  // Everything the reads deliver, CRs dropped as ever.
  std::string readAll() {
    std::string text;
    // Bytes come as 0 to 255 and the end as a negative value, so \xFC arrives as 252 and does not
    // stop the loop.
    for (int c = stream.get(); c >= 0; c = stream.get()) text += static_cast<char>(c);
    return text;
  }
  // The lines as readLine gives them, each followed by "|".
  std::string readLines() {
    std::string lines;
    // Room for 999 characters and the closing zero. An empty line gives 0, so only a negative
    // result may end the loop.
    char line[1000];
    while (stream.readLine(line, sizeof line) >= 0) lines += std::string(line) + "|";
    return lines;
  }
};

// With no encoding named, UTF-16 is still recognised and a leading EF BB BF skipped, while other
// bytes pass undecoded. With a name set, what stands for no character becomes U+FFFD, the bytes EF
// BF BD, once per bad sequence: the five bytes F8 88 80 80 80 give one mark, not five.
TEST_F(InputText, EncodingsArriveAsUtf8) {
  // After streamBufferSize - 1 letters, the E2 of the euro sign is the last byte of the first
  // load, and 82 AC come with the second.
  struct Case {
    const char* what;
    std::string bytes;
    const char* encoding;
    std::string text;
  } cases[] = {
      {"bytes pass unchanged by default", "M\xFCller\r\n", nullptr, "M\xFCller\n"},
      {"UTF-16 little endian", utf16(u"AU  - M\u00FCller\r\n\u20AC", true), nullptr,
       "AU  - M\xC3\xBCller\n\xE2\x82\xAC"},
      {"UTF-16 big endian", utf16(u"AU  - M\u00FCller\r\n\u20AC", false), nullptr,
       "AU  - M\xC3\xBCller\n\xE2\x82\xAC"},
      {"a pair of surrogates", utf16(u"a\U0001F600b", true), nullptr,
       "a\xF0\x9F\x98\x80"
       "b"},
      {"UTF-16 whatever encoding was set", utf16(u"\u00E9", true), "latin1", "\xC3\xA9"},
      {"a lone surrogate and a cut last unit",
       utf16(u"a\xD800"
             "b",
             true) +
           "c",
       nullptr,
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
      {"Ctrl+Z in UTF-16 ends the text",
       utf16(u"ab\x1A"
             "cd",
             true),
       nullptr, "ab"},
      {"a byte 26 inside a UTF-16 character does not", utf16(u"a\u011Ab", true), nullptr,
       "a\xC4\x9A"
       "b"},
      {"latin1", "M\xFCller \xE9t\xE9\n", "latin1", "M\xC3\xBCller \xC3\xA9t\xC3\xA9\n"},
      {"names in any case", "\xE9", "LATIN1", "\xC3\xA9"},
      {"cp1252 quotes and euro", "\x93q\x94 \x80", "cp1252", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC"},
      {"cp1252 bytes that stand for nothing",
       "a\x81"
       "b",
       "cp1252",
       "a\xEF\xBF\xBD"
       "b"},
      {"cp437 letters and box lines", "\x81\xC9\xCD", "cp437", "\xC3\xBC\xE2\x95\x94\xE2\x95\x90"},
      {"utf-8 replaces what is not UTF-8",
       "a\xFF"
       "b\xC3",
       "utf-8",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
      // The system's converter passes the old five- and six-byte forms on.
      {"utf-8 replaces the old long forms", "a\xFC\xBC\xBC\xBC\xBC\xBC" "b\xF8\x88\x80\x80\x80" "c", "utf-8",
       "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"},
      {"a UTF-8 byte-order mark is skipped", "\xEF\xBB\xBFPMID- 1\n", nullptr, "PMID- 1\n"},
      {"also before a named encoding", "\xEF\xBB\xBF\xE9", "latin1", "\xC3\xA9"},
      {"but only at the very start", "a\xEF\xBB\xBF", nullptr, "a\xEF\xBB\xBF"},
      {"a mark's first bytes alone are text", "\xEF\xBB", nullptr, "\xEF\xBB"},
      {"nothing at all", "", "latin1", ""},
      // A character whose bytes lie on both sides of a buffer load, on the
      // way in and on the way out.
      {"a surrogate pair over the first read",
       utf16(std::u16string(streamBufferSize / 2 - 2, u'a') + u"\U0001F600x", true), nullptr,
       std::string(streamBufferSize / 2 - 2, 'a') + "\xF0\x9F\x98\x80x"},
      {"a UTF-8 euro over the first read", std::string(streamBufferSize - 1, 'a') + "\xE2\x82\xAC", "utf-8",
       std::string(streamBufferSize - 1, 'a') + "\xE2\x82\xAC"},
      {"latin1 that doubles past the buffer", std::string(streamBufferSize, '\xE9') + "\n", "latin1",
       [] {
         std::string text;
         // Each E9 turns into two bytes, so one full load of input yields twice its size in text.
         for (size_t i = 0; i < streamBufferSize; ++i) text += "\xC3\xA9";
         return text + "\n";
       }()},
  };
  for (const Case& c : cases) {
    // The trace also names the case when a check inside openOn fails.
    SCOPED_TRACE(c.what);
    openOn(c.bytes, c.encoding);
    EXPECT_EQ(readAll(), c.text);
    stream.close();
  }
}

// The guess of a full output: the first 64 KiB decide between UTF-8 and
// Windows-1252; later bytes of a UTF-8 input that are none become U+FFFD.
TEST_F(InputText, GuessedEncodingFromTheFirst64KiB) {
  // 70000 letters reach past the 65536 bytes that decide, so this E9 cannot turn the guess to
  // Windows-1252.
  const std::string late = std::string(70000, 'a') + "\xE9";
  // A bad byte in every thousand, over several buffer loads.
  std::string sprinkled = late;
  std::string sprinkledText = std::string(70000, 'a') + "\xEF\xBF\xBD";
  // Each round adds 1000 bytes of input and 1002 of text, as U+FFFD takes three. With the E9 of
  // late that makes the 301 replacements expected below.
  for (int i = 0; i < 300; ++i) {
    sprinkled += std::string(999, 'b') + "\xE9";
    sprinkledText += std::string(999, 'b') + "\xEF\xBF\xBD";
  }
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
    // When true, every byte is decoded by itself and none counts as replaced: C0 AF gives two
    // characters, C3 80 and C2 AF.
    bool windows1252;
    size_t replaced;
  } cases[] = {
      {"UTF-8 as it is", "Caf\xC3\xA9\n", "Caf\xC3\xA9\n", false, 0},
      {"Latin-1 as Windows-1252", "Caf\xE9 \x93q\x94\n", "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D\n", true, 0},
      {"an overlong form is no UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF", true, 0},
      {"a surrogate is no UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", true, 0},
      {"a sequence cut by the end of the file", "ab\xC3", "ab\xC3\x83", true, 0},
      {"what follows a Ctrl+Z does not decide", "ab\x1A\xC3\xA9\xE9", "ab", false, 0},
      {"a bad byte after 64 KiB", late, std::string(70000, 'a') + "\xEF\xBF\xBD", false, 1},
      {"bad bytes all through the later loads", sprinkled, sprinkledText, false, 301},
      // The Ctrl+Z comes with a later read, a bad byte right after it.
      {"nothing after a later Ctrl+Z is counted", late + std::string(70000, 'b') + "\x1A\xFF",
       std::string(70000, 'a') + "\xEF\xBF\xBD" + std::string(70000, 'b'), false, 1},
  };
  for (const Case& c : cases) {
    // The guess needs an open without a named encoding, which is why openOn gets none here.
    stream.setEncodingGuess(true);
    openOn(c.bytes);
    EXPECT_EQ(readAll(), c.text) << c.what;
    EXPECT_EQ(stream.readAsWindows1252(), c.windows1252) << c.what;
    // Bad bytes in later loads can be counted only once the reads have reached them.
    EXPECT_EQ(stream.replacedSequences(), c.replaced) << c.what;
    stream.close();
  }
  // Without the guess, or with an encoding named, the bytes are not looked at.
  stream.setEncodingGuess(false);
  openOn("Caf\xE9");
  EXPECT_EQ(readAll(), "Caf\xE9");
  EXPECT_FALSE(stream.readAsWindows1252());
  stream.close();
  stream.setEncodingGuess(true);
  openOn("Caf\xE9", "latin1");
  EXPECT_EQ(readAll(), "Caf\xC3\xA9");
  // E9 is the same letter in Latin-1 and Windows-1252, so the text alone would not show that the
  // named encoding was used instead of the guess.
  EXPECT_FALSE(stream.readAsWindows1252());
  stream.close();
  stream.setEncodingGuess(false);
  ASSERT_TRUE(stream.setInputEncoding(nullptr));
}

TEST_F(InputText, UnknownEncodingNamesAreRefused) {
  ASSERT_TRUE(stream.setInputEncoding("latin1"));
  // "latin" is only the beginning of a known name and must not match it. "utf-16" is refused as a
  // name, although such input is recognised without one.
  for (const char* name : {"utf-16", "ebcdic", "latin", "cp1251"})
    EXPECT_FALSE(stream.setInputEncoding(name)) << name;
  // The setting before stays.
  openOn("\xE9", "latin1");
  stream.close();
  // Opened directly, not through openOn, so no encoding is set again: the decoded letter shows
  // that the setting outlives a close.
  stream.open(path.c_str(), OpenMode::ReadExisting);
  EXPECT_EQ(readAll(), "\xC3\xA9");
}

// The first load decides for the whole input. A CR with no LF before any Ctrl+Z makes CRs end
// lines; otherwise they are dropped, so "a\rb\nc\r\n" gives ab and c. Once CRs end lines, a later
// LF still ends one too.
TEST_F(InputText, CrLineEndsAreToldFromTheFirst64KiB) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string lines;
  } cases[] = {
      {"CR only", "a\rb\r\rc", "a|b||c|"},
      {"CR, CR LF and LF all end lines there", "a\rb\r\nc\n", "ab|c|"},
      {"a file with CR and LF reads as ever", "a\rb\nc\r\n", "ab|c|"},
      {"with no CR nothing changes", "a\nb", "a|b|"},
      {"an LF after a Ctrl+Z does not count", "a\rb\x1a\n", "a|b|"},
      // readLine keeps 999 characters of a longer line and skips the rest.
      {"an LF after the first 64 KiB does not count", "a\r" + std::string(streamBufferSize, 'y') + "\nb\rc",
       "a|" + std::string(999, 'y') + "|b|c|"},
      {"CR LF across the first load is one line end", std::string(streamBufferSize - 1, 'x') + "\r\nend\r",
       std::string(999, 'x') + "|end|"},
      {"in UTF-16 too", utf16(u"a\rb\r", true), "a|b|"},
      {"after a byte-order mark too",
       "\xEF\xBB\xBF"
       "a\rb",
       "a|b|"},
  };
  // In the case of the split CR LF, streamBufferSize - 1 letters make the CR the last byte of the
  // first load. That load shows no LF, so the CR ends the line, and the LF that opens the next
  // load must not add an empty one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openOn(c.bytes);
    EXPECT_EQ(readLines(), c.lines);
    stream.close();
  }
}

TEST_F(InputText, LookAheadTakesNothing) {
  // Two full loads of x follow the first line, so the look-ahead after that line can fill a whole
  // buffer again.
  std::string content = "PMID- 1\n" + std::string(2 * streamBufferSize, 'x') + "\nend\n";
  openOn("\xEF\xBB\xBF" + content);
  size_t length = 0;
  const unsigned char* ahead = stream.lookAhead(length);
  ASSERT_EQ(length, streamBufferSize);  // the mark is not part of it
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ahead), length), content.substr(0, length));
  char line[100];
  // The result leaves out the line end, but 8 bytes are taken, hence the 8 in the comparisons
  // below.
  EXPECT_EQ(stream.readLine(line, sizeof line), 7);
  EXPECT_STREQ(line, "PMID- 1");
  // Later it fills the buffer again from where the reads stand.
  ahead = stream.lookAhead(length);
  ASSERT_EQ(length, streamBufferSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ahead), length), content.substr(8, length));
  EXPECT_EQ(readAll(), content.substr(8));
  // length still holds streamBufferSize here, so the 0 must come from this call.
  stream.lookAhead(length);
  EXPECT_EQ(length, 0u);
}

// Standard input arrives in pieces: the look-ahead waits for them all, up
// to its 64 KiB, and the reads then see the same bytes.
TEST_F(InputText, LookAheadOnAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Descriptor 0 belongs to the whole process; without putting it back, later tests would read
  // from this used-up pipe.
  int savedInput = dup(STDIN_FILENO);
  dup2(ends[0], STDIN_FILENO);
  close(ends[0]);
  std::string content;
  // Ten lines of 15 bytes and thirty of 16 make 630, sent as six pieces of 100 and one of 30.
  for (int i = 0; i < 40; ++i) content += "AU  - Author " + std::to_string(i) + "\n";
  std::thread writer([&] {
    for (size_t at = 0; at < content.size(); at += 100) {
      size_t piece = std::min<size_t>(100, content.size() - at);
      EXPECT_EQ(write(ends[1], content.data() + at, piece), static_cast<ssize_t>(piece));
      // The pause can leave the pipe empty between pieces, so a look-ahead that settled for one
      // short read would come back with too little.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // 630 bytes do not fill the look-ahead, so it waits for the end of the input, which comes only
    // when this sole write end is closed.
    close(ends[1]);
  });
  stream.openStandard(false);
  size_t length = 0;
  const unsigned char* ahead = stream.lookAhead(length);
  std::string seen(reinterpret_cast<const char*>(ahead), length);
  // The thread uses content and ends by reference and must be finished before they go out of
  // scope.
  writer.join();
  EXPECT_EQ(seen, content);
  EXPECT_EQ(readAll(), content);
  stream.close();
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
}
}  // namespace
