/*
 * Checks the clock text: twelve-hour time, four blanks, then day, month name and year, with
 * neither hour nor day padded. One test feeds fixed times through formatClockTime(); the other
 * reads the real clock through formatClock() and can check just the length and the am or pm part.
 */
#include "ui/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
TEST(Clock, TwelveHourTimeAndDate) {
  // The numbers are hour, minute, year, month and day. Hour 0 is shown as 12 am and hour 12 as 12
  // pm.
  struct Case { ClockTime time; const char* text; } cases[] = {
      {{9, 15, 1991, 3, 14}, "9:15am    14 Mar 1991"},
      {{0, 5, 1991, 1, 1}, "12:05am    1 Jan 1991"},
      {{0, 0, 2026, 2, 9}, "12:00am    9 Feb 2026"},
      {{11, 59, 2026, 4, 30}, "11:59am    30 Apr 2026"},
      {{12, 0, 2026, 5, 1}, "12:00pm    1 May 2026"},
      {{13, 7, 2026, 6, 2}, "1:07pm    2 Jun 2026"},
      {{23, 10, 2026, 12, 31}, "11:10pm    31 Dec 2026"},
      {{18, 30, 2000, 7, 4}, "6:30pm    4 Jul 2000"},
      {{8, 0, 2000, 8, 15}, "8:00am    15 Aug 2000"},
      {{10, 9, 2000, 9, 5}, "10:09am    5 Sep 2000"},
      {{14, 45, 2000, 10, 20}, "2:45pm    20 Oct 2000"},
      {{15, 1, 2000, 11, 11}, "3:01pm    11 Nov 2000"},
  };
  for (const Case& c : cases) {
    // The longest text, such as "11:59am    30 Apr 2026", is 22 characters, so 23 bytes are just
    // enough with the terminator. The '#' filling makes a missing terminator show up in the
    // comparison.
    char buffer[23];
    std::memset(buffer, '#', sizeof buffer);
    formatClockTime(buffer, c.time);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST(Clock, TheSystemClockGivesTwentyToTwentyTwoCharacters) {
  char buffer[23];
  formatClock(buffer);
  std::string text = buffer;
  // A one-digit hour and a one-digit day give 20 characters; each second digit adds one.
  EXPECT_GE(text.size(), 20u) << text;
  EXPECT_LE(text.size(), 22u) << text;
  EXPECT_TRUE(text.find("am    ") != std::string::npos || text.find("pm    ") != std::string::npos) << text;
}
}  // namespace
