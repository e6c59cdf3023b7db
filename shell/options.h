#pragma once
// The Defaults/options pull-down's commands: the error beep, the colour
// mode and a while at the command processor.

void beepCommand();
// Defaults/options: "Remove duplicates" across the inputs of a run.
void removeDuplicatesCommand();
void colorModeCommand();
// Starts $SHELL (else /bin/sh) on a cleared screen and brings the screen
// back exactly as it was when it ends.
void dosShellCommand();
