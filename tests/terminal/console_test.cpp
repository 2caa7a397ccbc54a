// The console: its colours, clearing, and text written at the cursor, on the screen and (once
// the terminal has been given back) on standard output.
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "terminal/console.h"
#include "textscreen/screen.h"
#include "textscreen/screen_rows.h"
#include "textscreen/sgr.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConsole(24);
    ResetScreen(25);
  }
};

TEST_F(ConsoleTest, TextColorIsModSixteenAndBlinksAboveFifteen) {
  struct Case {
    int color, foreground;
    bool blink;
  };
  constexpr Case kCases[] = {{0, 0, false},  {7, 7, false},  {15, 15, false}, {16, 0, true},
                             {30, 14, true}, {31, 15, true}, {142, 14, true}, {9, 9, false}};
  for (const Case& c : kCases) {
    SetTextColor(c.color);
    EXPECT_EQ(Console.foreground, c.foreground) << c.color;
    EXPECT_EQ(Console.blink, c.blink) << c.color;
  }
}

TEST_F(ConsoleTest, TextBackgroundIsModEight) {
  struct Case {
    int color, background;
  };
  constexpr Case kCases[] = {{0, 0}, {7, 7}, {8, 0}, {9, 1}, {15, 7}, {20, 4}};
  for (const Case& c : kCases) {
    SetTextBackground(c.color);
    EXPECT_EQ(Console.background, c.background) << c.color;
  }
}

TEST_F(ConsoleTest, AttrCombinesForegroundBackgroundAndBlink) {
  SetTextColor(9);
  SetTextBackground(0);
  EXPECT_EQ(ConsoleAttr(), 0x09);
  SetTextColor(30);
  SetTextBackground(1);
  EXPECT_EQ(ConsoleAttr(), 0x9E);
}

TEST_F(ConsoleTest, ClearScreenBlanksInTheConsoleColorsAndHomesTheCursor) {
  FillArea(1, 1, 80, 25, 4, 2, 'x');
  PlaceCursor(40, 20);
  SetTextColor(15);
  SetTextBackground(1);
  ClearScreen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowPicture(row), std::string(80, ' '));
    EXPECT_EQ(CellAt(1, row).attr, 0x1F);
    EXPECT_EQ(CellAt(80, row).attr, 0x1F);
  }
  EXPECT_EQ(ReadCursor().column, 1);
  EXPECT_EQ(ReadCursor().row, 1);
  SetTextColor(16 + 2);
  ClearScreen();
  EXPECT_EQ(CellAt(33, 13).attr, 0x92);
}

TEST_F(ConsoleTest, OutputGoesAtTheCursorAndALineBreakStartsTheNextRow) {
  SetTextColor(9);
  PlaceCursor(11, 9);
  ConsoleWrite("M");
  EXPECT_EQ(RowPicture(9, 10, 12), " M ");
  EXPECT_EQ(CellAt(11, 9).attr, 9);
  EXPECT_EQ(ReadCursor().column, 12);
  PlaceCursor(5, 3);
  ConsoleWrite("ab\ncd");
  EXPECT_EQ(RowPicture(3, 1, 8), "    ab  ");
  EXPECT_EQ(RowPicture(4, 1, 8), "cd      ");
  EXPECT_EQ(ReadCursor().column, 3);
  EXPECT_EQ(ReadCursor().row, 4);
  ConsoleWriteLine("e");
  EXPECT_EQ(RowPicture(4, 1, 4), "cde ");
  EXPECT_EQ(ReadCursor().column, 1);
  EXPECT_EQ(ReadCursor().row, 5);
}

TEST_F(ConsoleTest, OutputPastColumnEightyContinuesOnTheNextRow) {
  PlaceCursor(79, 1);
  ConsoleWrite("xyz");
  EXPECT_EQ(RowPicture(1, 78, 80), " xy");
  EXPECT_EQ(RowPicture(2, 1, 2), "z ");
}

TEST_F(ConsoleTest, LineBreakOnTheBottomRowScrollsTheWindowUp) {
  SetTextBackground(1);
  WriteAt(1, 1, 7, "top");
  PlaceCursor(1, 25);
  ConsoleWrite("a\nb");
  EXPECT_EQ(RowPicture(1, 1, 3), "   ");
  EXPECT_EQ(RowPicture(24, 1, 2), "a ");
  EXPECT_EQ(RowPicture(25, 1, 2), "b ");
  EXPECT_EQ(CellAt(80, 25).attr, 0x17) << "the new row is blank in the console colours";
}

TEST_F(ConsoleTest, LastRowIsWhatStartUpFound) {
  EXPECT_EQ(Console.lastRow, 24);
  ResetConsole(42);
  EXPECT_EQ(Console.lastRow, 42);
}

// Standard output redirected into a pipe for the length of one write.
std::string CapturedOutput(std::string_view text) {
  std::fflush(stdout);
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(fds[1], STDOUT_FILENO);
  ConsoleWrite(text);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(fds[1]);
  std::string out;
  char chunk[1024];
  ssize_t n;
  while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0)
    out.append(chunk, static_cast<std::size_t>(n));
  ::close(fds[0]);
  return out;
}

TEST_F(ConsoleTest, ReleasedConsoleWritesColoredLinesOnStandardOutput) {
  Console.released = true;
  SetTextColor(14);
  SetTextBackground(0);
  const std::string color(SgrFull(0x0E, SgrStyle{}).View());
  EXPECT_EQ(CapturedOutput("HUEFORGE\n\n\xDB!\n"),
            color + "HUEFORGE\x1b[0m\n\n" + color + "\xE2\x96\x88!\x1b[0m\n");
  EXPECT_EQ(RowPicture(1, 1, 8), "        ") << "nothing is drawn on the screen";
}

}  // namespace
