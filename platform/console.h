#pragma once
// The DOS console byte stream: an ordinary key arrives as its character code,
// an extended key as 0 followed by its scan code. Backends feed the queue;
// the UI reads it through these calls only.

// Reads one byte without echo, waiting for it; the screen is sent first.
// Once no key can come any more (see consoleInputEnded) it gives Esc.
int consoleReadKey();
// Reads one byte and echoes it at the cursor, which moves one column on.
int consoleReadKeyEcho();
// True when a byte is waiting. Never blocks; during long work this is also
// where the screen gets sent, at most about 30 times a second.
bool consoleKeyWaiting();
// Sleeps in the kernel until a key byte is waiting or a mouse event has been
// delivered to the handler. Returns at once when a byte is already waiting.
void consoleWaitInput();
// The same for at most timeoutMs milliseconds.
void consoleWaitInputFor(int timeoutMs);
// No key is to be waited for any more: an ending signal (or the terminal's
// hang-up) was noted while a run holds them. The waits for a key give up,
// so that the run can end and the program with it.
bool consoleInputEnded();
// Sounds the bell (the BEL character).
void consoleBell();
// DOS standard output, for the start-up and fatal messages: before the
// screen has started, the process's standard output; once it has, the
// console, so the text goes into video memory at the cursor as DOS's
// teletype wrote it (a line end is CR LF, the last row scrolls) and is seen
// when the screen is next sent.
void consoleWriteStdout(const char* text);

// Backends and tests put decoded input here.
void consolePushByte(unsigned char byte);
// A key code as the UI sees it: positive character, or minus a scan code.
void consolePushKey(int keyCode);
bool consoleQueueEmpty();
int consoleQueueRoom();
void consoleClearQueue();
