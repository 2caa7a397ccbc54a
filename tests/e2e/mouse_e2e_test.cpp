// The mouse on the message screen through a real terminal: a click picks a field, the wheel
// changes it, a click in the palette sets it, and mouse reporting stays on back in the menu.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_fixture.h"

namespace {

// An SGR mouse report of a turn of the wheel away from the user.
std::string WheelUp(int column, int row) {
  return "\x1b[<64;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

TEST(MouseE2E, ClickWheelAndPaletteOnTheMessageScreen) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send("m");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_NE(s.Props().mouse, 0) << "no mouse reporting while the screen waits";

  s.Send(Click(30, 11));  // a quoted line
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.RowText(25).substr(0, 25), "Change Quoted Text Colors");
  EXPECT_EQ(s.RowText(25).substr(76), " 14");

  s.Send(WheelUp(60, 20));
  ASSERT_TRUE(s.WaitIdle());
  ExpectCells(s, {{2, 10, U'H', 15, 0}, {1, 8, U'H', 7, 0}});
  EXPECT_EQ(s.RowText(25).substr(76), " 15");

  // The palette: foreground f on background b is sampled at column 25 + 2f, row 9 + b.
  s.Send("p");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_NE(s.Props().mouse, 0);
  s.Send(Click(25 + 2 * 3, 9 + 2));
  ASSERT_TRUE(s.WaitIdle());
  ExpectCells(s, {{2, 10, U'H', 3, 2}, {2, 11, U'H', 3, 2}, {1, 9, U' ', 7, 0}});
  EXPECT_EQ(s.RowText(25).substr(76), " 35");

  ExpectMenuBack(s);
  EXPECT_NE(s.Props().mouse, 0) << "the menu takes clicks too";
}

}  // namespace
