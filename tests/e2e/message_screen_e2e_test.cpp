// The message screen on a real terminal: M, a few keys, Esc, with the colours read back.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_fixture.h"

namespace {

TEST(MessageScreenE2E, EditsTheQuotedLinesAndGivesTheMenuBack) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send("m");
  ASSERT_TRUE(s.WaitIdle());
  // The defaults: header labels 15 on 0, quotes 14 on 0, the status line 15 on 1.
  ExpectCells(s, {{1, 1, U'D', 15, 0},
                  {2, 10, U'H', 14, 0},
                  {1, 5, U'\u2500', 9, 0},
                  {8, 25, U'T', 15, 1},
                  {79, 25, U'7', 15, 1}});
  EXPECT_EQ(s.RowText(10), " HtM> Well, what kind of funny program is this?");

  s.Send(" ");
  s.Send(KeyBytes::Up);
  s.Send(KeyBytes::Right);
  ASSERT_TRUE(s.WaitIdle());
  ExpectCells(s, {{2, 10, U'H', 15, 1}, {80, 12, U' ', 15, 1}, {1, 8, U'H', 7, 0}});
  EXPECT_EQ(s.RowText(25).substr(0, 26), "Change Quoted Text Colors ");
  EXPECT_EQ(s.RowText(25).substr(76), " 31");

  ExpectMenuBack(s);
}

}  // namespace
