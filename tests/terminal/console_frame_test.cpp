// What the Windows console is sent: the cells in its attribute bits and UTF-16, blinking text
// in both phases, and the runs of changed cells.
#include "terminal/console_frame.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
  Cell cell;
  bool blinkOn;
  ConsoleCell shown;
};

TEST(ConsoleFrame, CellsInTheConsolesOwnBitsAndGlyphs) {
  const CellCase cases[] = {
      {{'A', 0x1E}, true, {u'A', 0x1E}},   // yellow on blue: the same bits
      {{'A', 0x1E}, false, {u'A', 0x1E}},  // not blinking: the phase changes nothing
      {{'A', 0x9E}, true, {u'A', 0x1E}},   // blinking, seen: the blink bit is no background
      {{'A', 0x9E}, false, {u'A', 0x11}},  // blinking, unseen: only the background shows
      {{0xC4, 0x07}, true, {u'\u2500', 0x07}}, {{0xDB, 0x4F}, true, {u'\u2588', 0x4F}},
      {{0x00, 0x70}, true, {u' ', 0x70}},      {{0x01, 0x07}, true, {u'\u263A', 0x07}},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int{c.cell.ch} << " " << int{c.cell.attr} << " " << c.blinkOn);
    EXPECT_EQ(ConsoleCellOf(c.cell, c.blinkOn), c.shown);
  }
}

// A view the console's table does not show is carried by the cells, each colour as the nearest
// of the sixteen, as a terminal of sixteen colours gets it.
TEST(ConsoleFrame, AViewIsCarriedByTheCellsAsTheNearestColours) {
  // Cyan through protan comes out light grey, as foreground and as background.
  EXPECT_EQ(ConsoleCellOf(Cell{'A', 0x03}, true, ColorView::Protan).attr, 0x07);
  EXPECT_EQ(ConsoleCellOf(Cell{'A', 0x3F}, true, ColorView::Protan).attr, 0x7F);
  EXPECT_EQ(ConsoleCellOf(Cell{'A', 0xB3}, false, ColorView::Protan).attr, 0x77);  // unseen blink
  EXPECT_EQ(ConsoleCellOf(Cell{'A', 0x03}, true, ColorView::Normal).attr, 0x03);
}

ScreenState BlankScreen() {
  ScreenState screen;
  screen.cells.fill(Cell{' ', 0x07});
  return screen;
}

TEST(ConsoleFrame, BlinkingIsShownOnlyForCellsWhoseLookChanges) {
  ScreenState screen = BlankScreen();
  EXPECT_FALSE(AnyBlinkingShown(screen, 25));
  screen.cells[5] = Cell{' ', 0x9F};  // a blinking blank looks the same in both phases
  EXPECT_FALSE(AnyBlinkingShown(screen, 25));
  screen.cells[30 * kScreenColumns] = Cell{'X', 0x9F};  // below the rows shown
  EXPECT_FALSE(AnyBlinkingShown(screen, 25));
  EXPECT_TRUE(AnyBlinkingShown(screen, 50));
  screen.cells[6] = Cell{'X', 0x8F};
  EXPECT_TRUE(AnyBlinkingShown(screen, 25));
}

// At a change of the blink phase only the blinking text is written again: per row, from its
// first blinking cell to its last.
TEST(ConsoleFrame, APhaseChangeRewritesOnlyTheBlinkingText) {
  ScreenState screen = BlankScreen();
  screen.cells[2 * kScreenColumns + 5] = Cell{'X', 0x9F};
  screen.cells[2 * kScreenColumns + 30] = Cell{'Y', 0x8E};
  screen.cells[2 * kScreenColumns + 60] = Cell{'Z', 0x1E};
  screen.cells[24 * kScreenColumns + 79] = Cell{0xDB, 0xF0};
  ConsoleCells on{};
  ConsoleCells off{};
  ConsoleCellsOf(screen, 25, true, ColorView::Normal, on);
  ConsoleCellsOf(screen, 25, false, ColorView::Normal, off);
  const std::vector<ConsoleRun> runs{{2, 5, 30}, {24, 79, 79}};
  EXPECT_EQ(ChangedRuns(off, on, 25, false), runs);
  EXPECT_EQ(ChangedRuns(on, off, 25, false), runs);
}

TEST(ConsoleFrame, ChangedRunsSpanEachRowsChanges) {
  const ScreenState screen = BlankScreen();
  ConsoleCells shown{};
  ConsoleCellsOf(screen, 25, true, ColorView::Normal, shown);
  ConsoleCells want = shown;
  EXPECT_TRUE(ChangedRuns(want, shown, 25, false).empty());

  want[3 * kScreenColumns + 10].ch = u'x';
  EXPECT_EQ(ChangedRuns(want, shown, 25, false), (std::vector<ConsoleRun>{{3, 10, 10}}));
  want[3 * kScreenColumns + 40].attr = 0x1F;
  want[24 * kScreenColumns + 79].ch = u'y';
  EXPECT_EQ(ChangedRuns(want, shown, 25, false),
            (std::vector<ConsoleRun>{{3, 10, 40}, {24, 79, 79}}));
  EXPECT_EQ(ChangedRuns(want, shown, 24, false), (std::vector<ConsoleRun>{{3, 10, 40}}));

  const std::vector<ConsoleRun> all = ChangedRuns(want, want, 25, true);
  ASSERT_EQ(all.size(), 25u);
  EXPECT_EQ(all.front(), (ConsoleRun{0, 0, kScreenColumns - 1}));
  EXPECT_EQ(all.back(), (ConsoleRun{24, 0, kScreenColumns - 1}));
}

}  // namespace
