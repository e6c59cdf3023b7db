#pragma once
// Stopping a conversion run before its input ends: Esc (or the right
// button) confirmed with "Terminate input?", or an ending signal held for
// the run. The readers ask after every reference and the input stream
// before every further 64 KiB, so that no input keeps a run from being
// stopped. Once stopped, the finished references stay and the one under way
// is dropped.

// Starts a run over inputStream: nothing asked yet, the stream asks too.
void beginStoppableRun();
void endStoppableRun();
// Looks for a waiting Esc (and sends the screen) or a noted signal; true
// once the run is to stop.
bool stopWanted();
bool runStopped();
