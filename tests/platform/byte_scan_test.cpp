#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Every length around the 16- and 32-byte steps, each of the two bytes at
// every place, the other one after it or not at all: the first found is the
// one a byte-by-byte search finds.
TEST(ByteScan, FindsTheFirstOfTwoBytesAtEveryPlace) {
  for (size_t length = 0; length <= 70; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      for (unsigned char first : {'\n', '\r'}) {
        for (size_t other = at; other <= length; other += 7) {
          std::string text(length + 1, 'x');  // one byte past the end must not count
          text[length] = '\n';
          if (other < length) text[other] = first == '\n' ? '\r' : '\n';
          if (at < length) text[at] = static_cast<char>(first);
          auto* data = reinterpret_cast<const unsigned char*>(text.data());
          size_t expected = text.find_first_of("\n\r");
          if (expected >= length) expected = length;
          EXPECT_EQ(findEitherByte(data, data + length, '\n', '\r') - data, static_cast<ptrdiff_t>(expected))
              << "length " << length << ", at " << at << ", other " << other;
        }
      }
    }
  }
}

// Each kind of byte at every place of every length around the steps: the
// line search stops at the line ends and the controls a text drops, the
// ASCII run at the first byte above 0x7F; a byte past the end never counts.
TEST(ByteScan, StopsAtLineEndsAndControlsAndEndsAsciiRuns) {
  const struct {
    char c;
    bool stopsLine;
    bool ascii;
  } bytes[] = {{'\n', true, true},   {'\r', true, true},    {'\0', true, true},    {'\x1F', true, true},
               {'\t', false, true},  {' ', false, true},     {'\x7F', false, true}, {'\x80', false, false},
               {'\xC3', false, false}, {'\xFF', false, false}};
  for (size_t length = 0; length <= 70; ++length)
    for (size_t at = 0; at <= length; ++at)
      for (const auto& b : bytes) {
        std::string text(length + 1, 'x');
        if (at < length) text[at] = b.c;
        const auto* data = reinterpret_cast<const unsigned char*>(text.data());
        text[length] = '\n';
        size_t stop = at < length && b.stopsLine ? at : length;
        EXPECT_EQ(findLineStop(data, data + length) - data, static_cast<ptrdiff_t>(stop))
            << int{b.c} << ", length " << length << ", at " << at;
        text[length] = '\x80';
        size_t run = at < length && !b.ascii ? at : length;
        EXPECT_EQ(asciiLength(data, length), run) << int{b.c} << ", length " << length << ", at " << at;
      }
}

// The same places for the copying search: what it returns is where the
// first ';' or zero byte stands, the bytes before it are copied, and
// nothing is stored beyond the room it may use.
TEST(ByteScan, CopiesUpToTheFirstOfTwoBytesAtEveryPlace) {
  for (size_t length = 0; length <= 70; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      for (char first : {';', '\0'}) {
        std::string text(length + 1, 'a');
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('b' + i % 20);
        text[length] = ';';  // one byte past the end must not count
        if (at < length) text[at] = first;
        std::string out(length + copyOverrun + 8, '#');
        const char* stop = copyUntilEitherByte(out.data(), text.data(), text.data() + length, ';', '\0');
        EXPECT_EQ(stop - text.data(), static_cast<ptrdiff_t>(at)) << "length " << length << ", at " << at;
        EXPECT_EQ(out.substr(0, at), text.substr(0, at)) << "length " << length << ", at " << at;
        EXPECT_EQ(out.substr(at + copyOverrun), std::string(length + 8 - at, '#'))
            << "length " << length << ", at " << at;
      }
    }
  }
}
}  // namespace

namespace {
// The first place the whole needle stands, or none; a first byte without
// the rest is passed over, and a needle cut by the end is not there.
TEST(ByteScan, FindsAWholeNeedle) {
  struct Case {
    const char* text;
    const char* needle;
    ptrdiff_t at;  // -1: not found
  } cases[] = {
      {"; a", "; ", 0}, {"a;b; c", "; ", 3}, {"a;;;b", ";;", 1},   {"abc;", ";", 3},     {"abc;", "; ", -1},
      {"", ";", -1},    {";", "; ", -1},     {"x; y; z", "; ", 1}, {"a;b;c; ", "; ", 5},
  };
  for (const Case& c : cases) {
    const char* end = c.text + std::strlen(c.text);
    const char* found = findBytes(c.text, end, c.needle, std::strlen(c.needle));
    EXPECT_EQ(found ? found - c.text : -1, c.at) << c.text << " / " << c.needle;
  }
}
}  // namespace

namespace {
// A control character of the text is seen at every place of a buffer longer
// than two vector steps, and only it goes: TAB and the line ends stay.
TEST(ByteScan, FindsAndDropsControlCharacters) {
  const struct {
    char c;
    bool dropped;
  } bytes[] = {{'\0', true}, {'\x01', true}, {'\x1B', true}, {'\x1F', true}, {'\x0B', true},
               {'\t', false}, {'\n', false}, {'\r', false}, {' ', false},   {'\x7F', false},
               {'\x80', false}, {'\xFF', false}};
  for (const auto& b : bytes)
    for (size_t at = 0; at < 41; ++at) {
      std::string text(41, 'a');
      text[at] = b.c;
      const auto* start = reinterpret_cast<const unsigned char*>(text.data());
      EXPECT_EQ(holdsControl(start, start + text.size()), b.dropped) << int{b.c} << " at " << at;
      size_t kept = dropControls(text.data(), text.size());
      EXPECT_EQ(kept, b.dropped ? 40u : 41u) << int{b.c} << " at " << at;
      EXPECT_EQ(text.substr(0, kept), b.dropped ? std::string(40, 'a') : text) << int{b.c} << " at " << at;
    }
}
}  // namespace
