#pragma once
// Stopping a conversion run before its input ends: a stop asked for through
// the hook the program sets (the menus ask "Terminate input?" on Esc), or an
// ending signal held for the run. The run asks after every reference and
// the input stream before every further 64 KiB, so that no input keeps a
// run from being stopped. Once stopped, the finished references stay and
// the one under way is dropped. This module is the one that answers
// "stop?" for the run.

// The program's way to ask the user: true when the run is to stop. Null
// (the batch converter) asks nobody; signals still stop the run.
void setStopQuestion(bool (*ask)());

// Starts a run over inputStream: nothing asked yet, the stream asks too.
void beginStoppableRun();
void endStoppableRun();
// Asks (and sends the screen through the question) or looks for a held
// signal; true once the run is to stop.
bool stopWanted();
bool runStopped();
