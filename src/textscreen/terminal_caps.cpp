#include "textscreen/terminal_caps.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

// The terminfo header defines macros with everyday names; nothing after it may use them.
#include <curses.h>
#include <term.h>

namespace {

constexpr std::string_view kVt100Graphics = "ajklmnqtuvwx";

void IdentityAcs(TerminalCaps& caps) {
  caps.acs.fill(0);
  for (char c : kVt100Graphics) caps.acs[static_cast<std::size_t>(c)] = c;
  caps.enterAcs = MakeCapText("\x1b(0");
  caps.exitAcs = MakeCapText("\x1b(B");
}

// A string capability, empty when the entry has none.
std::string_view StringCap(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool FlagCap(const char* name) { return tigetflag(name) > 0; }

TerminalCaps CapsOfLoadedEntry() {
  TerminalCaps caps;
  caps.rep = !StringCap("rep").empty();
  caps.ech = !StringCap("ech").empty();
  caps.el = !StringCap("el").empty();
  caps.bce = FlagCap("bce");
  const std::string_view enter = StringCap("smacs");
  const std::string_view leave = StringCap("rmacs");
  const std::string_view pairs = StringCap("acsc");
  if (enter.empty() || leave.empty() || pairs.empty()) {
    IdentityAcs(caps);
    return caps;
  }
  // Some terminals must first be told which set the switch selects; telling them each time
  // costs a few bytes and needs no state.
  caps.enterAcs = MakeCapText(std::string(StringCap("enacs")) + std::string(enter));
  caps.exitAcs = MakeCapText(leave);
  ReadAcsPairs(caps, pairs);
  return caps;
}

}  // namespace

CapText MakeCapText(std::string_view text) {
  CapText cap;
  cap.size = std::min(text.size(), cap.data.size());
  std::copy_n(text.begin(), cap.size, cap.data.begin());
  return cap;
}

TerminalCaps XtermLikeCaps() {
  TerminalCaps caps;
  caps.rep = caps.ech = caps.el = caps.bce = true;
  IdentityAcs(caps);
  return caps;
}

void ReadAcsPairs(TerminalCaps& caps, std::string_view acsc) {
  caps.acs.fill(0);
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto from = static_cast<unsigned char>(acsc[i]);
    if (from < caps.acs.size() && kVt100Graphics.find(acsc[i]) != std::string_view::npos)
      caps.acs[from] = acsc[i + 1];
  }
}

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
