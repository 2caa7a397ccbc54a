#pragma once
// What the running terminal can do, as its terminfo entry tells.
#include "textscreen/terminal_caps.h"

// The terminfo entry of `term` (nullptr: $TERM); an xterm-like terminal when there is none.
TerminalCaps CapsFromTerminfo(const char* term);
