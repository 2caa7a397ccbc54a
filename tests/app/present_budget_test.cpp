// The bytes the presenter sends for the program's own transitions (the menu, every screen, the
// picker): within budget against the fewest that would do, and right as a terminal shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_frames.h"
#include "textscreen/presenter.h"
#include "textscreen/vterm_replay.h"

namespace {

constexpr int kRows = 25;
// A ratio to LowerBoundBytes: a bound of 10 bytes lets 11 pass but not 12, and a bound of 0 allows
// none.
constexpr double kMostOverLowerBound = 1.15;

PresentOptions XtermOptions() {
  PresentOptions options;
  options.terminalRows = kRows;
  options.caps = XtermLikeCaps();
  return options;
}

class PresentBudget : public ::testing::Test {
 protected:
  // Built once for the suite, since ProgramTransitions replays the keys from a reset program for
  // each frame.
  static void SetUpTestSuite() { transitions_ = ProgramTransitions(kRows); }
  static inline std::vector<ProgramTransition> transitions_;
};

TEST_F(PresentBudget, EveryTransitionWithinItsBudget) {
  const PresentOptions options = XtermOptions();
  // The opening frame is drawn from an empty view and not measured; it only supplies the view the
  // first transition starts from.
  Presentation shown = Present(transitions_.front().before, TerminalView{}, options);
  for (const ProgramTransition& t : transitions_) {
    SCOPED_TRACE(t.name);
    shown = Present(t.after, shown.view, options);
    const std::size_t bound = LowerBoundBytes(t.before, t.after, options.caps);
    EXPECT_LE(static_cast<double>(shown.bytes.size()),
              kMostOverLowerBound * static_cast<double>(bound));
  }
}

// An xterm-like terminal without any of the shortcuts.
TerminalCaps NoShortcuts() {
  TerminalCaps caps = XtermLikeCaps();
  caps.rep = caps.ech = caps.el = caps.bce = false;
  return caps;
}

TEST_F(PresentBudget, EveryTransitionShowsTheNewFrameWhateverTheTerminalHas) {
  struct Case {
    const char* name;
    TerminalCaps caps;
    // Sets the presenter's rgb and utf8 and also guides the comparison, so both sides expect the
    // same encoding.
    ShownStyle style;
  };
  const Case cases[] = {
      {"xterm-like", XtermLikeCaps(), {}},
      {"no shortcuts", NoShortcuts(), {}},
      {"24-bit colour", XtermLikeCaps(), {false, true, true}},
      {"narrow character set", XtermLikeCaps(), {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresentOptions options = XtermOptions();
    options.caps = c.caps;
    options.rgb = c.style.rgb;
    options.utf8 = c.style.utf8;
    ReplayTerminal term(kRows, 80);
    // Turns automatic wrapping off, so that a glyph in the last column of the bottom row cannot
    // make the next one scroll the screen.
    Feed(term, "\x1b[?7l");
    Presentation shown = Present(transitions_.front().before, TerminalView{}, options);
    Feed(term, shown.bytes);
    for (const ProgramTransition& t : transitions_) {
      SCOPED_TRACE(t.name);
      shown = Present(t.after, shown.view, options);
      Feed(term, shown.bytes);
      // The terminal is not cleared between transitions, so a wrong cell could persist into later
      // frames; the first mismatch ends the test, remaining cases included.
      ASSERT_EQ(CompareWithScreen(term, t.after, c.style), "");
    }
  }
}

}  // namespace
