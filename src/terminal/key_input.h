#pragma once
// The real terminal as the key source loops take. Mouse reporting is on only while GetKey
// waits, or while a dialog that follows the pointer holds it on, so that everywhere else the
// user can select text with the mouse as usual.
#include <vector>

#include "textscreen/keys.h"

// A back end as a key source uses it: frames in, events out (the terminal, or a script in
// tests).
struct EventSource {
  void (*present)();  // brings what the user sees up to date with the screen
  // Waits once (-1: no limit) and appends the events that came; how many.
  int (*readEvents)(std::vector<KeyOrMouse>& out, int timeoutMs);
  void (*setMouse)(bool on);
  bool (*resized)(WindowSize& size);  // true once after the window took a new size
};

// The key source over a back end: each read that finds no event waiting brings what the user
// sees up to date first, with mouse reporting on while a read that takes the mouse waits. A
// new size of the window is followed here, for every loop, and taken before the screen is
// brought up to date: the screen takes the height (up to 50 rows, in a window the screen fits)
// and everything open is drawn again on it.
KeyInput KeysOver(const EventSource& source);
// The screen follows a window of this size: in a window the screen fits, it takes the height
// (up to 50 rows) and everything open is drawn again on it; a smaller one changes nothing.
void FollowWindow(WindowSize size);
// The terminal's keys.
const KeyInput& TerminalKeys();
// Bring the terminal up to date now (for text that tells the user to wait).
void PresentScreen();
