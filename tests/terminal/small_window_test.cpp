// The window the screen needs and the notice shown in its place, the same on every system.
#include <gtest/gtest.h>

#include "terminal/terminal.h"

namespace {

struct FitCase {
  TerminalSize size;
  bool fits;
};

TEST(SmallWindow, OnlyAWindowOfAtLeast80x25Fits) {
  const FitCase cases[] = {{{80, 25}, true},  {{200, 60}, true}, {{79, 25}, false},
                           {{80, 24}, false}, {{79, 50}, false}, {{1, 1}, false}};
  for (const FitCase& c : cases)
    EXPECT_EQ(WindowFits(c.size), c.fits) << c.size.columns << "x" << c.size.rows;
}

// One row in every window: the whole notice fits 80 columns, and a narrower window cuts it.
TEST(SmallWindow, TheSmallWindowNoticeFitsItsWindow) {
  struct NoticeCase {
    TerminalSize size;
    const char* notice;
  };
  const NoticeCase cases[] = {
      {{80, 24}, "HUEFORGE needs 80x25; this window is 80x24. Enlarge it, or press Ctrl+C to end."},
      {{79, 100},
       "HUEFORGE needs 80x25; this window is 79x100. Enlarge it, or press Ctrl+C to end"},
      {{60, 20}, "HUEFORGE needs 80x25; this window is 60x20. Enlarge it, or p"},
      {{1, 1}, "H"},
  };
  for (const NoticeCase& c : cases) EXPECT_EQ(SmallWindowNotice(c.size), c.notice);
}

}  // namespace
