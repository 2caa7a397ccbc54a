// Built without the terminfo library: every terminal is taken to be xterm-like, as a terminal
// without a terminfo entry is, except the one every system names that cannot place the cursor.
#include <cstdlib>
#include <cstring>

#include "terminal/terminfo_caps.h"

TerminalCaps CapsFromTerminfo(const char* term) {
  if (term == nullptr) term = std::getenv("TERM");
  TerminalCaps caps = XtermLikeCaps();
  caps.cup = term == nullptr || std::strcmp(term, "dumb") != 0;
  return caps;
}
