// The terminal module run for real: each case runs in a child process on a fresh pseudo-terminal,
// in its own foreground process group (as under a shell, so that stop signals work), while the
// test reads the terminal back through an emulator and looks at the terminal's modes.
#include "textscreen/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "textscreen/fatal.h"
#include "textscreen/screen.h"
#include "vterm_replay.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PtyRun {
  pid_t shell = -1;
  pid_t program = -1;
  int master = -1;
  int reports = -1;  // lines the program writes about itself
  ReplayTerminal term;
  PtyRun(int rows, int columns) : term(rows, columns) {}
};

void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
}

// A job-control shell's answer to its job stopping: "bg" when the job was stopped from outside,
// and when the job in the background stops to read, the shell takes the line the user typed
// and "fg".
void BackgroundThenForeground(pid_t program, int stopSignal) {
  if (stopSignal == SIGTSTP) {
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  } else {
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    ::tcsetpgrp(STDIN_FILENO, program);
  }
  ::kill(program, SIGCONT);
}

// The shell: puts the program into its own foreground group and ends with the program's
// status; the program tells the test its pid first. With jobControl it answers stops as
// BackgroundThenForeground.
[[noreturn]] void RunShell(int reportFd, const std::function<int(int)>& body,
                           bool jobControl = false) {
  const pid_t program = ::fork();
  if (program == 0) {
    // Whichever of the two takes the terminal first, the program must not be stopped for it.
    ::setpgid(0, 0);
    ::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::signal(SIGTTOU, SIG_DFL);
    // Told by the program itself, so that it comes before anything the program reports.
    WriteLine(reportFd, "pid " + std::to_string(::getpid()));
    ::_exit(body(reportFd));
  }
  ::setpgid(program, program);
  ::signal(SIGTTOU, SIG_IGN);
  ::tcsetpgrp(STDIN_FILENO, program);
  int status = 0;
  for (;;) {
    if (::waitpid(program, &status, jobControl ? WUNTRACED : 0) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (!WIFSTOPPED(status)) break;
    BackgroundThenForeground(program, WSTOPSIG(status));
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

std::string ReadReport(PtyRun& run, int limitMs = 5000) {
  std::string line;
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (Clock::now() < end) {
    pollfd in{run.reports, POLLIN, 0};
    if (::poll(&in, 1, 50) <= 0) continue;
    char ch = 0;
    if (::read(run.reports, &ch, 1) != 1) break;
    if (ch == '\n') return line;
    line += ch;
  }
  return line;
}

void Start(PtyRun& run, const std::function<int(int)>& body, bool jobControl = false) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(run.term.rows);
  ws.ws_col = static_cast<unsigned short>(run.term.columns);
  run.shell = ::forkpty(&run.master, nullptr, nullptr, &ws);
  ASSERT_GE(run.shell, 0);
  if (run.shell == 0) {
    ::close(pipeFds[0]);
    RunShell(pipeFds[1], body, jobControl);
  }
  ::close(pipeFds[1]);
  run.reports = pipeFds[0];
  const std::string pid = ReadReport(run);
  ASSERT_EQ(pid.rfind("pid ", 0), 0u) << pid;
  run.program = std::stoi(pid.substr(4));
}

// Feeds what the program writes into the emulator until it has been quiet for a while.
void Settle(PtyRun& run, int quietMs = 150, int limitMs = 5000) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  char buffer[4096];
  while (Clock::now() < end) {
    pollfd in{run.master, POLLIN, 0};
    if (::poll(&in, 1, quietMs) <= 0) return;
    const ssize_t n = ::read(run.master, buffer, sizeof buffer);
    if (n <= 0) return;
    Feed(run.term, std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

int Finish(PtyRun& run) {
  const auto end = Clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (::waitpid(run.shell, &status, WNOHANG) == 0) {
    Settle(run, 20, 100);
    if (Clock::now() > end) {
      ::kill(run.program, SIGKILL);
      ::kill(run.shell, SIGKILL);
      ::waitpid(run.shell, &status, 0);
      break;
    }
  }
  Settle(run, 20, 200);
  ::close(run.master);
  ::close(run.reports);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

bool WaitForState(pid_t pid, char state) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < end) {
    if (ProcessState(pid) == state) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The program's mode: of the signal keys only suspend is left.
bool RawMode(int master) {
  termios mode{};
  ::tcgetattr(master, &mode);
  return (mode.c_lflag & (ECHO | ICANON | IEXTEN)) == 0 && (mode.c_lflag & ISIG) != 0 &&
         mode.c_cc[VINTR] == _POSIX_VDISABLE && mode.c_cc[VQUIT] == _POSIX_VDISABLE &&
         mode.c_cc[VSUSP] == 0x1A && (mode.c_iflag & (IXON | ICRNL)) == 0 &&
         (mode.c_oflag & OPOST) == 0;
}

bool CookedMode(int master) {
  termios mode{};
  ::tcgetattr(master, &mode);
  return (mode.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG) &&
         (mode.c_oflag & OPOST) != 0;
}

void DrawTestScreen() {
  ResetScreen(25);
  HideCursor();
  FillBox(1, 1, 80, 25, 3, 0, 1);
  WriteColors(3, 2, 14, 1, "terminal module");
  WriteAt(80, 25, 0x4F, "\x02");
}

// What the user had on the terminal before the program started.
constexpr std::string_view kShellText = "user$ hueforge";

struct AvailableCase {
  int columns;
  int rows;
  bool terminal;  // false: standard input is not a terminal
  const char* expected;
};

// A window too small is waited for later, not refused.
TEST(Terminal, RefusesWhatIsNotATerminal) {
  const AvailableCase cases[] = {
      {80, 25, true, "ok 80x25"},
      {200, 60, true, "ok 200x60"},
      {72, 20, true, "ok 72x20"},
      {80, 25, false, "standard input and output must be a terminal"},
  };
  for (const AvailableCase& c : cases) {
    PtyRun run(c.rows, c.columns);
    Start(run, [&c](int reportFd) {
      if (!c.terminal) ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
      std::string problem;
      const bool available = TerminalAvailable(problem);
      const TerminalSize size = TerminalCurrentSize();
      WriteLine(reportFd,
                available ? "ok " + std::to_string(size.columns) + "x" + std::to_string(size.rows)
                          : problem);
      return 0;
    });
    EXPECT_EQ(ReadReport(run), c.expected);
    EXPECT_EQ(Finish(run), 0);
    EXPECT_EQ(ShownRowText(run.term, 0).substr(0, 5), "     ") << "touched the terminal";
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
  for (const GiveBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run(25, 80);
    Feed(run.term, kShellText);
    const termios before = [&run] {
      termios t{};
      ::tcgetattr(run.master, &t);
      return t;
    }();
    Start(run, [&c](int reportFd) {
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
    });
    ASSERT_EQ(ReadReport(run), "shown");
    Settle(run);
    EXPECT_TRUE(run.term.altScreen);
    EXPECT_FALSE(run.term.cursorVisible);
    EXPECT_NE(run.term.mouse, 0);
    EXPECT_TRUE(RawMode(run.master));
    EXPECT_EQ(CompareWithScreen(
                  run.term,
                  [] {
                    DrawTestScreen();
                    return Screen;
                  }(),
                  false),
              "");
    ASSERT_EQ(::write(run.master, "g", 1), 1);
    const std::string after = ReadReport(run);
    if (c.returns) {
      EXPECT_EQ(after, "given back");
    }
    EXPECT_EQ(Finish(run), 0);
    EXPECT_FALSE(run.term.altScreen);
    EXPECT_TRUE(run.term.cursorVisible);
    EXPECT_EQ(run.term.mouse, 0);
    EXPECT_EQ(ShownRowText(run.term, 0).substr(0, kShellText.size()), kShellText);
    termios now{};
    ::tcgetattr(run.master, &now);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
  }
}

// Stopped from outside, the program gives the terminal back first; continued, it takes it again
// and repaints everything.
TEST(Terminal, StopGivesTheTerminalBackAndContinueRepaints) {
  PtyRun run(25, 80);
  Feed(run.term, kShellText);
  Start(run, [](int reportFd) {
    DrawTestScreen();
    TerminalStart();
    std::uint8_t key = 0;
    TerminalPresent();
    while (TerminalRead(&key, 1, -1) == 1 && key != 'q') WriteLine(reportFd, "key");
    TerminalRelease();
    return 0;
  });
  Settle(run);
  DrawTestScreen();
  const ScreenState drawn = Screen;
  ASSERT_TRUE(run.term.altScreen);
  EXPECT_EQ(CompareWithScreen(run.term, drawn, false), "");

  ASSERT_EQ(::kill(run.program, SIGTSTP), 0);
  ASSERT_TRUE(WaitForState(run.program, 'T'));
  Settle(run);
  EXPECT_FALSE(run.term.altScreen);
  EXPECT_TRUE(run.term.cursorVisible);
  EXPECT_TRUE(CookedMode(run.master));

  Feed(run.term, "\x1b[?1049h\x1b[2J");  // whatever is left on the alternate screen is lost
  Feed(run.term, "\x1b[?1049l");
  ASSERT_EQ(::kill(run.program, SIGCONT), 0);
  Settle(run);
  EXPECT_TRUE(run.term.altScreen);
  EXPECT_TRUE(RawMode(run.master));
  EXPECT_EQ(CompareWithScreen(run.term, drawn, false), "");

  ASSERT_EQ(::write(run.master, "aq", 2), 2);
  EXPECT_EQ(ReadReport(run), "key");
  EXPECT_EQ(Finish(run), 0);
  EXPECT_FALSE(run.term.altScreen);
}

// Continued in the background the program leaves the terminal to the shell; typing there makes
// it stop to read, and brought back to the foreground it repaints at once, though the shell
// took what was typed and no key is waiting for it.
TEST(Terminal, ContinuedInTheBackgroundThenBroughtBackRepaintsWithoutAKey) {
  PtyRun run(25, 80);
  Start(
      run,
      [](int reportFd) {
        DrawTestScreen();
        TerminalStart();
        std::uint8_t key = 0;
        TerminalPresent();
        while (TerminalRead(&key, 1, -1) == 1 && key != 'q') WriteLine(reportFd, "key");
        TerminalRelease();
        return 0;
      },
      true);
  Settle(run);
  DrawTestScreen();
  const ScreenState drawn = Screen;

  ASSERT_EQ(::kill(run.program, SIGTSTP), 0);
  Settle(run);
  ASSERT_NE(ProcessState(run.program), 'T');
  EXPECT_FALSE(run.term.altScreen);
  EXPECT_TRUE(CookedMode(run.master));

  Feed(run.term, "\x1b[?1049h\x1b[2J\x1b[?1049l");  // the alternate screen lost meanwhile
  ASSERT_EQ(::write(run.master, "ls\r", 3), 3);
  Settle(run);
  EXPECT_TRUE(run.term.altScreen);
  EXPECT_TRUE(RawMode(run.master));
  EXPECT_EQ(CompareWithScreen(run.term, drawn, false), "");

  ASSERT_EQ(::write(run.master, "aq", 2), 2);
  EXPECT_EQ(ReadReport(run), "key");
  EXPECT_EQ(Finish(run), 0);
  EXPECT_FALSE(run.term.altScreen);
}

volatile sig_atomic_t g_endAsked = 0;

// The ways out once more, now while the program runs on in the background after a stop: the
// terminal was given back at the stop and belongs to the shell, whose own modes and screen
// must stay as they are.
TEST(Terminal, EndingInTheBackgroundLeavesTheShellsTerminalAlone) {
  const GiveBackCase cases[] = {
      {"release", [] { TerminalRelease(); }, true},
      {"signal handler", [] { TerminalReleaseFromSignal(); }, true},
  };
  for (const GiveBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run(25, 80);
    Feed(run.term, kShellText);
    Start(
        run,
        [&c](int reportFd) {
          ::signal(SIGTERM, [](int) { g_endAsked = 1; });
          DrawTestScreen();
          TerminalStart();
          TerminalPresent();
          std::uint8_t key = 0;
          while (g_endAsked == 0) TerminalRead(&key, 1, 20);
          c.giveBack();
          WriteLine(reportFd, "ended");
          return 0;
        },
        true);
    Settle(run);
    ASSERT_TRUE(run.term.altScreen);
    ASSERT_EQ(::kill(run.program, SIGTSTP), 0);
    Settle(run);
    ASSERT_FALSE(run.term.altScreen);
    Feed(run.term, "\r\n[1]+  Stopped\r\nuser$ ");
    termios shellMode{};
    ::tcgetattr(run.master, &shellMode);
    shellMode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    ASSERT_EQ(::tcsetattr(run.master, TCSANOW, &shellMode), 0);
    const VTermPos cursor = ShownCursor(run.term);

    ASSERT_EQ(::kill(run.program, SIGTERM), 0);
    EXPECT_EQ(ReadReport(run), "ended");
    termios now{};
    ASSERT_EQ(::tcgetattr(run.master, &now), 0);
    EXPECT_EQ(Finish(run), 0);
    EXPECT_EQ(now.c_lflag, shellMode.c_lflag);
    EXPECT_EQ(ShownCursor(run.term).row, cursor.row);
    EXPECT_EQ(ShownCursor(run.term).col, cursor.col);
    EXPECT_EQ(ShownRowText(run.term, 2).substr(0, 6), "user$ ");
  }
}

// A resize changes nothing in the program; the next presentation repaints the whole terminal.
TEST(Terminal, ResizeRepaintsEverythingAtTheNextPresentation) {
  PtyRun run(25, 80);
  Start(run, [](int) {
    DrawTestScreen();
    TerminalStart();
    std::uint8_t key = 0;
    TerminalPresent();
    while (TerminalRead(&key, 1, -1) == 1 && key != 'q') {}
    TerminalRelease();
    return 0;
  });
  Settle(run);
  Feed(run.term, "\x1b[2;3H\x1b[0mXXXXXXX\x1b[30;60H\x1b[0mstray");
  vterm_set_size(run.term.vt, 30, 100);
  run.term.rows = 30;
  run.term.columns = 100;
  winsize ws{};
  ws.ws_row = 30;
  ws.ws_col = 100;
  ASSERT_EQ(::ioctl(run.master, TIOCSWINSZ, &ws), 0);
  Settle(run);
  for (int row = 0; row < 30; ++row)
    for (int column = row < 25 ? 80 : 0; column < 100; ++column)
      ASSERT_EQ(ShownAt(run.term, column, row), ShownCell{}) << column << "," << row;
  DrawTestScreen();
  EXPECT_EQ(CompareWithScreen(run.term, Screen, false), "");
  ASSERT_EQ(::write(run.master, "q", 1), 1);
  EXPECT_EQ(Finish(run), 0);
}

TEST(Terminal, ReadTimesOutWithNothingAndReturnsWhatArrives) {
  PtyRun run(25, 80);
  Start(run, [](int reportFd) {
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
  });
  EXPECT_EQ(ReadReport(run), "timeout 0");
  ASSERT_EQ(::write(run.master, "\x1b[A\r", 4), 4);
  EXPECT_EQ(ReadReport(run), "read \x1b[A\r");
  termios mode{};
  ::tcgetattr(run.master, &mode);
  EXPECT_EQ(ReadReport(run), "erase " + std::to_string(mode.c_cc[VERASE] == 8 ? 8 : 127));
  EXPECT_EQ(Finish(run), 0);
}

struct FitCase {
  TerminalSize size;
  bool fits;
};

TEST(Terminal, OnlyAWindowOfAtLeast80x25Fits) {
  const FitCase cases[] = {{{80, 25}, true},  {{200, 60}, true}, {{79, 25}, false},
                           {{80, 24}, false}, {{79, 50}, false}, {{1, 1}, false}};
  for (const FitCase& c : cases)
    EXPECT_EQ(WindowFits(c.size), c.fits) << c.size.columns << "x" << c.size.rows;
  EXPECT_EQ(SmallWindowNotice({80, 24}),
            "HUEFORGE needs at least 80x25; this window is 80x24. Enlarge it, or press Ctrl+C.");
}

// On the way out the terminal may have stopped reading (a frozen link): the write gives up at its
// deadline, and the terminal, shared with the shell, is left blocking as it was.
TEST(Terminal, LimitedWritesGiveUpOnATerminalThatStopsReading) {
  PtyRun run(25, 80);
  Start(run, [](int reportFd) {
    ResetScreen(25);
    TerminalStart();
    TerminalLimitWrites(300);
    const bool written = TerminalWriteAll(std::string(1 << 20, 'x'));
    const bool blocking = (::fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK) == 0;
    WriteLine(reportFd, std::string(written ? "written" : "gave up") +
                            (blocking ? ", blocking" : ", non-blocking"));
    TerminalReleaseFromSignal();
    return 0;
  });
  EXPECT_EQ(ReadReport(run), "gave up, blocking");
  EXPECT_EQ(Finish(run), 0);
}

int g_reportFd = -1;

// The program's end number goes to the test instead of the error report.
void ReportEnd(int number) {
  WriteLine(g_reportFd, "end " + std::to_string(number));
  ::_exit(0);
}

// Closing the far end hangs the terminal up; the program sees only its read fail (no SIGHUP
// reaches it here) and ends as on a hang-up.
TEST(Terminal, AFailedReadEndsAsAHangUp) {
  PtyRun run(25, 80);
  Start(run, [](int reportFd) {
    ::signal(SIGHUP, SIG_IGN);
    g_reportFd = reportFd;
    SetFatalHandler(ReportEnd);
    ResetScreen(25);
    TerminalStart();
    WriteLine(reportFd, "reading");
    std::uint8_t buffer[16];
    TerminalRead(buffer, sizeof buffer, -1);
    WriteLine(reportFd, "read returned");
    return 0;
  });
  ASSERT_EQ(ReadReport(run), "reading");
  Settle(run);
  ::close(run.master);
  EXPECT_EQ(ReadReport(run), "end 255");
  int status = 0;
  ::kill(run.shell, SIGKILL);
  ::waitpid(run.shell, &status, 0);
  ::close(run.reports);
}

}  // namespace
