// The terminal changing under the program: a resize, a window too small, a stop from outside
// or by Ctrl+Z, a slow link.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "e2e/main_menu_picture.h"
#include "e2e/program_fixture.h"
#include "support/process_view.h"

namespace {

struct ResizeCase {
  int columns;
  int rows;
};

// The menu is laid out again at the new height, up to 50 rows; the rows past 50 and the columns
// past 80 are cleared.
const ResizeCase kResizes[] = {{100, 30}, {80, 50}, {120, 25}, {90, 60}};

TEST(JobControlE2E, AResizeLaysTheMenuOutAgainAtTheNewHeight) {
  for (const ResizeCase& c : kResizes) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    s.Resize(c.columns, c.rows);
    ASSERT_TRUE(s.WaitIdle());
    ASSERT_TRUE(s.Running());
    const int rows = std::min(c.rows, 50);
    EXPECT_EQ(PictureDiff(s, MainMenuPicture(rows), MainMenuLegend()), "") << s.Picture();
    if (c.rows > 50) {
      EXPECT_EQ(BlankDiff(s, 1, 51, c.columns, c.rows), "");
    }
    if (c.columns > 80) {
      EXPECT_EQ(BlankDiff(s, 81, 1, c.columns, c.rows), "");
    }
    QuitWithoutSaving(s);
    EXPECT_EQ(TerminalGivenBackProblems(s), "");
  }
}

// The session's program leads its own session, as under "xterm -e": its process group is
// orphaned, so the system discards a stop signal's default action and nobody could continue
// it. It must then go on as it was, with the terminal still its own.
TEST(JobControlE2E, AStopThatCannotStopLeavesTheProgramRunningOnItsScreen) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Signal(SIGTSTP);
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Running());
  EXPECT_TRUE(s.Props().altScreen);
  EXPECT_FALSE(s.Props().cursorVisible);
  EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
  s.Send("q");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(PictureDiff(s, kSaveQuestionText, {}), "") << s.Picture();
  s.Send("n");
  EXPECT_EQ(s.WaitExit().code, 0);
  EXPECT_EQ(TerminalGivenBackProblems(s), "");
}

bool MenuShown(const PtySession& s) {
  return PictureDiff(s, MainMenuPicture(25), MainMenuLegend()).empty();
}

// The notice as the window shows it, on one row: the long form where it fits (79 columns for a
// size of two digits each), a short one that keeps the way out in 60, the shortest in 40.
std::vector<std::string> NoticeFor(int columns, int rows) {
  const std::string now = std::to_string(columns) + "x" + std::to_string(rows);
  if (columns >= 79)
    return {"HUEFORGE needs 80x25; this window is " + now +
            ". Enlarge it, or press Ctrl+C to end."};
  if (columns >= 60) return {"HUEFORGE needs 80x25 (now " + now + "); Ctrl+C ends."};
  return {"Needs 80x25; Ctrl+C ends."};
}

struct SmallStart {
  int columns;
  int rows;
  std::string typed;  // while the notice shows: dropped, except Ctrl+C
  bool breaks;
};

const SmallStart kSmallStarts[] = {
    {79, 24, "", false}, {80, 24, "m", false}, {79, 25, "q", false},
    {60, 20, "", false}, {40, 10, "", false},  {79, 24, std::string(KeyBytes::CtrlC), true},
};

TEST(JobControlE2E, AWindowTooSmallAtStartIsWaitedForWithANotice) {
  for (const SmallStart& c : kSmallStarts) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " " + c.typed);
    PtySession s;
    PtyOptions options;
    options.columns = c.columns;
    options.rows = c.rows;
    ASSERT_TRUE(s.Start(options));
    ASSERT_TRUE(s.WaitIdle());
    ASSERT_TRUE(s.Running());
    EXPECT_EQ(s.Lines(), NoticeFor(c.columns, c.rows)) << s.Picture();
    s.Send(c.typed);
    ASSERT_TRUE(s.WaitIdle());
    if (c.breaks) {
      EXPECT_EQ(s.WaitExit().code, 255);
      EXPECT_EQ(s.Lines(), ReportLines(255, "Control Break pressed")) << s.Picture();
      EXPECT_EQ(TerminalGivenBackProblems(s), "");
      continue;
    }
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
    QuitWithoutSaving(s);
    EXPECT_EQ(TerminalGivenBackProblems(s), "");
  }
}

TEST(JobControlE2E, AWindowMadeTooSmallDuringARunShowsTheNoticeUntilItFitsAgain) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send("m");
  ASSERT_TRUE(s.WaitIdle());
  const std::vector<std::string> messageScreen = s.Lines();
  s.Resize(80, 24);
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.Lines(), NoticeFor(80, 24)) << s.Picture();
  s.Send(KeyBytes::Esc);  // not acted on while the screen cannot be seen
  ASSERT_TRUE(s.WaitIdle());
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.Lines(), messageScreen) << s.Picture();
  ExpectMenuBack(s);
}

// Q at the main menu and N at the save question where the session runs a shell command that
// starts the program: an idle wait would watch the shell, so the screen tells when Q was taken.
void QuitWithoutSavingAsTheScreenShows(PtySession& s) {
  s.Send("q");
  ASSERT_TRUE(s.WaitUntil([&s] { return PictureDiff(s, kSaveQuestionText, {}).empty(); }))
      << s.Picture();
  s.Send("n");
  EXPECT_EQ(s.WaitExit().code, 0);
}

// Under a job-control shell, as the user runs it: the menu, then Ctrl+Z; the shell says so and
// waits for a line, then "fg" continues the program.
void StopAtTheMenuUnderAJobControlShell(PtySession& s) {
  PtyOptions options;
  options.argv = {"/bin/sh", "-c", "set -m; \"$0\"; echo stopped $?; read line; fg",
                  HueforgeProgram()};
  ASSERT_TRUE(s.Start(options));
  ASSERT_TRUE(s.WaitUntil([&s] { return MenuShown(s); })) << s.Picture();
  s.Send("\x1a");
  ASSERT_TRUE(s.WaitUntil([&s] { return s.RowText(1) == "stopped 148"; })) << s.Picture();
}

// Ctrl+Z stops the program with the terminal given back; after "fg" it repaints without waiting
// for a key.
TEST(JobControlE2E, CtrlZStopsTheProgramAndFgRepaintsAtOnce) {
  PtySession s;
  ASSERT_NO_FATAL_FAILURE(StopAtTheMenuUnderAJobControlShell(s));
  EXPECT_FALSE(s.Props().altScreen);
  EXPECT_TRUE(s.Props().cursorVisible);
  EXPECT_EQ(s.Props().mouse, 0);
  EXPECT_TRUE(s.LineSettingsRestored());
  s.Send("\r");
  ASSERT_TRUE(s.WaitUntil([&s] { return s.Props().altScreen && MenuShown(s); })) << s.Picture();
  EXPECT_TRUE(s.WaitUntil([&s] { return s.Props().mouse != 0; })) << "no clicks at the menu again";
  QuitWithoutSavingAsTheScreenShows(s);
  EXPECT_EQ(TerminalGivenBackProblems(s), "");
}

// The window resized while the program was stopped: fg lays the screen out at the new height at
// once, without waiting for a key.
TEST(JobControlE2E, AResizeWhileStoppedIsLaidOutWhenBroughtBack) {
  PtySession s;
  ASSERT_NO_FATAL_FAILURE(StopAtTheMenuUnderAJobControlShell(s));
  s.Resize(80, 40);
  s.Send("\r");
  ASSERT_TRUE(s.WaitUntil([&s] {
    return s.Props().altScreen && PictureDiff(s, MainMenuPicture(40), MainMenuLegend()).empty();
  })) << s.Picture();
  QuitWithoutSavingAsTheScreenShows(s);
  EXPECT_EQ(TerminalGivenBackProblems(s), "");
}

// The program in its own foreground process group below a shell, as a job-control shell starts
// it; the shell only waits, so a stop leaves the program stopped until the test continues it.
PtyOptions BelowAShell() {
  PtyOptions options;
  options.underShell = true;
  return options;
}

bool StoppedOrEnded(const PtySession& s) {
  const char state = s.ProgramState();
  return state == 'T' || state == 'Z' || state == '?' || !s.Running();
}

// The report is shown whole; but a Ctrl+Z that reaches the terminal once it is given back is
// echoed as ^Z and, under the terminal's own settings, discards the output it holds that was not
// yet read: then the lines shown are the report's first ones and, when the stop came while the
// report was written, its last ones, with a gap where the discarded lines were.
bool ShowsTheReport(const PtySession& s, const std::vector<std::string>& report) {
  std::vector<std::string> lines = s.Lines();
  if (std::erase(lines, "^Z") == 0) return lines == report;
  if (lines.size() > report.size()) return false;
  const auto head = std::mismatch(lines.begin(), lines.end(), report.begin()).first;
  return std::equal(head, lines.end(), report.end() - (lines.end() - head));
}

// The terminal goes on reading what the program writes, as a real one does: a suspend key typed
// once the program has given the terminal back discards output not yet read.
void ReadOutputFor(PtySession& s, int delayUs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs);
  s.WaitUntil([&end] { return std::chrono::steady_clock::now() >= end; }, delayUs / 1000 + 1);
}

// Ctrl+C ends the program; Ctrl+Z typed right after it stops the program wherever its end has
// got to: before it, while the terminal is given back, or while the report is written. Each
// time the continued program ends as Ctrl+C ends it, with the terminal clean. On a colour
// screen mouse reporting is on, and giving the terminal back waits for late reports: the
// widest window for a stop.
TEST(JobControlE2E, CtrlCThenCtrlZThenContinueAlwaysEndsClean) {
  for (const char* screenKey : {"", "m"})
    for (const int delayUs : {0, 250, 500, 1000, 2000, 5000, 10000, 20000, 45000}) {
      SCOPED_TRACE(std::string(*screenKey != '\0' ? "colour screen, " : "menu, ") +
                   std::to_string(delayUs) + " us");
      PtySession s;
      ASSERT_TRUE(s.Start(BelowAShell()));
      ASSERT_TRUE(s.WaitUntil([&s] { return MenuShown(s); })) << s.Picture();
      s.Send(screenKey);
      ASSERT_TRUE(s.WaitIdle());
      if (delayUs == 0) {
        s.Send(std::string(KeyBytes::CtrlC) + "\x1a");
      } else {
        s.Send(KeyBytes::CtrlC);
        ReadOutputFor(s, delayUs);
        s.Send("\x1a");
      }
      ASSERT_TRUE(s.WaitUntil([&s] { return StoppedOrEnded(s); }));
      s.Signal(SIGCONT);
      const ExitStatus end = s.WaitExit();
      EXPECT_EQ(end.code, 255);
      EXPECT_TRUE(ShowsTheReport(s, ReportLines(255, "Control Break pressed"))) << s.Picture();
      EXPECT_EQ(TerminalGivenBackProblems(s), "");
    }
}

// What was typed before a stop is acted on once the program is continued, not lost to it.
TEST(JobControlE2E, KeysTypedBeforeAStopSurviveIt) {
  PtySession reference;
  ASSERT_TRUE(StartAtMenu(reference)) << reference.Output();
  reference.Send("m");
  ASSERT_TRUE(reference.WaitIdle());
  const std::vector<std::string> messageScreen = reference.Lines();

  PtySession s;
  ASSERT_TRUE(s.Start(BelowAShell()));
  ASSERT_TRUE(s.WaitUntil([&s] { return MenuShown(s); })) << s.Picture();
  ASSERT_TRUE(s.WaitIdle());
  s.Send("m\x1a");
  ASSERT_TRUE(s.WaitForState('T'));
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitUntil([&] { return s.Lines() == messageScreen; })) << s.Picture();
  ExpectMenuBack(s);
  QuitWithoutSaving(s);
  EXPECT_EQ(TerminalGivenBackProblems(s), "");
}

// Started in the background, as `hueforge &` starts it, the program waits until the shell
// brings it to the foreground, then starts as from the foreground.
TEST(JobControlE2E, StartedInTheBackgroundItStartsOnceBroughtToTheForeground) {
  PtySession s;
  PtyOptions options;
  options.argv = {"/bin/sh", "-c", "set -m; \"$0\" & echo \"job $!\"; read line; fg",
                  HueforgeProgram()};
  ASSERT_TRUE(s.Start(options));
  ASSERT_TRUE(s.WaitUntil([&s] { return s.RowText(1).rfind("job ", 0) == 0; })) << s.Picture();
  const pid_t job = std::stoi(s.RowText(1).substr(4));
  ASSERT_TRUE(s.WaitUntil([job] { return ProcessState(job) == 'T'; })) << s.Picture();
  EXPECT_FALSE(s.Props().altScreen);
  s.Send("\r");
  ASSERT_TRUE(s.WaitUntil([&s] { return s.Props().altScreen && MenuShown(s); })) << s.Picture();
  QuitWithoutSavingAsTheScreenShows(s);
  EXPECT_EQ(TerminalGivenBackProblems(s), "");
}

// The message screen's status line after Up, and after Up sent over a slow link: the three
// bytes 100 ms apart. Without a longer ESCDELAY they are Esc and two letters.
std::string StatusAfterUp(const std::vector<std::string>& escdelay, bool slow) {
  PtySession s;
  PtyOptions options;
  if (!escdelay.empty()) options.argv = {"/usr/bin/env", escdelay[0], HueforgeProgram()};
  if (!s.Start(options) || !s.WaitIdle()) return "no start";
  s.Send("m");
  if (!s.WaitIdle()) return "no message screen";
  for (char byte : KeyBytes::Up) {
    s.Send(std::string(1, byte));
    if (slow) usleep(100000);
  }
  if (!s.WaitIdle()) return "no end of the key";
  return s.RowText(25);
}

TEST(JobControlE2E, EscDelayKeepsAnArrowKeySentSlowlyTogether) {
  const std::string up = StatusAfterUp({}, false);
  ASSERT_NE(up.find("Colors"), std::string::npos) << up;
  // Far longer than the gaps, so that a loaded machine cannot split the key; a finished
  // sequence is taken at once, so the long wait costs nothing.
  EXPECT_EQ(StatusAfterUp({"ESCDELAY=3000"}, true), up);
  EXPECT_NE(StatusAfterUp({}, true), up) << "the slow bytes should not pass as Up by default";
}

}  // namespace
