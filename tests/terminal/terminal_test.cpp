// The terminal module run for real: each case runs in a child process on a fresh pseudo-terminal,
// in its own foreground process group below a small shell (so that stop signals work), while
// the test reads the terminal back through an emulator and looks at the terminal's modes.
#include "terminal/terminal.h"
#include "terminal/terminal_input.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/process_view.h"
#include "support/pty_session.h"
#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"
#include "textscreen/screen.h"
#include "textscreen/vterm_replay.h"

namespace {

void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
}

// What the user had on the terminal before the program started.
constexpr std::string_view kShellText = "user$ hueforge";

// The program body below a shell; with shellAnswersStops the shell answers stops as a
// job-control shell does.
PtyOptions UnderShell(std::function<int(int)> body, bool shellAnswersStops = false,
                      int columns = 80, int rows = 25) {
  PtyOptions options;
  options.columns = columns;
  options.rows = rows;
  options.body = std::move(body);
  options.underShell = true;
  options.shellAnswersStops = shellAnswersStops;
  options.shownBefore = std::string(kShellText);
  return options;
}

// The program's mode: of the signal keys only suspend is left.
bool RawMode(const termios& mode) {
  return (mode.c_lflag & (ECHO | ICANON | IEXTEN)) == 0 && (mode.c_lflag & ISIG) != 0 &&
         mode.c_cc[VINTR] == _POSIX_VDISABLE && mode.c_cc[VQUIT] == _POSIX_VDISABLE &&
         mode.c_cc[VSUSP] == 0x1A && (mode.c_iflag & (IXON | ICRNL)) == 0 &&
         (mode.c_oflag & OPOST) == 0;
}

bool CookedMode(const termios& mode) {
  return (mode.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG) &&
         (mode.c_oflag & OPOST) != 0;
}

int ExitCode(PtySession& s) {
  const ExitStatus end = s.WaitExit();
  return end.exited ? end.code : -1;
}

// The row as the terminal shows it, trailing blanks kept.
std::string ShownRow(const PtySession& s, int row) { return EmulatorRowText(s.Terminal(), row); }

void DrawTestScreen() {
  ResetScreen(25);
  HideCursor();
  FillBox(1, 1, 80, 25, 3, 0, 1);
  WriteColors(3, 2, 14, 1, "terminal module");
  WriteAt(80, 25, 0x4F, "\x02");
}

ScreenState TestScreen() {
  DrawTestScreen();
  return Screen;
}

std::string ScreenDiff(const PtySession& s, const ScreenState& screen) {
  return CompareWithScreen(s.Terminal(), screen, false);
}

// Draws the test screen, takes the terminal and reads keys until 'q', reporting each other one;
// after a resize it presents the screen again, as the key reader does.
int ShowAndReadKeys(int reportFd) {
  DrawTestScreen();
  TerminalStart();
  std::uint8_t key = 0;
  TerminalPresent();
  for (;;) {
    if (TerminalRead(&key, 1, -1) == 0) {
      WindowSize size;
      TerminalResized(size);
      TerminalPresent();
      continue;
    }
    if (key == 'q') break;
    WriteLine(reportFd, "key");
  }
  TerminalRelease();
  return 0;
}

// The program has the terminal again, repainted, and still reads keys until 'q'.
void ExpectTakenBackThenEnds(PtySession& s, const ScreenState& drawn) {
  EXPECT_TRUE(s.Props().altScreen);
  EXPECT_TRUE(RawMode(s.LineSettings()));
  EXPECT_EQ(ScreenDiff(s, drawn), "");
  s.Send("aq");
  EXPECT_EQ(s.ReadReport(), "key");
  EXPECT_EQ(ExitCode(s), 0);
  EXPECT_FALSE(s.Props().altScreen);
}

struct AvailableCase {
  int columns;
  int rows;
  bool terminal;     // false: standard input is not a terminal
  const char* term;  // $TERM, when not the session's
  const char* expected;
};

// A window too small is waited for later, not refused.
TEST(Terminal, RefusesWhatIsNotAFullScreenTerminal) {
  const AvailableCase cases[] = {
      {80, 25, true, nullptr, "ok 80x25"},
      {200, 60, true, nullptr, "ok 200x60"},
      {72, 20, true, nullptr, "ok 72x20"},
      {80, 25, true, "no-such-terminal-anywhere", "ok 80x25"},  // taken to be xterm-like
      {80, 25, false, nullptr, "standard input and output must be a terminal; input is not"},
      {80, 25, true, "dumb", "the terminal cannot place the cursor (TERM=dumb)"},
  };
  for (const AvailableCase& c : cases) {
    SCOPED_TRACE(c.expected);
    PtyOptions options = UnderShell(
        [&c](int reportFd) {
          if (!c.terminal) ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
          if (c.term != nullptr) ::setenv("TERM", c.term, 1);
          std::string problem;
          const bool available = TerminalAvailable(problem);
          const TerminalSize size = TerminalCurrentSize();
          WriteLine(reportFd, available ? "ok " + std::to_string(size.columns) + "x" +
                                              std::to_string(size.rows)
                                        : problem);
          return 0;
        },
        false, c.columns, c.rows);
    options.shownBefore.clear();
    PtySession s;
    ASSERT_TRUE(s.Start(options));
    EXPECT_EQ(s.ReadReport(), c.expected);
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_EQ(ShownRow(s, 1).substr(0, 5), "     ") << "touched the terminal";
  }
}

// The ways a run can give the terminal back: the normal end, a signal handler, and leaving
// without either (exit with the terminal still taken).
struct GiveBackCase {
  const char* name;
  std::function<void()> giveBack;
  bool returns;  // the program goes on after giving the terminal back
};

TEST(Terminal, EveryWayOutGivesTheTerminalBackAsItWasFound) {
  const GiveBackCase cases[] = {
      {"release", [] { TerminalRelease(); }, true},
      {"release twice",
       [] {
         TerminalRelease();
         TerminalRelease();
       },
       true},
      {"signal handler",
       [] {
         ::signal(SIGTERM, [](int) {
           TerminalReleaseFromSignal();
           ::_exit(0);
         });
         ::raise(SIGTERM);
       },
       false},
      {"exit", [] { std::exit(0); }, false},
  };
  const ScreenState drawn = TestScreen();
  for (const GiveBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_TRUE(s.Start(UnderShell([&c](int reportFd) {
      DrawTestScreen();
      TerminalStart();
      TerminalSetMouse(true);
      TerminalPresent();
      WriteLine(reportFd, "shown");
      std::uint8_t go = 0;
      TerminalRead(&go, 1, 5000);
      c.giveBack();
      WriteLine(reportFd, !TerminalActive() ? "given back" : "still held");
      return 0;
    })));
    ASSERT_EQ(s.ReadReport(), "shown");
    EXPECT_TRUE(s.WaitUntil([&] { return ScreenDiff(s, drawn).empty(); })) << ScreenDiff(s, drawn);
    EXPECT_TRUE(s.Props().altScreen);
    EXPECT_FALSE(s.Props().cursorVisible);
    EXPECT_NE(s.Props().mouse, 0);
    EXPECT_TRUE(RawMode(s.LineSettings()));
    s.Send("g");
    const std::string after = s.ReadReport();
    if (c.returns) {
      EXPECT_EQ(after, "given back");
    }
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_FALSE(s.Props().altScreen);
    EXPECT_TRUE(s.Props().cursorVisible);
    EXPECT_EQ(s.Props().mouse, 0);
    EXPECT_EQ(ShownRow(s, 1).substr(0, kShellText.size()), kShellText);
    EXPECT_TRUE(s.LineSettingsRestored());
  }
}

// Stopped from outside, the program gives the terminal back first; continued, it takes it again
// and repaints everything.
TEST(Terminal, StopGivesTheTerminalBackAndContinueRepaints) {
  const ScreenState drawn = TestScreen();
  PtySession s;
  ASSERT_TRUE(s.Start(UnderShell(ShowAndReadKeys)));
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Props().altScreen);
  EXPECT_EQ(ScreenDiff(s, drawn), "");

  s.Signal(SIGTSTP);
  ASSERT_TRUE(s.WaitForState('T'));
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Props().altScreen; }));
  EXPECT_TRUE(s.Props().cursorVisible);
  EXPECT_TRUE(CookedMode(s.LineSettings()));

  s.FeedTerminal("\x1b[?1049h\x1b[2J");  // whatever is left on the alternate screen is lost
  s.FeedTerminal("\x1b[?1049l");
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitIdle());
  ExpectTakenBackThenEnds(s, drawn);
}

// Shows the test screen with mouse reporting on, as a colour screen does, and reads keys until
// 'q'.
int ShowWithMouseAndReadKeys(int reportFd) {
  DrawTestScreen();
  TerminalStart();
  TerminalSetMouse(true);
  return ShowAndReadKeys(reportFd);
}

// Whether the terminal is as the shell had it: main screen, cursor shown, no mouse reports,
// wrap on (the last wrap setting sent) and the shell's line settings.
std::string WhatIsStillTaken(const PtySession& s) {
  std::string taken;
  if (s.Props().altScreen) taken += " alternate screen;";
  if (!s.Props().cursorVisible) taken += " cursor hidden;";
  if (s.Props().mouse != 0) taken += " mouse reporting;";
  const std::string& out = s.Output();
  const std::size_t wrapOff = out.rfind("\x1b[?7l");
  if (wrapOff != std::string::npos && wrapOff > out.rfind("\x1b[?7h")) taken += " wrap off;";
  if (!CookedMode(s.LineSettings())) taken += " line settings;";
  return taken;
}

void SpinFor(std::chrono::microseconds gap) {
  const auto end = std::chrono::steady_clock::now() + gap;
  while (std::chrono::steady_clock::now() < end) {}
}

// Ctrl+Z twice in quick succession, at every gap from 0 to 1 ms, a few times each, and with a
// continue between them: whatever the timing, every stop gives the terminal back first, and a
// continue after each stop takes it again. Stops close together may stop the program once or
// twice; it ends up running with the terminal, and then quiet: nothing woken keeps it drawing.
TEST(Terminal, StopsInQuickSuccessionEachGiveTheTerminalBack) {
  struct Sequence {
    const char* name;
    std::vector<int> signals;  // sent one gap apart
  };
  const Sequence sequences[] = {
      {"stop, stop", {SIGTSTP, SIGTSTP}},
      {"stop, continue, stop", {SIGTSTP, SIGCONT, SIGTSTP}},
  };
  const ScreenState drawn = TestScreen();
  PtySession s;
  PtyOptions options = UnderShell(ShowWithMouseAndReadKeys);
  options.deadlineMs = 100000;  // some 200 tries, slow where only ps shows the program's state
  ASSERT_TRUE(s.Start(options));
  ASSERT_TRUE(s.WaitIdle());
  for (int round = 0; round < 5; ++round) {
    for (const Sequence& sequence : sequences) {
      for (int gapUs = 0; gapUs <= 1000; gapUs += 50) {
        SCOPED_TRACE(std::string(sequence.name) + ", " + std::to_string(gapUs) + " us apart");
        for (std::size_t i = 0; i < sequence.signals.size(); ++i) {
          if (i > 0) SpinFor(std::chrono::microseconds(gapUs));
          s.Signal(sequence.signals[i]);
        }
        for (int stops = 0;; ++stops) {
          ASSERT_LT(stops, 3) << "stopped again after every continue";
          ASSERT_TRUE(s.WaitUntil([&] {
            return s.ProgramState() == 'T' || (stops > 0 && WaitsForInput(s.ProgramPid()));
          }));
          if (s.ProgramState() != 'T') break;
          s.WaitUntil([&] { return WhatIsStillTaken(s).empty(); }, 500);
          ASSERT_EQ(WhatIsStillTaken(s), "") << "at stop " << stops + 1;
          s.Signal(SIGCONT);
          ASSERT_TRUE(s.WaitUntil([&] { return s.ProgramState() != 'T'; }));
        }
        // Running on and waiting for keys, with the terminal taken again.
        ASSERT_TRUE(s.WaitUntil([&] {
          return s.Props().altScreen && s.Props().mouse != 0 && RawMode(s.LineSettings());
        })) << WhatIsStillTaken(s);
        // Where only ps shows the state, idle takes a quiet spell, too long to wait out each time.
        if (SystemCallsVisible()) {
          ASSERT_TRUE(s.WaitIdle());
        }
      }
      ASSERT_TRUE(s.WaitIdle());
    }
  }
  ExpectTakenBackThenEnds(s, drawn);
}

// Continued in the background the program leaves the terminal to the shell; typing there makes
// it stop to read, and brought back to the foreground it repaints at once, though the shell
// took what was typed and no key is waiting for it.
TEST(Terminal, ContinuedInTheBackgroundThenBroughtBackRepaintsWithoutAKey) {
  const ScreenState drawn = TestScreen();
  PtySession s;
  ASSERT_TRUE(s.Start(UnderShell(ShowAndReadKeys, true)));
  ASSERT_TRUE(s.WaitIdle());

  s.Signal(SIGTSTP);
  ASSERT_TRUE(s.WaitUntil([&] { return s.ForegroundGroup() != s.ProgramPid(); }));
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_NE(s.ProgramState(), 'T');
  EXPECT_FALSE(s.Props().altScreen);
  EXPECT_TRUE(CookedMode(s.LineSettings()));

  s.FeedTerminal("\x1b[?1049h\x1b[2J\x1b[?1049l");  // the alternate screen lost meanwhile
  s.Send("ls\r");
  ASSERT_TRUE(s.WaitUntil([&] { return s.ForegroundGroup() == s.ProgramPid(); }));
  ASSERT_TRUE(s.WaitIdle());
  ExpectTakenBackThenEnds(s, drawn);
}

volatile sig_atomic_t EndAsked = 0;

// The ways out once more, now while the program runs on in the background after a stop: the
// terminal was given back at the stop and belongs to the shell, whose own modes and screen
// must stay as they are.
TEST(Terminal, EndingInTheBackgroundLeavesTheShellsTerminalAlone) {
  const GiveBackCase cases[] = {
      {"release", [] { TerminalRelease(); }, true},
      {"signal handler", [] { TerminalReleaseFromSignal(); }, true},
  };
  const ScreenState drawn = TestScreen();
  for (const GiveBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_TRUE(s.Start(UnderShell(
        [&c](int reportFd) {
          ::signal(SIGTERM, [](int) { EndAsked = 1; });
          DrawTestScreen();
          TerminalStart();
          TerminalPresent();
          std::uint8_t key = 0;
          while (EndAsked == 0) TerminalRead(&key, 1, 20);
          c.giveBack();
          WriteLine(reportFd, "ended");
          return 0;
        },
        true)));
    ASSERT_TRUE(s.WaitUntil([&] { return ScreenDiff(s, drawn).empty(); })) << ScreenDiff(s, drawn);
    ASSERT_TRUE(s.Props().altScreen);
    s.Signal(SIGTSTP);
    ASSERT_TRUE(s.WaitUntil([&] {
      return !s.Props().altScreen && s.ForegroundGroup() != s.ProgramPid() &&
             s.ProgramState() != 'T';
    }));
    s.FeedTerminal("\r\n[1]+  Stopped\r\nuser$ ");
    termios shellMode = s.LineSettings();
    shellMode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    ASSERT_TRUE(s.SetLineSettings(shellMode));
    const int cursorColumn = s.CursorColumn();
    const int cursorRow = s.CursorRow();

    s.Signal(SIGTERM);
    EXPECT_EQ(s.ReadReport(), "ended");
    const termios now = s.LineSettings();
    EXPECT_EQ(ExitCode(s), 0);
    EXPECT_EQ(now.c_lflag, shellMode.c_lflag);
    EXPECT_EQ(s.CursorRow(), cursorRow);
    EXPECT_EQ(s.CursorColumn(), cursorColumn);
    EXPECT_EQ(ShownRow(s, 3).substr(0, 6), "user$ ");
  }
}

// A resize changes nothing in the program; the next presentation repaints the whole terminal.
TEST(Terminal, ResizeRepaintsEverythingAtTheNextPresentation) {
  PtySession s;
  ASSERT_TRUE(s.Start(UnderShell(ShowAndReadKeys)));
  ASSERT_TRUE(s.WaitIdle());
  s.FeedTerminal("\x1b[2;3H\x1b[0mXXXXXXX\x1b[30;60H\x1b[0mstray");
  s.Resize(100, 30);
  ASSERT_TRUE(s.WaitIdle());
  for (int row = 1; row <= 30; ++row)
    for (int column = row <= 25 ? 81 : 1; column <= 100; ++column)
      ASSERT_EQ(s.Cell(column, row), TermCell{}) << column << "," << row;
  EXPECT_EQ(ScreenDiff(s, TestScreen()), "");
  s.Send("q");
  EXPECT_EQ(ExitCode(s), 0);
}

TEST(Terminal, ReadTimesOutWithNothingAndReturnsWhatArrives) {
  PtySession s;
  ASSERT_TRUE(s.Start(UnderShell([](int reportFd) {
    ResetScreen(25);
    TerminalStart();
    std::uint8_t buffer[16];
    WriteLine(reportFd, "timeout " + std::to_string(TerminalRead(buffer, 16, 30)));
    const int n = TerminalRead(buffer, 16, 5000);
    WriteLine(reportFd,
              "read " + std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n)));
    WriteLine(reportFd, "erase " + std::to_string(TerminalEraseChar()));
    TerminalRelease();
    return 0;
  })));
  EXPECT_EQ(s.ReadReport(), "timeout 0");
  s.Send("\x1b[A\r");
  EXPECT_EQ(s.ReadReport(), "read \x1b[A\r");
  const termios mode = s.LineSettings();
  EXPECT_EQ(s.ReadReport(), "erase " + std::to_string(mode.c_cc[VERASE] == 8 ? 8 : 127));
  EXPECT_EQ(ExitCode(s), 0);
}

// On the way out the terminal may have stopped reading (a frozen link): the write gives up at its
// deadline, and the terminal, shared with the shell, is left blocking as it was.
TEST(Terminal, LimitedWritesGiveUpOnATerminalThatStopsReading) {
  PtySession s;
  ASSERT_TRUE(s.Start(UnderShell([](int reportFd) {
    ResetScreen(25);
    TerminalStart();
    TerminalLimitWrites(300);
    const bool written = TerminalWriteAll(std::string(1 << 20, 'x'));
    const bool blocking = (::fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK) == 0;
    WriteLine(reportFd, std::string(written ? "written" : "gave up") +
                            (blocking ? ", blocking" : ", non-blocking"));
    TerminalReleaseFromSignal();
    return 0;
  })));
  s.StopReading();
  EXPECT_EQ(s.ReadReport(), "gave up, blocking");
  EXPECT_EQ(ExitCode(s), 0);
}

int ReportFd = -1;

// The program's end number goes to the test instead of the error report.
void ReportEnd(int number) {
  WriteLine(ReportFd, "end " + std::to_string(number));
  ::_exit(0);
}

// Closing the far end hangs the terminal up; the program sees only its read fail (no SIGHUP
// reaches it here) and ends as on a hang-up.
TEST(Terminal, AFailedReadEndsAsAHangUp) {
  PtySession s;
  ASSERT_TRUE(s.Start(UnderShell([](int reportFd) {
    ::signal(SIGHUP, SIG_IGN);
    ReportFd = reportFd;
    SetFatalHandler(ReportEnd);
    ResetScreen(25);
    TerminalStart();
    WriteLine(reportFd, "reading");
    std::uint8_t buffer[16];
    TerminalRead(buffer, sizeof buffer, -1);
    WriteLine(reportFd, "read returned");
    return 0;
  })));
  ASSERT_EQ(s.ReadReport(), "reading");
  ASSERT_TRUE(s.WaitIdle());
  s.HangUp();
  EXPECT_EQ(s.ReadReport(), "end 255");
}

// A give back that fails says what failed instead of ending the program, and gives back what it
// can; the release ends the program with the same number.
struct FailedGiveBackCase {
  const char* name;
  int stream;          // the descriptor that fails: output (writes) or input (the mode)
  const char* device;  // what stands in for the terminal there
  int error;
};

TEST(Terminal, AGiveBackThatFailsSaysWhatFailedAndGivesBackTheRest) {
  const FailedGiveBackCase cases[] = {
      {"output fails", STDOUT_FILENO, "/dev/full", ErrorNumbers::WriteFault},
      {"mode cannot be set", STDIN_FILENO, "/dev/null", ErrorNumbers::GeneralFailure},
  };
  for (const FailedGiveBackCase& c : cases) {
    for (const bool release : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (release ? ", release" : ", give back"));
      PtySession s;
      ASSERT_TRUE(s.Start(UnderShell([&c, release](int reportFd) {
        ReportFd = reportFd;
        SetFatalHandler(ReportEnd);
        DrawTestScreen();
        TerminalStart();
        TerminalPresent();
        const int terminal = ::dup(c.stream);
        ::dup2(::open(c.device, O_RDWR), c.stream);
        if (release) TerminalRelease();
        const int result = TerminalGiveBack();
        ::dup2(terminal, c.stream);
        WriteLine(reportFd, "result " + std::to_string(result) +
                                (TerminalActive() ? ", still held" : ", given back"));
        return 0;
      })));
      const std::string expected = std::to_string(c.error);
      EXPECT_EQ(s.ReadReport(),
                release ? "end " + expected : "result " + expected + ", given back");
      EXPECT_EQ(ExitCode(s), 0);
      if (c.stream == STDOUT_FILENO) {
        EXPECT_TRUE(s.LineSettingsRestored());
      } else {
        EXPECT_FALSE(s.Props().altScreen);
        EXPECT_TRUE(s.Props().cursorVisible);
      }
    }
  }
}

}  // namespace
