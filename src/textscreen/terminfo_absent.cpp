// Built without the terminfo library: every terminal is taken to be xterm-like, as a terminal
// without a terminfo entry is.
#include "textscreen/terminal_caps.h"

TerminalCaps CapsFromTerminfo(const char*) { return XtermLikeCaps(); }
