/*
 * Formats a clock reading, the current one or one passed in, as 12-hour time, day, month name and
 * year in the caller's buffer.
 */
#include "ui/clock.h"

#include <cstdio>
#include <cstring>

namespace {
const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

void formatClock(char* buffer) { formatClockTime(buffer, readClock()); }

void formatClockTime(char* buffer, const ClockTime& time) {
  const char* half = time.hour <= 11 ? "am    " : "pm    ";
  // Hour 0 becomes 12 am, 12 stays 12 pm and 13 becomes 1 pm.
  int hour = time.hour > 12 ? time.hour - 12 : time.hour == 0 ? 12 : time.hour;
  // A month outside 1 to 12 is shown as Jan, which keeps the table index in range.
  int month = time.month >= 1 && time.month <= 12 ? time.month : 1;
  char text[64];
  std::snprintf(text, sizeof text, "%d:%02d%s%d %s %d", hour, time.minute, half, time.day, monthNames[month - 1],
                time.year);
  // A clock gone wrong (a five-digit year) still fits the caller's 23 bytes.
  text[22] = '\0';
  std::memcpy(buffer, text, std::strlen(text) + 1);
}
