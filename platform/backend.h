#pragma once
// What a backend (terminal/ or headless/) gives the platform layer. Exactly
// one backend library is linked into a program.

// Called once before the first console or mouse service is used.
// Returns false when the backend cannot run (no terminal).
bool backendStart();
// Hands the terminal back; safe to call more than once.
void backendStop();
// Reads pending input into the console queue and the mouse driver. With a
// timeout of -1 it waits until something arrives; 0 only looks.
void backendPump(int timeoutMs);
// Sends video memory, cursor and pointer to the terminal. Unforced, it does
// nothing when the last send was less than about 33 ms ago.
void backendPresent(bool force);
// When an unforced send was held back and nothing has been sent since: the
// milliseconds until it is due (0: now). -1 when no frame is held back.
int backendHeldFrameDueMs();
void backendBell();
// A mouse can report to us.
bool backendMousePresent();
// The program hands the terminal over to a child (a command processor) and
// takes it back afterwards; the screen is sent again in full.
void backendSuspend();
void backendResume();
