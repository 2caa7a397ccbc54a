// The terminal changing under the program: a resize, and a stop signal from outside.
#include <signal.h>

#include <gtest/gtest.h>

#include "e2e/main_menu_picture.h"
#include "e2e/program_fixture.h"

namespace {

struct ResizeCase {
  int columns;
  int rows;
};

// ScreenRows stays as it was fixed at start; the whole screen is painted again.
const ResizeCase kResizes[] = {{100, 30}, {80, 50}, {120, 25}};

TEST(JobControlE2E, AResizeRepaintsTheMenuAtItsFirstHeight) {
  for (const ResizeCase& c : kResizes) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    s.Resize(c.columns, c.rows);
    ASSERT_TRUE(s.WaitIdle());
    ASSERT_TRUE(s.Running());
    EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
    if (c.rows > 25) {
      EXPECT_EQ(BlankDiff(s, 1, 26, c.columns, c.rows), "");
    }
    if (c.columns > 80) {
      EXPECT_EQ(BlankDiff(s, 81, 1, c.columns, c.rows), "");
    }
    s.Send("q");
    ASSERT_TRUE(s.WaitIdle());
    s.Send("n");
    EXPECT_EQ(s.WaitExit().code, 0);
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
  EXPECT_EQ(PictureDiff(s, {34, 12, {"Save changes (Y/N)"}, {}}, {}), "") << s.Picture();
  s.Send("n");
  EXPECT_EQ(s.WaitExit().code, 0);
  EXPECT_EQ(TerminalGivenBackProblems(s), "");
}

}  // namespace
