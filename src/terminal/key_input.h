#pragma once
// The real terminal as the key source loops take. Mouse reporting is on only while GetKey
// waits, or while a dialog that follows the pointer holds it on, so that everywhere else the
// user can select text with the mouse as usual.
#include "textscreen/keys.h"

// The terminal's keys: each read brings the terminal up to date first; codes and input events
// are read with mouse reporting on while they wait.
const KeyInput& TerminalKeys();
// Bring the terminal up to date now (for text that tells the user to wait).
void PresentScreen();
