// Every way the program ends: the quit keys and the banner, Ctrl+C and the signals with their
// report, a terminal that stopped reading or hung up; each time the terminal must be given back
// as it was found. And the one refusal: no terminal at all.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "e2e/main_menu_picture.h"
#include "e2e/program_fixture.h"
#include "support/process_view.h"

namespace {

constexpr int kWhite = 15, kYellow = 14, kLightCyan = 11;

struct QuitKey {
  const char* name;
  std::string bytes;
};

const QuitKey kQuitKeys[] = {
    {"q", "q"},
    {"Q", "Q"},
    {"Ctrl+Q", std::string(KeyBytes::CtrlQ)},
    {"Alt+Q", KeyBytes::Alt('q')},
};

// The banner: its first line in white, an empty line, then notice lines in yellow followed by
// contact lines in light cyan. Nothing else on the screen.
void ExpectBanner(const PtySession& s) {
  const std::vector<std::string> lines = s.Lines();
  ASSERT_GE(lines.size(), 4u) << s.Picture();
  EXPECT_EQ(lines[0], "HUEFORGE v1.13");
  for (int column = 1; column <= 14; ++column) {
    EXPECT_EQ(s.Cell(column, 1).fg, PcToPalette(kWhite)) << "column " << column;
  }
  EXPECT_EQ(lines[1], "");
  std::vector<int> colors;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    ASSERT_FALSE(lines[i].empty()) << "blank line " << i + 1 << " inside the banner\n"
                                   << s.Picture();
    colors.push_back(s.Cell(1, static_cast<int>(i) + 1).fg);
  }
  const auto firstCyan = std::find(colors.begin(), colors.end(), PcToPalette(kLightCyan));
  EXPECT_NE(firstCyan, colors.begin()) << "no yellow notice lines";
  EXPECT_NE(firstCyan, colors.end()) << "no light cyan contact lines";
  for (auto it = colors.begin(); it != firstCyan; ++it) EXPECT_EQ(*it, PcToPalette(kYellow));
  for (auto it = firstCyan; it != colors.end(); ++it) EXPECT_EQ(*it, PcToPalette(kLightCyan));
  for (int row = 1; row <= static_cast<int>(lines.size()); ++row) {
    const int bg = s.Cell(1, row).bg;
    EXPECT_TRUE(bg == 0 || bg == -1) << "row " << row << " on background " << bg;
  }
}

TEST(ProgramEndE2E, QuitKeysEndWithTheBannerAndStatus0) {
  for (const QuitKey& key : kQuitKeys) {
    SCOPED_TRACE(key.name);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    s.Send(key.bytes);
    ASSERT_TRUE(s.WaitIdle());
    ASSERT_TRUE(s.Running()) << "the save prompt comes first";
    EXPECT_EQ(PictureDiff(s, kSaveQuestionText, {}), "") << s.Picture();
    s.Send("n");
    const ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
    ExpectBanner(s);
    EXPECT_EQ(TerminalGivenBackProblems(s), "");
    EXPECT_TRUE(FilesBelow(s.WorkDir()).empty());
  }
}

// Whether or not the terminal has an alternate screen to leave, the program ends with what
// follows it starting in column 1, in the terminal's own colours: as ncurses leaves a terminal,
// the cursor at the start of the last row, the colours reset.
TEST(ProgramEndE2E, TheClosingTextStartsInColumnOneOnEveryTerminal) {
  struct Case {
    const char* name;
    bool ignoresAlternateScreen;
    const char* term;
  };
  const Case cases[] = {
      {"a terminal with the alternate screen", false, "TERM=xterm-256color"},
      {"a terminal without it", true, "TERM=xterm-256color"},
      // Erasing there does not paint in the current colour: the last frame ends with the
      // cursor at the end of the bottom row.
      {"GNU screen's default, without it", true, "TERM=screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    PtyOptions options;
    options.ignoresAlternateScreen = c.ignoresAlternateScreen;
    options.env = {c.term};
    ASSERT_TRUE(s.Start(options) && s.WaitIdle());
    QuitWithoutSaving(s);
    EXPECT_EQ(ClosingTextProblems(s), "") << s.Picture();
    EXPECT_EQ(TerminalGivenBackProblems(s), "");
  }
}

// Where in the run Ctrl+C comes, and how the program is stopped from outside.
struct BreakCase {
  const char* name;
  std::string before;  // keys typed first
  std::string key;     // then this key, unless a signal is sent
  int signal;
};

const BreakCase kBreaks[] = {
    {"Ctrl+C at the menu", "", std::string(KeyBytes::CtrlC), 0},
    {"Ctrl+C at the save question", "q", std::string(KeyBytes::CtrlC), 0},
    {"Ctrl+C in the file name", "qy", std::string(KeyBytes::CtrlC), 0},
    {"SIGINT", "", "", SIGINT},
    {"SIGTERM", "", "", SIGTERM},
    {"SIGTERM at the save question", "q", "", SIGTERM},
    {"SIGHUP", "", "", SIGHUP},
    {"SIGQUIT", "", "", SIGQUIT},
};

TEST(ProgramEndE2E, CtrlCAndSignalsEndThroughTheReportWith255) {
  for (const BreakCase& c : kBreaks) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    for (char key : c.before) {
      s.Send(std::string(1, key));
      ASSERT_TRUE(s.WaitIdle());
    }
    if (c.signal != 0) {
      s.Signal(c.signal);
    } else {
      s.Send(c.key);
    }
    const ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited) << "signal " << end.signal;
    EXPECT_EQ(end.code, 255);
    EXPECT_EQ(s.Lines(), ReportLines(255, "Control Break pressed")) << s.Picture();
    EXPECT_EQ(TerminalGivenBackProblems(s), "");
    EXPECT_TRUE(FilesBelow(s.WorkDir()).empty()) << "nothing is saved on a break";
  }
}

// Every repaint after a resize is a full one; unread, they fill the terminal's queue until the
// program is left waiting in a write.
bool FillUntilBlockedWriting(PtySession& s) {
  for (int i = 0; i < 400; ++i) {
    if (BlockedInWrite(s.Pid())) return true;
    s.Resize(i % 2 == 0 ? 81 : 80, 25);
    usleep(10000);
  }
  return false;
}

TEST(ProgramEndE2E, SignalsEndTheProgramWhenTheTerminalStopsReading) {
  if (!SystemCallsVisible())
    GTEST_SKIP() << "needs the system call a process is in (/proc/PID/syscall on Linux)";
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    ASSERT_TRUE(FillUntilBlockedWriting(s));
    s.Signal(signal);
    EXPECT_TRUE(s.EndsUnread(2000)) << "still running 2 s after the signal";
    const ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited) << "signal " << end.signal;
    EXPECT_EQ(end.code, 255);
  }
}

// Under a shell that does not pass the hang-up on, the program learns of it only from a read
// that fails; it ends as on SIGHUP. The shell keeps the status where the test can read it.
TEST(ProgramEndE2E, AHangUpSeenOnlyAsAFailedReadEndsAsAHangUp) {
  PtySession s;
  PtyOptions options;
  options.argv = {"/bin/sh", "-c", "trap '' HUP; \"$0\"; echo $? >status", HueforgeProgram()};
  ASSERT_TRUE(s.Start(options));
  ASSERT_TRUE(s.WaitUntil([&s] {
    return PictureDiff(s, MainMenuPicture(25), MainMenuLegend()).empty();
  })) << s.Picture();
  s.HangUp();
  const ExitStatus end = s.WaitExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(ReadFileBytes(s.WorkDir() + "/status"), "255\n");
}

PtyOptions WithEnvironment(std::vector<std::string> env) {
  PtyOptions options;
  options.env = std::move(env);
  return options;
}

// The program refuses, before touching the terminal, with one line and status 1.
void ExpectRefusedWith(PtySession& s, const std::string& line) {
  const ExitStatus end = s.WaitExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(s.Lines(), std::vector<std::string>{line}) << s.Picture();
  EXPECT_FALSE(s.Props().altScreenEverOn);
  EXPECT_EQ(TerminalGivenBackProblems(s), "");
}

TEST(ProgramEndE2E, NoTerminalOnInputIsRefusedWithOneLineAndStatus1) {
  PtySession s;
  PtyOptions options;
  options.argv = {"/bin/sh", "-c", std::string("exec '") + HueforgeProgram() + "' </dev/null"};
  ASSERT_TRUE(s.Start(options));
  ExpectRefusedWith(s, "hueforge: standard input and output must be a terminal; input is not");
}

TEST(ProgramEndE2E, ATerminalThatCannotPlaceTheCursorIsRefusedWithOneLineAndStatus1) {
  PtySession s;
  ASSERT_TRUE(s.Start(WithEnvironment({"TERM=dumb"})));
  ExpectRefusedWith(s, "hueforge: the terminal cannot place the cursor (TERM=dumb)");
}

// An entry of its own, made with the terminfo compiler: everything but cursor addressing.
TEST(ProgramEndE2E, ATerminfoEntryWithoutCursorAddressingIsRefused) {
  const std::string dir = MakeTempDir();
  WriteFileBytes(dir + "/nocup.src",
                 "nocup|a terminal without cursor addressing,\n"
                 "\tcols#80, lines#25, clear=\\E[H\\E[2J, el=\\E[K,\n");
  const std::string tic = "tic -o '" + dir + "' '" + dir + "/nocup.src' 2>/dev/null";
  if (std::system(tic.c_str()) != 0) {
    RemoveTree(dir);
    GTEST_SKIP() << "no terminfo compiler (tic) to make the entry";
  }
  PtySession s;
  ASSERT_TRUE(s.Start(WithEnvironment({"TERM=nocup", "TERMINFO=" + dir})));
  ExpectRefusedWith(s, "hueforge: the terminal cannot place the cursor (TERM=nocup)");
  RemoveTree(dir);
}

}  // namespace
