/*
 * Breaks the system time into local date and time fields, falling back to midnight on 1 January
 * 1970.
 */
#include "platform/clock.h"

#include <ctime>

ClockTime readClock() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {0, 0, 1970, 1, 1};
  return {local.tm_hour, local.tm_min, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
