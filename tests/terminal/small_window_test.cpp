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

// One row in every window, never wrapped: the long form where it fits, a short one that keeps the
// way out where it does not, and below the shortest form that one cut.
TEST(SmallWindow, TheSmallWindowNoticeFitsItsWindow) {
  struct NoticeCase {
    TerminalSize size;
    const char* notice;
  };
  const NoticeCase cases[] = {
      {{80, 24}, "HUEFORGE needs 80x25; this window is 80x24. Enlarge it, or press Ctrl+C to end."},
      {{79, 100}, "HUEFORGE needs 80x25 (now 79x100); Ctrl+C ends."},
      {{60, 20}, "HUEFORGE needs 80x25 (now 60x20); Ctrl+C ends."},
      {{46, 20}, "HUEFORGE needs 80x25 (now 46x20); Ctrl+C ends."},
      {{45, 20}, "Needs 80x25; Ctrl+C ends."},
      {{25, 5}, "Needs 80x25; Ctrl+C ends."},
      {{10, 5}, "Needs 80x2"},
      {{1, 1}, "N"},
  };
  for (const NoticeCase& c : cases) EXPECT_EQ(SmallWindowNotice(c.size), c.notice);
}

}  // namespace
