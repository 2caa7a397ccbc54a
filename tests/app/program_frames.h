#pragma once
// The frames the program shows, key after key, from the menu through every screen and the
// picker, drawn into the in-memory screen; and the fewest bytes a terminal needs to go from one
// frame to the next.
#include <cstddef>
#include <string>
#include <vector>

#include "textscreen/screen.h"
#include "textscreen/terminal_caps.h"

struct ProgramTransition {
  std::string name;
  ScreenState before;
  ScreenState after;
};

// The menu, M, Up, Esc, E, Esc, A, Up, Esc, F, Up, Esc, B, Up, Esc, L, Down: sixteen transitions,
// in a fresh directory holding two colour files.
std::vector<ProgramTransition> ProgramTransitions(int rows);
// After the last of them the window is resized: the picker over the load box laid out again at
// toRows, which a resize shows as one full frame.
ProgramTransition ResizeTransition(int fromRows, int toRows);

// The bytes that change exactly the cells whose look changes (UTF-8, 16 colours): for each run
// of changed cells the cheapest way there (a move, or rewriting the cells between), each stretch
// of one look in its cheapest form (written out, repeated where the terminal may repeat it,
// erased, the cursor left where an erase leaves it) and an attribute change
// naming only the visible parts that differ.
std::size_t LowerBoundBytes(const ScreenState& before, const ScreenState& after,
                            const TerminalCaps& caps);
