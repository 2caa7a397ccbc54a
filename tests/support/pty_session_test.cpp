// The harness itself, proven against small shell programs before it judges the real one.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/process_view.h"
#include "support/pty_session.h"

namespace {

// The script is one argument to sh -c, so the shell does all its parsing. The 10 s deadline
// replaces the 30 s default, and tests adjust the returned options before Start.
PtyOptions Shell(const std::string& script, int columns = 80, int rows = 25) {
  PtyOptions options;
  options.columns = columns;
  options.rows = rows;
  options.argv = {"/bin/sh", "-c", script};
  options.deadlineMs = 10000;
  return options;
}

struct CellCase {
  const char* name;
  // Pasted between single quotes as printf's format, so it must hold no single quote, and a
  // percent sign would start a conversion. The doubled backslash leaves \033 for printf to turn
  // into ESC.
  const char* printf;  // what the program prints at the top-left
  char32_t ch;
  // Palette index, with -1 for the terminal's default colour: 31 gives 1, and the bright 93 gives
  // 11 (93 - 90 + 8).
  int fg;
  int bg;
  bool blink;
};

// Bold with 32 must stay 2 rather than become the bright 10. The octal bytes 342 226 222 are E2 96
// 92, the UTF-8 form of U+2592, so a multibyte character has to land in one cell.
const CellCase kCellCases[] = {
    {"plain", "A", U'A', -1, -1, false},
    {"normal colours", "\\033[31;44mR", U'R', 1, 4, false},
    {"bright foreground", "\\033[93;40mY", U'Y', 11, 0, false},
    {"bold does not brighten", "\\033[1;32mG", U'G', 2, -1, false},
    {"blink", "\\033[5;37;41mB", U'B', 7, 1, true},
    {"blink turned off", "\\033[5;25mN", U'N', -1, -1, false},
    {"UTF-8 box character", "\\342\\226\\222", U'\u2592', -1, -1, false},
};

TEST(PtyCells, ReadBackCharacterColorsAndBlink) {
  for (const CellCase& c : kCellCases) {
    PtySession s;
    ASSERT_TRUE(s.Start(Shell(std::string("printf '") + c.printf + "'")));
    // The cell is looked at after the end, when the output has arrived; an earlier look could find
    // it still blank.
    ExitStatus end = s.WaitExit();
    ASSERT_TRUE(end.exited) << c.name;
    const TermCell cell = s.Cell(1, 1);
    EXPECT_EQ(cell.ch, c.ch) << c.name;
    EXPECT_EQ(cell.fg, c.fg) << c.name;
    EXPECT_EQ(cell.bg, c.bg) << c.name;
    EXPECT_EQ(cell.blink, c.blink) << c.name;
  }
}

struct PropCase {
  const char* name;
  const char* printf;
  bool altScreen;
  // Stays true after the screen is given back, which tells a program that used the alternate
  // screen from one that never did.
  bool altScreenEverOn;
  bool cursorVisible;
  bool mouse;
};

// In the last case 1006 is still set when 1003 is reset, and the mouse must count as off: 1006
// selects how reports are encoded, 1003 whether they are sent.
const PropCase kPropCases[] = {
    {"untouched", "", false, false, true, false},
    {"alternate screen left on", "\\033[?1049h", true, true, true, false},
    {"alternate screen given back", "\\033[?1049h\\033[?1049l", false, true, true, false},
    {"cursor hidden", "\\033[?25l", false, false, false, false},
    {"cursor shown again", "\\033[?25l\\033[?25h", false, false, true, false},
    {"mouse left on", "\\033[?1003h\\033[?1006h", false, false, true, true},
    {"mouse turned off", "\\033[?1003h\\033[?1006h\\033[?1003l", false, false, true, false},
};

TEST(PtyProps, TrackAlternateScreenCursorAndMouse) {
  for (const PropCase& c : kPropCases) {
    PtySession s;
    ASSERT_TRUE(s.Start(Shell(std::string("printf '") + c.printf + "'")));
    s.WaitExit();
    EXPECT_EQ(s.Props().altScreen, c.altScreen) << c.name;
    EXPECT_EQ(s.Props().altScreenEverOn, c.altScreenEverOn) << c.name;
    EXPECT_EQ(s.Props().cursorVisible, c.cursorVisible) << c.name;
    EXPECT_EQ(s.Props().mouse != 0, c.mouse) << c.name;
  }
}

// "before" leaves the cursor on row 2, 1049h saves it, and 1049l restores it with the main screen,
// so "after" lands on row 2. Exactly two lines show that "inside" left nothing behind.
TEST(PtyScreens, MainScreenTextComesBackAfterTheAlternateOne) {
  PtySession s;
  ASSERT_TRUE(
      s.Start(Shell("printf 'before\\n'; printf '\\033[?1049h\\033[Hinside';"
                    "printf '\\033[?1049l'; printf 'after\\n'")));
  s.WaitExit();
  const std::vector<std::string> lines = s.Lines();
  ASSERT_EQ(lines.size(), 2u) << s.Picture();
  EXPECT_EQ(lines[0], "before");
  EXPECT_EQ(lines[1], "after");
}

TEST(PtyRun, SizeDirectoryAndEnvironmentAreFixed) {
  PtySession s;
  ASSERT_TRUE(s.Start(Shell("stty size; pwd; echo \"$TERM $LANG $TZ\"", 100, 30)));
  ExitStatus end = s.WaitExit();
  ASSERT_TRUE(end.exited);
  // stty prints rows before columns, the reverse of the order Shell takes them in.
  EXPECT_EQ(s.RowText(1), "30 100");
  EXPECT_EQ(s.RowText(2), s.WorkDir());
  EXPECT_EQ(s.RowText(3), "xterm-256color C.UTF-8 UTC");
}

TEST(PtyRun, EnvironmentEntriesAddToOrReplaceTheFixedOnes) {
  PtyOptions options = Shell("echo \"$TERM $LANG $EXTRA\"; env | grep -c '^LANG='");
  options.env = {"LANG=C", "EXTRA=1"};
  PtySession s;
  ASSERT_TRUE(s.Start(options));
  ASSERT_TRUE(s.WaitExit().exited);
  EXPECT_EQ(s.RowText(1), "xterm-256color C 1");
  // grep counts the LANG entries: 1 means the new value took the old one's place instead of
  // standing beside it.
  EXPECT_EQ(s.RowText(2), "1");
}

TEST(PtyRun, ExitStatusAndSignalAreReported) {
  {
    PtySession s;
    ASSERT_TRUE(s.Start(Shell("exit 3")));
    ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 3);
  }
  {
    PtySession s;
    ASSERT_TRUE(s.Start(Shell("read x")));
    // The signal must find the shell started and blocked in read; with no trap set, SIGTERM then
    // ends it by default, so a signal is reported and not an exit code.
    ASSERT_TRUE(s.WaitIdle());
    s.Signal(SIGTERM);
    ExitStatus end = s.WaitExit();
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(end.signal, SIGTERM);
  }
}

TEST(PtyRun, ChildPastItsDeadlineIsKilledAndReaped) {
  PtyOptions options = Shell("sleep 30");
  options.deadlineMs = 300;
  PtySession s;
  ASSERT_TRUE(s.Start(options));
  ExitStatus end = s.WaitExit();
  EXPECT_TRUE(end.timedOut);
  EXPECT_EQ(end.signal, SIGKILL);
  // Running looks at the stored pid, so false means the session has let go of its child after the
  // kill.
  EXPECT_FALSE(s.Running());
}

TEST(PtyRun, IdleMeansBlockedOnInputThenKeysArrive) {
  PtySession s;
  ASSERT_TRUE(s.Start(Shell("printf 'ready\\n'; read line; echo \"got $line\"")));
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_TRUE(s.Running());
  EXPECT_EQ(s.RowText(1), "ready");
  s.Send("hi\r");
  ExitStatus end = s.WaitExit();
  ASSERT_TRUE(end.exited);
  // Row 3, because the terminal echoes the typed "hi" on row 2 and its carriage return, taken as a
  // newline, ends that line.
  EXPECT_EQ(s.RowText(3), "got hi") << s.Picture();
}

// Programs that are not yet waiting for the user: idle only once they are, whatever the time.
struct BusyCase {
  const char* name;
  std::vector<std::string> argv;
  std::string keys;  // sent once the program first waits for input
};

// The timed read needs bash, as plain sh need not know -t. In the last case the echoed "k" sits on
// row 1, so the script goes home first and "late" overwrites it.
const BusyCase kBusyCases[] = {
    {"sleeping first", {"/bin/sh", "-c", "sleep 0.3; printf late; read x"}, ""},
    {"waiting with a time limit", {"/bin/bash", "-c", "read -t 0.3 x; printf late; read y"}, ""},
    {"working after a key",
     {"/bin/sh", "-c", "read a; sleep 0.3; printf '\\033[Hlate'; read b"},
     "k\r"},
};

TEST(PtyRun, IdleWaitsOutAProgramThatIsStillWorking) {
  // Without this view WaitIdle settles for a sleeping program with quiet output, which a 0.3 s
  // pause could satisfy too early.
  if (!SystemCallsVisible())
    GTEST_SKIP()
        << "needs the system call a process is in, to tell a timed wait from an untimed one";
  for (const BusyCase& c : kBusyCases) {
    SCOPED_TRACE(c.name);
    PtyOptions options = Shell("");
    options.argv = c.argv;
    PtySession s;
    ASSERT_TRUE(s.Start(options));
    if (!c.keys.empty()) {
      // Puts the key at the first read, so that the next wait has to outlast the sleep that
      // follows it.
      ASSERT_TRUE(s.WaitIdle());
      s.Send(c.keys);
    }
    ASSERT_TRUE(s.WaitIdle());
    // WaitIdle also succeeds when the program has ended, so this rules that out.
    EXPECT_TRUE(s.Running());
    EXPECT_EQ(s.RowText(1), "late") << s.Picture();
  }
}

// A function as the program, below a shell: in a process group of its own that has the
// terminal, and its report lines come back in order.
TEST(PtyRun, ABodyUnderAShellRunsInTheForegroundAndReports) {
  PtyOptions options;
  options.underShell = true;
  options.body = [](int reportFd) {
    // Two report lines: the pid, then whether the body's group holds the terminal and whether the
    // body leads that group.
    const std::string lines = std::to_string(getpid()) + "\n" +
                              (tcgetpgrp(STDIN_FILENO) == getpgrp() ? "foreground" : "not") +
                              (getpgrp() == getpid() ? " leader\n" : "\n");
    [[maybe_unused]] const ssize_t n = write(reportFd, lines.data(), lines.size());
    char byte = 0;  // stays until the test has looked at the terminal's foreground group
    [[maybe_unused]] const ssize_t r = read(STDIN_FILENO, &byte, 1);
    return 7;
  };
  PtySession s;
  ASSERT_TRUE(s.Start(options));
  EXPECT_EQ(s.ReadReport(), std::to_string(s.ProgramPid()));
  EXPECT_EQ(s.ReadReport(), "foreground leader");
  // Has to come before the key is sent, while the body is still blocked in its read and its group
  // exists.
  EXPECT_EQ(s.ForegroundGroup(), s.ProgramPid());
  // The newline is needed: in line mode the terminal hands over nothing, not even to a one-byte
  // read, until the line is complete.
  s.Send("x\n");
  const ExitStatus end = s.WaitExit();
  EXPECT_TRUE(end.exited);
  // The body's result has to come through the shell above it unchanged.
  EXPECT_EQ(end.code, 7);
}

// Below a shell a program's process group is not orphaned: a stop signal stops it, and it goes
// on where it was when continued.
TEST(PtyRun, AProgramUnderAShellStopsAndContinues) {
  PtyOptions options = Shell("printf 'ready\\n'; read line; echo \"got $line\"");
  options.underShell = true;
  PtySession s;
  ASSERT_TRUE(s.Start(options));
  ASSERT_TRUE(s.WaitIdle());
  s.Signal(SIGTSTP);
  // SIGCONT discards a stop signal still pending, so continuing before the stop is seen could mean
  // the program never stopped at all.
  ASSERT_TRUE(s.WaitForState('T'));
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitIdle());
  s.Send("hi\r");
  const ExitStatus end = s.WaitExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(s.RowText(3), "got hi") << s.Picture();
}

TEST(PtyRun, QueriesAreAnsweredByTheTerminal) {
  // The shell asks for the cursor position in raw mode and prints the answer it got.
  PtySession s;
  // Raw mode is needed because the answer has no newline to complete a line, and -echo keeps it
  // off the screen. For row 5, column 7 it is ESC [ 5 ; 7 R, six bytes, hence count=6; od shows
  // ESC as 033 and tr strips the padding.
  ASSERT_TRUE(
      s.Start(Shell("stty raw -echo; printf '\\033[5;7H\\033[6n';"
                    "a=$(dd bs=1 count=6 2>/dev/null | od -An -c | tr -d ' \\n');"
                    "stty sane; printf '\\033[10;1H%s' \"$a\"")));
  ExitStatus end = s.WaitExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(s.RowText(10), "033[5;7R") << s.Picture();
}

TEST(PtyRun, LineSettingsAndShellOutputAfterTheEnd) {
  {
    PtySession s;
    ASSERT_TRUE(s.Start(Shell("printf x")));
    s.WaitExit();
    EXPECT_TRUE(s.LineSettingsRestored());
    std::string why;
    EXPECT_TRUE(s.PrintsLikeAShellAfterwards(&why)) << why;
  }
  {
    PtySession s;
    // Leaves three things changed: raw line settings, wrapping off (?7l) and red on blue.
    ASSERT_TRUE(s.Start(Shell("stty raw -echo; printf '\\033[?7l\\033[31;44m'")));
    s.WaitExit();
    EXPECT_FALSE(s.LineSettingsRestored());
    std::string why;
    EXPECT_FALSE(s.PrintsLikeAShellAfterwards(&why));
    // Both words must be in the text, so the check has to report each problem and not stop at the
    // first.
    EXPECT_NE(why.find("wrap"), std::string::npos) << why;
    EXPECT_NE(why.find("colours"), std::string::npos) << why;
  }
}

TEST(PtyRun, KeysArriveAsBytes) {
  // Idle is judged on the program itself, so the reader must be the session's own process.
  PtySession s;
  // exec puts dd in the shell's place under the same pid. Raw mode lets Ctrl-Q and the erase
  // character through as data; otherwise the terminal would act on them itself.
  ASSERT_TRUE(s.Start(Shell("stty raw -echo; exec dd bs=1 count=4 of=keys 2>/dev/null")));
  // Also ensures that stty has run before the first key is sent.
  ASSERT_TRUE(s.WaitIdle());
  // Alt sends ESC and the letter, so the three sends make 2 + 1 + 1 = 4 bytes, and dd ends by
  // itself at count=4.
  s.Send(KeyBytes::Alt('q'));
  s.Send(KeyBytes::CtrlQ);
  s.Send(KeyBytes::Backspace);
  ExitStatus end = s.WaitExit();
  ASSERT_TRUE(end.exited);
  // dd wrote to a relative path, so the file is in the session's directory; read it while the
  // session lives, since a fresh directory goes away with it.
  EXPECT_EQ(ReadFileBytes(s.WorkDir() + "/keys"), "\x1bq\x11\x7f");
}

}  // namespace
