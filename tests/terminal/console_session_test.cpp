// The Windows console module's decisions: the input mode it runs with and gives back, what a
// presentation writes as the window changes, and the blink timer.
#include "terminal/console_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ConsoleModes;

// The modes found: the console's usual one (QuickEdit and insert on), one with QuickEdit off,
// one set without the extended flags (which the console then did not take), none at all.
TEST(ConsoleSession, TheInputModeFoundIsGivenBackAndQuickEditIsOffMeanwhile) {
  constexpr std::uint32_t kAutoPosition = 0x0100;
  constexpr std::uint32_t kUsual = ProcessedInput | LineInput | EchoInput | MouseInput |
                                   InsertMode | QuickEditMode | ExtendedFlags | kAutoPosition;
  struct ModeCase {
    std::uint32_t found;
    std::uint32_t givenBack;
  };
  const ModeCase cases[] = {
      {kUsual, kUsual},
      {kUsual & ~QuickEditMode, kUsual & ~QuickEditMode},
      {ProcessedInput | LineInput | EchoInput | ExtendedFlags,
       ProcessedInput | LineInput | EchoInput | ExtendedFlags},
      {ProcessedInput | LineInput | EchoInput | QuickEditMode,
       ProcessedInput | LineInput | EchoInput | QuickEditMode | ExtendedFlags},
      {ProcessedInput | InsertMode, ProcessedInput | InsertMode | ExtendedFlags},
      {0, 0},
  };
  for (const ModeCase& c : cases) EXPECT_EQ(InputModeToGiveBack(c.found), c.givenBack) << c.found;

  // While running: QuickEdit and insert off and the console told so, Ctrl+C a signal, no line
  // editing, mouse and window events on.
  EXPECT_EQ(kOwnInputMode & (QuickEditMode | InsertMode | LineInput | EchoInput), 0u);
  EXPECT_EQ(kOwnInputMode & (ExtendedFlags | ProcessedInput | MouseInput | WindowInput),
            ExtendedFlags | ProcessedInput | MouseInput | WindowInput);
}

struct PresentStep {
  TerminalSize window;
  bool fit;
  ConsoleWrite write;
};

void ExpectSteps(TerminalSize found, const std::vector<PresentStep>& steps) {
  ConsoleShown shown{found};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const PresentStep& step = steps[i];
    SCOPED_TRACE(testing::Message()
                 << "step " << i << ": " << step.window.columns << "x" << step.window.rows);
    EXPECT_EQ(TakeWindowSize(shown, step.window), step.fit);
    EXPECT_EQ(NextWrite(shown), step.write);
    EXPECT_EQ(shown.fitted, step.window);
  }
}

TEST(ConsoleSession, AResizeFitsTheBufferAndWritesTheWholeFrame) {
  ExpectSteps({80, 25}, {
                            {{80, 25}, false, ConsoleWrite::WholeFrame},
                            {{80, 25}, false, ConsoleWrite::ChangedRuns},
                            {{120, 40}, true, ConsoleWrite::WholeFrame},
                            {{120, 40}, false, ConsoleWrite::ChangedRuns},
                            {{80, 50}, true, ConsoleWrite::WholeFrame},
                        });
}

// The notice once per size, the frame whole again once the window fits.
TEST(ConsoleSession, ASmallWindowShowsTheNoticeUntilItFits) {
  ExpectSteps({80, 25}, {
                            {{80, 25}, false, ConsoleWrite::WholeFrame},
                            {{60, 20}, true, ConsoleWrite::Notice},
                            {{60, 20}, false, ConsoleWrite::Nothing},
                            {{79, 25}, true, ConsoleWrite::Notice},
                            {{80, 25}, true, ConsoleWrite::WholeFrame},
                            {{80, 25}, false, ConsoleWrite::ChangedRuns},
                        });
  ExpectSteps({40, 10}, {
                            {{40, 10}, false, ConsoleWrite::Notice},
                            {{40, 10}, false, ConsoleWrite::Nothing},
                            {{100, 30}, true, ConsoleWrite::WholeFrame},
                        });
}

// One clock through a run: blinking text appears, the phases change every 250 ms, a frame that
// still shows blinking text does not restart them, and the clock stops when none is left.
TEST(ConsoleSession, TheBlinkPhaseChangesEveryQuarterSecondWhileBlinkingTextIsShown) {
  BlinkClock clock;
  KeepBlinkClock(clock, false, 1000);
  EXPECT_FALSE(BlinkPhaseDue(clock, 5000));
  EXPECT_TRUE(clock.on);

  KeepBlinkClock(clock, true, 1000);
  EXPECT_FALSE(BlinkPhaseDue(clock, 1249));
  EXPECT_TRUE(BlinkPhaseDue(clock, 1250));
  EXPECT_FALSE(clock.on);
  KeepBlinkClock(clock, true, 1300);
  EXPECT_FALSE(BlinkPhaseDue(clock, 1499));
  EXPECT_TRUE(BlinkPhaseDue(clock, 1500));
  EXPECT_TRUE(clock.on);
  EXPECT_TRUE(BlinkPhaseDue(clock, 1800));  // a late wake-up changes the phase once
  EXPECT_FALSE(BlinkPhaseDue(clock, 1900));
  EXPECT_FALSE(clock.on);

  KeepBlinkClock(clock, false, 1950);  // gone in the phase that hides it
  EXPECT_TRUE(clock.on);
  EXPECT_FALSE(BlinkPhaseDue(clock, 9000));
  KeepBlinkClock(clock, true, 9000);  // back: a whole phase seen first
  EXPECT_FALSE(BlinkPhaseDue(clock, 9249));
  EXPECT_TRUE(BlinkPhaseDue(clock, 9250));
}

TEST(ConsoleSession, TheWaitForInputEndsAtTheLimitOrTheNextBlinkPhase) {
  struct WaitCase {
    int timeoutMs;
    std::uint64_t nowMs;  // the wait started at 1000
    bool blinking;        // the next phase at 1250
    bool windowFits;
    std::optional<std::uint64_t> waitMs;
  };
  const WaitCase cases[] = {
      {-1, 1000, false, true, std::nullopt},  // no limit, no blinking: no timer at all
      {100, 1000, false, true, 100},
      {100, 1060, false, true, 40},
      {100, 1200, false, true, 0},  // the limit passed
      {-1, 1000, true, true, 250},
      {-1, 1200, true, true, 50},
      {-1, 1300, true, true, 0},  // the phase change is late
      {100, 1000, true, true, 100},
      {1000, 1100, true, true, 150},
      {100, 1000, true, false, std::nullopt},  // the notice: neither runs
      {-1, 1000, false, false, std::nullopt},
  };
  for (const WaitCase& c : cases) {
    const BlinkClock clock{c.blinking, true, 1250};
    EXPECT_EQ(InputWaitMs(c.timeoutMs, 1000, c.nowMs, clock, c.windowFits), c.waitMs)
        << c.timeoutMs << " at " << c.nowMs << (c.blinking ? " blinking" : "")
        << (c.windowFits ? "" : " too small");
  }
}

}  // namespace

namespace {

// Only a console of the program's own, whose window closes with it, waits at the end.
TEST(ConsoleSession, TheWindowIsHeldAtTheEndOnlyWhereItClosesWithTheProgram) {
  struct HoldCase {
    const char* where;
    std::uint32_t processes;
    bool windowShown;
    bool underWine;
    bool held;
  };
  const HoldCase cases[] = {
      {"a double-click: a console window of its own", 1, true, false, true},
      {"a double-click with Windows Terminal as the console", 1, false, false, true},
      {"cmd or PowerShell", 2, true, false, false},
      {"Windows Terminal's shell", 3, false, false, false},
      {"wineconsole", 1, true, true, true},
      {"Wine from a Unix terminal", 1, false, true, false},
      {"Wine's cmd", 3, false, true, false},
      {"no console list", 0, true, false, false},
  };
  for (const HoldCase& c : cases)
    EXPECT_EQ(HoldsWindowAtEnd(c.processes, c.windowShown, c.underWine), c.held) << c.where;
}

}  // namespace
