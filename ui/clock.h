#pragma once
// The time and date of the main screen, "9:15am    14 Mar 1991": 20 to 22
// characters, not padded.
#include "platform/clock.h"

// buffer holds at least 23 bytes.
void formatClock(char* buffer);
void formatClockTime(char* buffer, const ClockTime& time);
