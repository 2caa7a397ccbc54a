// What the presenter learns of a terminal from its terminfo entry.
#include <gtest/gtest.h>

#include "terminal/terminfo_caps.h"
#include "textscreen/terminal_caps.h"

namespace {

TEST(TerminalCaps, AcscPairsGiveTheTerminalsBytes) {
  struct Case {
    const char* acsc;
    char vt100;
    char shown;
  };
  const Case cases[] = {
      {"qqxxjj", 'q', 'q'},   {"q\xC4x\xB3", 'x', '\xB3'},
      {"q\xC4x\xB3", 'l', 0},  // not in the entry: none
      {"++,,qq", '+', 0},      // arrows are not line drawing
      {"qqx", 'x', 0},         // a pair cut short
  };
  for (const Case& c : cases) {
    TerminalCaps caps;
    ReadAcsPairs(caps, c.acsc);
    EXPECT_EQ(caps.acs[static_cast<std::size_t>(c.vt100)], c.shown) << c.acsc << " " << c.vt100;
  }
}

// The entries named are part of every terminfo database (Debian's ncurses-base).
TEST(TerminalCaps, ReadFromTheTerminfoEntry) {
  struct Case {
    const char* term;
    bool rep, ech, el, bce;
    const char* enterAcs;
  };
  const Case cases[] = {
      {"xterm-256color", true, true, true, true, "\x1b(0"},
      {"linux", false, true, true, true, "\x1b)0\x0e"},
      {"vt100", false, false, true, false, "\x1b(B\x1b)0\x0e"},
      {"no-such-terminal-anywhere", true, true, true, true, "\x1b(0"},  // xterm-like
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TerminalCaps caps = CapsFromTerminfo(c.term);
    EXPECT_EQ(caps.rep, c.rep);
    EXPECT_EQ(caps.ech, c.ech);
    EXPECT_EQ(caps.el, c.el);
    EXPECT_EQ(caps.bce, c.bce);
    EXPECT_EQ(caps.enterAcs.View(), c.enterAcs);
    EXPECT_EQ(caps.acs['q'], 'q');
  }
}

// A full screen needs the cursor placed anywhere; an entry without cup cannot.
TEST(TerminalCaps, CursorAddressingFromTheEntry) {
  const std::pair<const char*, bool> cases[] = {{"xterm-256color", true},
                                                {"vt100", true},
                                                {"dumb", false},
                                                {"no-such-terminal-anywhere", true}};
  for (const auto& [term, cup] : cases) EXPECT_EQ(CapsFromTerminfo(term).cup, cup) << term;
}

}  // namespace
