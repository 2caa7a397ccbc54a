#pragma once
// ncurses drawing the same frames into a file, as the peer the presenter's bytes are measured
// against: it is what users compare a full-screen program with.
#include <cstddef>

#include "textscreen/screen.h"

struct CursesPeer;

// ncurses as an 80-column xterm-256color of `rows` rows, writing UTF-8 into a temporary file.
CursesPeer* StartCursesPeer(int rows);
// Draws every cell of the frame and brings the terminal up to date; returns the bytes written.
std::size_t CursesDraw(CursesPeer* peer, const ScreenState& frame);
// The terminal resized to `rows`: ncurses takes the new size and, as after any resize, paints
// the whole screen at the next draw.
void CursesResize(CursesPeer* peer, int rows);
void StopCursesPeer(CursesPeer* peer);
