#pragma once
// The system clock as DOS gave it: the local time of day and date.

struct ClockTime {
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int year;    // four digits
  int month;   // 1 to 12
  int day;     // 1 to 31
};

ClockTime readClock();
