#pragma once
// SIGTERM, SIGINT and SIGHUP while a conversion run writes its output. Held,
// they do not end the program at once: the run stops at the next reference
// boundary, the output is written out and closed, and only then does the
// program end, with 128 + the signal's number. Outside a hold they act as
// before (the terminal is handed back and the program dies of the signal).

// From here on an ending signal is only noted. A signal that was ignored
// when the hold began stays ignored.
void holdEndingSignals();
// The handlers from before the hold come back; a noted signal stays noted.
void releaseEndingSignals();
// The signal noted since the hold began, 0 when none.
int heldEndingSignal();
// Readable once a signal has been noted, so that a wait can poll it beside
// its own descriptor; -1 outside a hold.
int endingSignalDescriptor();
// For a handler of the backend's: notes signalNumber when a hold is on.
// True when it was noted, and the program is to go on. Safe in a signal handler.
bool noteEndingSignal(int signalNumber);
