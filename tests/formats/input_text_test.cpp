/*
 * Checks that the way the input's bytes are stored, by line ends, byte-order mark, UTF-16 or
 * Latin-1, does not change the references that come out. Small downloads are first converted as
 * plain UTF-8 to get the expected output, then again in altered copies whose output must be equal.
 * The altered line ends and Unicode forms run twice, with the format set by the test and with the
 * format detected from the stream. The input encoding and the settings are shared state that
 * outlasts a conversion, so the order of setting and resetting them matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/format_detect.h"
#include "formats/format_table.h"
#include "record/record.h"
#include "platform/text_stream.h"
#include "tests/support/engine_fixture.h"
#include "tests/platform/utf16_fixture.h"

namespace {
// A small download of each format; each begins with a field that its
// reader keeps, so that whatever hid the first tag would show.
struct Download {
  InputFormat format;
  const char* text;
};
// Each text holds exactly two references, a count the tests expect, and the name with the bytes C3
// BC, which the Latin-1 test looks for and replaces. A new entry needs both.
const Download downloads[] = {
    {InputFormat::Medline,
     "TI  - A study of reading.\nAU  - M\xC3\xBCller J\nAU  - Smith J\nSO  - J Test 1990 May;12(3):45-9.\n"
     "MH  - Reading\n\nTI  - Second.\nAU  - Jones B\nSO  - J Test 1991;13:1-2.\n"},
    {InputFormat::Eric,
     "AU: M\xC3\xBCller,-John; Jones,-Mary-Ann\nTI: A study.\nJN: Reading-Teacher; v30 n2 p112-18 Nov 1986\n"
     "DEM: *Reading\n\nAU: Brown,-K.\nTI: Second.\nJN: J; v1 n1 p1-2 1990\n"},
    {InputFormat::PsycLit,
     "AU: Brown,-K.-L.; M\xC3\xBCller,-Tom\nTI: Memory.\nJN: Journal-of-Applied-Psychology; 1987 Feb Vol "
     "72(1) 54-59\n"
     "DE: Memory\n\nAU: X,-Y\nTI: T2.\nJN: J; 1990 Vol 1(1) 1-2\n"},
    {InputFormat::BrsColleague,
     "AU  M\xC3\xBCller-J. Jones-M.\nTI  A study.\nSO  Arch-Intern-Med. 1987 Feb. 147(2). P 300-5.\nMJ  "
     "HEART.\n\n"
     "AU  Doe-J.\nTI  Two.\nSO  J. 1990. 1. P 1-2.\n"},
    {InputFormat::CommaDelimited,
     "\"M\xC3\xBCller J\",\"T\",\"J\",\"1990\",\"1\",\"\",\"2\",\"\",\"\",\"K\"\n"
     "\"Smith J\",\"B\",\"C\",\"1991\",\"\",\"\",\"\",\"\",\"\",\"\"\n"},
};

// The search goes on behind the inserted text. Turning "\n" into "\r\n" in "a\nb" finds position 1
// and continues at 3; continuing at 2 would find the same line end again, without end. The text
// searched for must not be empty, as that is found everywhere.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct Variant {
  const char* what;
  std::string (*make)(const std::string& text);
};
// Line ends are replaced while the text is still UTF-8, before it becomes UTF-16, where a
// character no longer is a single byte.
const Variant variants[] = {
    {"CR LF line ends", [](const std::string& t) { return replaced(t, "\n", "\r\n"); }},
    {"CR line ends", [](const std::string& t) { return replaced(t, "\n", "\r"); }},
    {"a UTF-8 byte-order mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
    {"UTF-16 little endian", [](const std::string& t) { return utf16(fromUtf8(t), true); }},
    {"UTF-16 big endian", [](const std::string& t) { return utf16(fromUtf8(t), false); }},
    {"UTF-16 with CR line ends",
     [](const std::string& t) { return utf16(fromUtf8(replaced(t, "\n", "\r")), true); }},
};

class InputTextThroughTheEngine : public EngineTest {
 protected:
  // Runs even when an ASSERT leaves a test early, so an encoding set there does not reach the next
  // test.
  void TearDown() override {
    inputStream.setInputEncoding(nullptr);
    EngineTest::TearDown();
  }
  // Converts with the format that detection finds in the stream's
  // look-ahead, as a run on standard input does.
  std::string convertDetected(const std::string& bytes, DetectedFormat& detected) {
    std::string in = temporaryPath("detected_in");
    std::string out = temporaryPath("detected_out");
    writeFile(in, bytes);
    openStream(inputStream, in.c_str(), OpenMode::ReadExisting);
    openStream(outputStream, out.c_str(), OpenMode::WriteCreateOrEmpty);
    size_t length = 0;
    // The same open stream is converted afterwards, so looking ahead must not use up the bytes:
    // the output is still expected to hold both references.
    const unsigned char* start = inputStream.lookAhead(length);
    detected = detectFormat(start, length);
    // Both findings must be in the settings before the conversion starts; they replace the input
    // format that use() set.
    appSettings.inputFormat = detected.format;
    appSettings.blankLineSeparated = detected.blankLineSeparated;
    count = convertInput({}).count;
    inputStream.close();
    outputStream.close();
    std::string written = readFile(out);
    std::remove(in.c_str());
    std::remove(out.c_str());
    return written;
  }
};

TEST_F(InputTextThroughTheEngine, LineEndsMarksAndUtf16ChangeNoReference) {
  for (const Download& download : downloads) {
    use(download.format, OutputFormat::CommaDelimited);
    std::string expected = convert(download.text);
    ASSERT_EQ(count, 2) << download.text;
    for (const Variant& variant : variants) {
      SCOPED_TRACE(std::string(inputFormatNames[static_cast<int>(download.format)]) + ", " + variant.what);
      // Set again for each variant, because convertDetected() of the variant before left its own
      // findings in the settings.
      use(download.format, OutputFormat::CommaDelimited);
      EXPECT_EQ(convert(variant.make(download.text)), expected);
      EXPECT_EQ(count, 2);
      DetectedFormat detected;
      EXPECT_EQ(convertDetected(variant.make(download.text), detected), expected);
      EXPECT_EQ(detected.format, download.format);
    }
  }
}

TEST_F(InputTextThroughTheEngine, Latin1InputGivesTheUtf8References) {
  for (const Download& download : downloads) {
    SCOPED_TRACE(inputFormatNames[static_cast<int>(download.format)]);
    use(download.format, OutputFormat::Medline);
    std::string expected = convert(download.text);
    // Without this, a conversion that lost the name in both runs would still compare equal.
    ASSERT_NE(expected.find("M\xC3\xBCller"), std::string::npos);
    // Set only now, since the expected output above came from UTF-8 input, and reset below before
    // the next download is read as UTF-8.
    ASSERT_TRUE(inputStream.setInputEncoding("latin1"));
    EXPECT_EQ(convert(replaced(download.text, "\xC3\xBC", "\xFC")), expected);
    EXPECT_EQ(count, 2);
    inputStream.setInputEncoding(nullptr);
  }
}

// A whole real download, many buffer loads long, in both UTF-16 byte orders.
TEST_F(InputTextThroughTheEngine, Utf16CopiesOfARealDownload) {
  std::filesystem::path file = "medline/p1mortho_citations.nbib";
  std::filesystem::path root = NUVORO_REALDATA_DIR;
  ASSERT_TRUE(std::filesystem::exists(root / file)) << root / file << ": no real downloads beside the checkout";
  std::string original = readFile((root / file).string());
  use(InputFormat::Medline, OutputFormat::CommaDelimited);
  std::string expected = convert(original);
  int references = count;
  // Two empty outputs would be equal too, so the original must first give a real number of
  // references.
  ASSERT_GT(references, 100);
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little endian" : "big endian");
    std::string copy = utf16(fromUtf8(original), little);
    ASSERT_GT(copy.size(), 2 * streamBufferSize);
    EXPECT_EQ(convert(copy), expected);
    EXPECT_EQ(count, references);
  }
}
}  // namespace
