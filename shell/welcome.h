#pragma once
// The greeting screen shown at every start, until a key or a click.

// "Good Morning" for hours 0 to 11, "Good Afternoon" 12 to 17,
// "Good Evening" 18 to 23.
const char* greetingForHour(int hour);
// Draws the whole screen for the hour given (0 to 23). Neither waits nor
// moves the cursor.
void drawWelcome(int hour);
// drawWelcome for the local time of day.
void showWelcome();
