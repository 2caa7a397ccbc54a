// What the running terminal can do, from its terminfo entry (ncurses' libtinfo).
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "terminal/terminfo_caps.h"

// The terminfo header defines macros with everyday names; nothing after it may use them.
#include <curses.h>
#include <term.h>

namespace {

// A string capability, empty when the entry has none.
std::string_view StringCap(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool FlagCap(const char* name) { return tigetflag(name) > 0; }

TerminalCaps CapsOfLoadedEntry() {
  // The VT100 graphics set unless the entry names its own; the shortcuts as the entry says.
  TerminalCaps caps = XtermLikeCaps();
  caps.cup = !StringCap("cup").empty();
  caps.rep = !StringCap("rep").empty();
  caps.ech = !StringCap("ech").empty();
  caps.el = !StringCap("el").empty();
  caps.bce = FlagCap("bce");
  const std::string_view enter = StringCap("smacs");
  const std::string_view leave = StringCap("rmacs");
  const std::string_view pairs = StringCap("acsc");
  if (enter.empty() || leave.empty() || pairs.empty()) return caps;
  // Some terminals must first be told which set the switch selects; telling them each time
  // costs a few bytes and needs no state.
  caps.enterAcs = MakeCapText(std::string(StringCap("enacs")) + std::string(enter));
  caps.exitAcs = MakeCapText(leave);
  ReadAcsPairs(caps, pairs);
  return caps;
}

}  // namespace

TerminalCaps CapsFromTerminfo(const char* term) {
  if (term == nullptr) term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return XtermLikeCaps();
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return XtermLikeCaps();
  const TerminalCaps caps = CapsOfLoadedEntry();
  del_curterm(cur_term);
  cur_term = nullptr;
  return caps;
}
