// The in-memory screen: drawing operations, frames, clipping, save slots and the cursor.
#include <string>

#include <gtest/gtest.h>

#include "screen_rows.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetScreen(25); }
};

TEST_F(ScreenTest, ResetGivesABlankScreenOfTheHeightCappedAtFifty) {
  EXPECT_EQ(Screen.rows, 25);
  EXPECT_EQ(RowPicture(25), std::string(80, ' '));
  EXPECT_EQ(CellAt(80, 25), (Cell{' ', 7}));
  // Asking for 60 rows gives 50, so the bounds checked below are 80 columns by 50 rows, with
  // column 0 already outside.
  ResetScreen(60);
  EXPECT_EQ(Screen.rows, 50);
  EXPECT_TRUE(OnScreen(80, 50));
  EXPECT_FALSE(OnScreen(81, 50));
  EXPECT_FALSE(OnScreen(1, 51));
  EXPECT_FALSE(OnScreen(0, 1));
}

TEST_F(ScreenTest, MakeAttrKeepsEightBits) {
  struct Case {
    int foreground, background, attr;
  };
  // The background counts modulo 16: {3, 16} loses its fifth bit and gives 0x03, while {15, 8}
  // keeps the top bit, 8 * 16 + 15 = 0x8F.
  constexpr Case kCases[] = {{7, 0, 0x07},   {14, 1, 0x1E}, {0, 7, 0x70},
                             {15, 15, 0xFF}, {3, 16, 0x03}, {15, 8, 0x8F}};
  for (const Case& c : kCases) EXPECT_EQ(MakeAttr(c.foreground, c.background), c.attr);
}

TEST_F(ScreenTest, WriteAtFillsConsecutiveCellsAndLeavesTheCursor) {
  PlaceCursor(40, 12);
  WriteAt(3, 2, 0x1E, "Hello");
  EXPECT_EQ(RowPicture(2, 1, 10), "  Hello   ");
  EXPECT_EQ(RowColors(2, 2, 8), "7 30 30 30 30 30 7");
  // Colors come as a foreground and background pair here, not as one attribute; columns 5 and 6
  // hold the two l's of "Hello".
  WriteColors(5, 2, 4, 0, "LL");
  EXPECT_EQ(RowPicture(2, 1, 10), "  HeLLo   ");
  EXPECT_EQ(CellAt(5, 2).attr, 4);
  EXPECT_EQ(ReadCursor().column, 40);
  EXPECT_EQ(ReadCursor().row, 12);
}

TEST_F(ScreenTest, WritesAreClippedAtEveryEdgeAndNeverWrap) {
  WriteAt(78, 1, 7, "ABCDE");
  // Starting at column -1, "a" and "b" fall on columns -1 and 0 and are dropped, so "c" lands on
  // column 1. The text is not shifted right to fit.
  WriteAt(-1, 3, 7, "abcd");
  WriteAt(1, 26, 7, "below");
  WriteAt(1, 0, 7, "above");
  EXPECT_EQ(RowPicture(1, 76, 80), "  ABC");
  // A blank row 2 shows that "DE", cut off at column 80 of row 1, did not run on into the next
  // row.
  EXPECT_EQ(RowPicture(2), std::string(80, ' '));
  EXPECT_EQ(RowPicture(3, 1, 4), "cd  ");
  EXPECT_EQ(RowPicture(25), std::string(80, ' '));
}

TEST_F(ScreenTest, TextLongerThanEightyIsCutBeforeItIsPlaced) {
  std::string digits;
  for (int i = 0; i < 90; ++i) digits += static_cast<char>('0' + i % 10);
  // Clipping at the right edge alone would not be enough to pass: characters 80 to 89 would then
  // appear in columns 71 to 80.
  WriteAt(-9, 1, 7, digits);
  // Columns -9 to 70 receive the first 80 characters; 71 to 80 stay blank.
  EXPECT_EQ(RowPicture(1), digits.substr(10, 70) + std::string(10, ' '));
}

TEST_F(ScreenTest, WriteCenteredStartsAtFortyLessHalfTheLength) {
  struct Case {
    const char* text;
    int column;
  };
  // Half the length is rounded down: 9 characters give 40 - 4 = 36, and 35 give 40 - 17 = 23.
  constexpr Case kCases[] = {
      {"Load File", 36},
      {"Choose a color-config file to load.", 23},
      {"AB", 39},
      {"", 40},
  };
  int row = 1;
  for (const Case& c : kCases) {
    WriteCentered(row, 15, 1, c.text);
    const std::string text = c.text;
    // For the empty text the range ends one column before it starts, so the picture is empty as
    // well.
    EXPECT_EQ(RowPicture(row, c.column, c.column + static_cast<int>(text.size()) - 1), text);
    EXPECT_EQ(CellAt(c.column - 1, row).ch, ' ') << c.text;
    if (!text.empty()) {
      EXPECT_EQ(CellAt(c.column, row).attr, 0x1F);
    }
    ++row;
  }
}

TEST_F(ScreenTest, FrameStylesLeaveTheInsideUntouched) {
  struct Case {
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
  };
  // Style 0 still draws a frame, made of blanks that replace the dots. Style 3 doubles only the
  // vertical lines, style 4 only the horizontal ones.
  const Case kCases[] = {
      {0, "      ", " .... ", "      "}, {1, "┌────┐", "│....│", "└────┘"},
      {2, "╔════╗", "║....║", "╚════╝"}, {3, "╓────╖", "║....║", "╙────╜"},
      {4, "╒════╕", "│....│", "╘════╛"},
  };
  for (const Case& c : kCases) {
    // Without a fresh screen, the frame of the previous style could hide a part that this style
    // fails to draw.
    ResetScreen(25);
    FillArea(1, 1, 6, 4, 7, 0, '.');
    DrawBox(1, 1, 6, 4, 3, 1, c.style);
    SCOPED_TRACE(c.style);
    EXPECT_EQ(RowPicture(1, 1, 6), c.top);
    EXPECT_EQ(RowPicture(2, 1, 6), c.middle);
    EXPECT_EQ(RowPicture(3, 1, 6), c.middle);
    EXPECT_EQ(RowPicture(4, 1, 6), c.bottom);
    // The frame's 19 is 1 * 16 + 3; the 7s show that neither the inside nor the column right of
    // the box was recolored.
    EXPECT_EQ(RowColors(2, 1, 3), "19 7 7");
    EXPECT_EQ(RowColors(4, 5, 7), "19 19 7");
  }
}

TEST_F(ScreenTest, FillBoxBlanksTheInsideInTheFrameColors) {
  // A shaded background tells cells that were blanked from cells that were never touched.
  FillArea(1, 1, 80, 25, 7, 0, 0xB1);
  FillBox(3, 2, 8, 5, 3, 0, 1);
  EXPECT_EQ(RowPicture(1, 1, 10), "▒▒▒▒▒▒▒▒▒▒");
  EXPECT_EQ(RowPicture(2, 1, 10), "▒▒┌────┐▒▒");
  EXPECT_EQ(RowPicture(3, 1, 10), "▒▒│    │▒▒");
  EXPECT_EQ(RowPicture(4, 1, 10), "▒▒│    │▒▒");
  EXPECT_EQ(RowPicture(5, 1, 10), "▒▒└────┘▒▒");
  EXPECT_EQ(RowPicture(6, 1, 10), "▒▒▒▒▒▒▒▒▒▒");
  EXPECT_EQ(RowColors(3, 2, 5), "7 3 3 3");
}

TEST_F(ScreenTest, FramesAndAreasAreClippedAtTheScreenEdges) {
  // Only the top left corner lies on the screen. Row 25 shows a plain side, since the bottom line
  // belongs to row 28 and is not pulled up to the edge.
  DrawBox(77, 23, 84, 28, 7, 0, 2);
  EXPECT_EQ(RowPicture(23, 75, 80), "  ╔═══");
  EXPECT_EQ(RowPicture(24, 75, 80), "  ║   ");
  EXPECT_EQ(RowPicture(25, 75, 80), "  ║   ");
  ClearArea(1, 1, 80, 25, 7, 0);
  FillArea(76, 1, 90, 1, 2, 0, 'x');
  EXPECT_EQ(RowPicture(1, 74, 80), "  xxxxx");
  EXPECT_EQ(RowPicture(2, 1, 5), "     ");
  // Filling with blanks still sets the attribute, here 4 * 16 + 1 = 65.
  FillArea(76, 1, 90, 1, 1, 4, ' ');
  EXPECT_EQ(RowColors(1, 75, 80), "7 65 65 65 65 65");
}

TEST_F(ScreenTest, HorizontalLineStyles) {
  FillArea(1, 1, 10, 3, 7, 0, '.');
  // Both end columns are included, and style 0 overwrites with blanks instead of leaving the dots.
  DrawHorizontalLine(2, 5, 1, 7, 0, 0);
  DrawHorizontalLine(2, 5, 2, 7, 0, 1);
  DrawHorizontalLine(2, 5, 3, 7, 0, 2);
  EXPECT_EQ(RowPicture(1, 1, 6), ".    .");
  EXPECT_EQ(RowPicture(2, 1, 6), ".────.");
  EXPECT_EQ(RowPicture(3, 1, 6), ".════.");
}

TEST_F(ScreenTest, ALayerPutsBackTheScreenBeneathWithItsCursor) {
  WriteAt(1, 1, 7, "menu");
  PlaceCursor(11, 9);
  SetCursorShape(0, 0);
  const CellGrid menu = Screen.cells;
  {
    const ScreenLayer beneath([] {});
    WriteAt(1, 1, 0x1F, "over");
    PlaceCursor(2, 2);
    ShowCursor();
  }
  EXPECT_EQ(Screen.cells, menu);
  EXPECT_EQ(ReadCursor(), (CursorState{11, 9, 0, 0}));
}

// Boxes over boxes: each puts back the screen it found, also when its owner is left by an
// exception.
TEST_F(ScreenTest, NestedLayersPutBackInTurn) {
  struct Thrown {};
  WriteAt(1, 1, 7, "menu");
  const CellGrid menu = Screen.cells;
  try {
    const ScreenLayer underScreen([] {});
    WriteAt(1, 1, 7, "scrn");
    const CellGrid screen = Screen.cells;
    {
      const ScreenLayer underBox([] {});
      WriteAt(1, 1, 7, "help");
      PlaceCursor(5, 5);
    }
    EXPECT_EQ(Screen.cells, screen);
    EXPECT_EQ(ReadCursor().row, 1);
    throw Thrown{};
  } catch (const Thrown&) {}
  EXPECT_EQ(Screen.cells, menu);
}

TEST_F(ScreenTest, ALayerLeftAsDrawnStaysCovered) {
  WriteAt(1, 1, 7, "menu");
  {
    ScreenLayer beneath([] {});
    WriteAt(1, 1, 7, "asks");
    PlaceCursor(3, 4);
    beneath.LeaveAsDrawn();
  }
  EXPECT_EQ(RowPicture(1, 1, 4), "asks");
  EXPECT_EQ(ReadCursor().column, 3);
}

// At another height every open layer is drawn again from its owner's state, bottom to top, and
// each then puts back what lay beneath it at that height.
TEST_F(ScreenTest, LayersAreDrawnAgainAtANewHeightAndPutBackWhatLiesBeneathThere) {
  int boxRow = 3;  // the box's state
  const auto drawBase = [] {
    HideCursor();
    FillArea(1, 1, 80, Screen.rows, 7, 0, 0xB1);
    WriteAt(1, Screen.rows, 0x1F, "bottom");
  };
  const auto drawBox = [&boxRow] {
    WriteAt(5, boxRow, 0x4E, "box");
    PlaceCursor(6, boxRow);
    ShowCursor();
  };
  ScreenLayer base(drawBase);
  drawBase();
  {
    const ScreenLayer box(drawBox);
    drawBox();
    boxRow = 40;
    DrawLayersAt(50);
    EXPECT_EQ(Screen.rows, 50);
    EXPECT_EQ(RowPicture(50, 1, 6), "bottom");
    EXPECT_EQ(RowPicture(40, 5, 7), "box");
    EXPECT_EQ(RowPicture(3, 5, 7), "▒▒▒");
    EXPECT_EQ(ReadCursor(), (CursorState{6, 40, 6, 7}));
  }
  EXPECT_EQ(RowPicture(40, 5, 7), "▒▒▒");
  EXPECT_EQ(RowPicture(50, 1, 6), "bottom");
  EXPECT_FALSE(CursorVisible());
  DrawLayersAt(25);
  EXPECT_EQ(RowPicture(25, 1, 6), "bottom");
  EXPECT_FALSE(OnScreen(1, 26));
  EXPECT_EQ(CellAt(1, 26), Cell{});  // cleared, never drawn on
  base.LeaveAsDrawn();
}

TEST_F(ScreenTest, CursorShapesAndPlaces) {
  EXPECT_TRUE(CursorVisible());
  HideCursor();
  EXPECT_FALSE(CursorVisible());
  EXPECT_EQ(ReadCursor().top, 0);
  EXPECT_EQ(ReadCursor().bottom, 0);
  ShowCursor();
  EXPECT_EQ(ReadCursor().top, 6);
  EXPECT_EQ(ReadCursor().bottom, 7);
  Screen.colorDisplay = false;
  ShowCursor();
  EXPECT_EQ(ReadCursor().top, 12);
  EXPECT_EQ(ReadCursor().bottom, 13);
  PlaceCursor(11, 9);
  EXPECT_EQ(ReadCursor().column, 11);
  EXPECT_EQ(ReadCursor().row, 9);
  PlaceCursor(80, 25);
  // Setting the shape leaves the place alone, and a shape other than the usual two still counts as
  // visible.
  SetCursorShape(3, 5);
  EXPECT_EQ(ReadCursor(), (CursorState{80, 25, 3, 5}));
  EXPECT_TRUE(CursorVisible());
}

}  // namespace
