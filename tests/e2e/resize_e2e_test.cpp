// A resize on every screen and in every box: what the terminal shows afterwards is, cell for
// cell, what the same keys show in a window that had the new size from the start, and the next
// key works as it does there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "e2e/pty_session.h"

namespace {

constexpr std::string_view kPgDn = "\x1b[6~";
constexpr std::string_view kEnd = "\x1b[F";

std::string Times(int count, std::string_view key) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

// The load box lists ".." and 99 files: page 3 of the list is full at every height.
constexpr int kListEntries = 100;
void LayOutManyFiles(const std::string& dir) {
  for (int i = 1; i < kListEntries; ++i) {
    const std::string number = std::to_string(1000 + i).substr(1);
    WriteFileBytes(dir + "/S" + number + ".COL", "");
  }
}

// Cells that differ from one run to the next rather than with the height: the time of the start
// and the free memory on the message screen, the numbers the editor's sample chooses at entry.
// They are left out of the comparison with the other run; the chosen numbers and the time must
// be the same before and after the resize (kept), the free memory is read at every drawing.
struct RunCells {
  int first, last;  // columns
  int row;          // from the top, or from the bottom when 0 or less (0 the bottom row)
  bool kept;
};

const std::vector<RunCells> kMessageRunCells = {{7, 26, 1, true}, {75, 80, -1, false}};
const std::vector<RunCells> kEditorRunCells = {{6, 8, -1, true}, {15, 17, -1, true}};
// The list of schemes shows the message screen 19 columns to the right, its free memory cut off.
const std::vector<RunCells> kSchemePreviewRunCells = {{26, 45, 1, true}};
// G shows the message screen right of its list: the time moves with it, the free memory goes off.
const std::vector<RunCells> kSchemesRunCells = {{27, 46, 1, true}};

int RowIn(const RunCells& cells, int rows) { return cells.row > 0 ? cells.row : rows + cells.row; }

bool InRunCells(const std::vector<RunCells>& runCells, int column, int row, int rows) {
  for (const RunCells& cells : runCells)
    if (row == RowIn(cells, rows) && column >= cells.first && column <= cells.last) return true;
  return false;
}

std::string RunCellsText(const PtySession& s, const RunCells& cells) {
  std::string text;
  const int row = RowIn(cells, s.Rows());
  for (int column = cells.first; column <= cells.last; ++column)
    text += std::to_string(static_cast<int>(s.Cell(column, row).ch)) + " ";
  return text;
}

// A blank shows only its background (blinking or not), a full block only its foreground: what
// the presenter leaves of the rest depends on what it sent before.
TermCell AsSeen(TermCell cell) {
  if (cell.ch == U' ') {
    cell.fg = -1;
    cell.bold = false;
    cell.blink = false;
    cell.fgRgb = -1;
  }
  if (cell.ch == U'\u2588') {
    cell.bg = -1;
    cell.bgRgb = -1;
  }
  return cell;
}

// Empty when both terminals show the same 80 columns and rows, and the cursor alike; else the
// first differences.
std::string ScreenDiff(const PtySession& got, const PtySession& want,
                       const std::vector<RunCells>& runCells) {
  std::string diff;
  int shown = 0;
  for (int row = 1; row <= want.Rows(); ++row)
    for (int column = 1; column <= 80; ++column) {
      if (InRunCells(runCells, column, row, want.Rows())) continue;
      const TermCell a = AsSeen(got.Cell(column, row)), b = AsSeen(want.Cell(column, row));
      if (a == b || shown++ >= 8) continue;
      diff += "(" + std::to_string(column) + ", " + std::to_string(row) + "): " + DescribeCell(a) +
              " instead of " + DescribeCell(b) + "\n";
    }
  const bool visible = want.Props().cursorVisible;
  if (got.Props().cursorVisible != visible) diff += "the cursor's visibility differs\n";
  if (visible && (got.CursorColumn() != want.CursorColumn() || got.CursorRow() != want.CursorRow()))
    diff += "the cursor is at (" + std::to_string(got.CursorColumn()) + ", " +
            std::to_string(got.CursorRow()) + ") instead of (" +
            std::to_string(want.CursorColumn()) + ", " + std::to_string(want.CursorRow()) + ")\n";
  return diff;
}

struct ResizeCase {
  std::string what;
  std::string keys;  // from the main menu, in the window of the first size
  int fromRows;
  std::vector<int> toRows;  // the sizes it goes through; the last one is compared
  std::string next;         // a key after the resize, which must work as usual
  std::vector<RunCells> runCells{};
  int toColumns = 80;
  // The keys that bring a run started at the last size to the same state, where they differ
  // from `keys` (the picker's page depends on the height).
  std::string keysThere{};
};

const std::string kUp(KeyBytes::Up);
const std::string kRight(KeyBytes::Right);
const std::string kEsc(KeyBytes::Esc);
const std::string kF1(KeyBytes::F1);
const std::string kBackspace(KeyBytes::Backspace);
const std::string kDown(KeyBytes::Down);
const std::string kTab(KeyBytes::Tab);
const std::string kLeft(KeyBytes::Left);

// clang-format off
const std::vector<ResizeCase> kResizeCases = {
    {"the main menu, smaller", "", 40, {25}, "m", kMessageRunCells},
    {"the main menu, larger and wider", "", 25, {50}, "m", kMessageRunCells, 100},
    {"the message screen with a field chosen and changed, smaller", "m  " + kUp, 40, {25}, kUp,
     kMessageRunCells},
    {"the message screen, larger", "m b", 25, {50}, kRight, kMessageRunCells},
    {"the editor screen keeps its sample numbers, smaller", "e " + kUp, 40, {25}, " ",
     kEditorRunCells},
    {"the editor screen, larger", "e   \x1b[2~", 25, {50}, kUp, kEditorRunCells},
    {"the area screen, smaller", "a " + kRight, 40, {25}, kUp},
    {"the area screen, larger", "a  b", 25, {50}, " "},
    // Opened at 25 rows the find screen's frame rule on row 19 lies under a fill; a key on its
    // first field draws the rule again over it, so the state is set up on another field.
    {"the find screen, smaller", "f" + kTab + kTab + kUp, 40, {25}, kRight},
    {"the find screen, larger", "f", 25, {50}, " "},
    {"the boxes screen, smaller", "b " + kUp, 40, {25}, kUp, kMessageRunCells},
    {"the boxes screen, larger", "b", 25, {50}, " ", kMessageRunCells},
    {"the screen of all colours with more rows, smaller", "k" + Times(30, kDown) + kUp, 40,
     {25}, kDown},
    {"the screen of all colours, larger", "k" + Times(20, " "), 25, {50}, kRight},
    {"the schemes with the bar on the third, smaller", "g" + kDown + kDown, 40, {25}, kDown, kSchemesRunCells},
    {"the schemes, larger", "g" + kDown, 25, {50}, kUp, kSchemesRunCells},
    {"the list of schemes with its preview, smaller", "g" + kDown, 40, {25}, kDown,
     kSchemePreviewRunCells},
    {"the list of schemes with its preview, larger", "g" + kDown + kDown, 25, {50}, kUp,
     kSchemePreviewRunCells},
    {"the help box over a screen, smaller", "a " + kF1, 40, {25}, "x"},
    {"the help box over the menu, larger", kF1, 25, {50}, "x"},
    {"the palette over a screen, smaller", "a  P" + kRight, 40, {25}, kRight},
    {"the palette over a screen, larger", "m  P" + kDown, 25, {50}, "\r", kMessageRunCells},
    {"the picker on page 3, smaller", "l" + Times(2, kPgDn), 40, {25}, kDown, {}, 80,
     "l" + std::string(kEnd) + Times(kListEntries - 53, kUp)},
    {"the picker on page 3 with the bar low, the page recomputed", "l" + Times(2, kPgDn) +
     Times(20, kDown), 40, {25}, kDown, {}, 80,
     "l" + std::string(kEnd) + Times(kListEntries - 67, kUp) + Times(6, kDown)},
    {"the picker on page 3, larger", "l" + Times(2, kPgDn), 25, {50}, kUp, {}, 80,
     "l" + std::string(kEnd) + Times(kListEntries - 23, kUp)},
    {"the save question, smaller", "q", 40, {25}, kEsc, kMessageRunCells},
    {"the name entry with a half-typed name, smaller", "qy" + Times(4, kBackspace) + "ab", 40,
     {25}, "c"},
    {"the name entry with a half-typed name, larger", "qy" + Times(6, kBackspace) + "x", 25,
     {50}, kBackspace + "y"},
    {"the name entry with the cursor inside the name, larger", "qy" + Times(3, kLeft) + "z", 25,
     {50}, "w" + kRight},
    {"a colour screen below 80x25 and back", "a " + kUp, 40, {20, 40}, kUp},
    {"the name entry below 80x25 and back larger", "qyab", 30, {24, 45}, "c"},
};
// clang-format on

class ResizeE2E : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    LayOutManyFiles(dir_);
  }
  void TearDown() override { RemoveTree(dir_); }

  bool Open(PtySession& s, int columns, int rows, const std::string& keys) {
    if (!StartAtMenu(s, columns, rows, dir_)) return false;
    s.Send(keys);
    return s.WaitIdle();
  }

  std::string dir_;
};

TEST_F(ResizeE2E, ResizeTheWindowOnEveryScreenAndInEveryBoxLaysItOutAsIfOpenedAtTheNewSize) {
  for (const ResizeCase& c : kResizeCases) {
    SCOPED_TRACE(c.what);
    const int rows = c.toRows.back();
    PtySession there;
    ASSERT_TRUE(Open(there, 80, rows, c.keysThere.empty() ? c.keys : c.keysThere));
    PtySession resized;
    ASSERT_TRUE(Open(resized, 80, c.fromRows, c.keys));
    std::vector<std::string> keptBefore;
    for (const RunCells& cells : c.runCells)
      if (cells.kept) keptBefore.push_back(RunCellsText(resized, cells));
    for (const int to : c.toRows) {
      resized.Resize(to == rows ? c.toColumns : 80, to);
      ASSERT_TRUE(resized.WaitIdle());
      ASSERT_TRUE(resized.Running());
    }
    EXPECT_EQ(ScreenDiff(resized, there, c.runCells), "") << resized.Picture();
    std::vector<std::string> keptAfter;
    for (const RunCells& cells : c.runCells)
      if (cells.kept) keptAfter.push_back(RunCellsText(resized, cells));
    EXPECT_EQ(keptAfter, keptBefore);
    if (c.toColumns > 80) {
      EXPECT_EQ(BlankDiff(resized, 81, 1, c.toColumns, rows), "");
    }
    for (PtySession* s : {&there, &resized}) {
      s->Send(c.next);
      ASSERT_TRUE(s->WaitIdle());
    }
    EXPECT_EQ(ScreenDiff(resized, there, c.runCells), "") << "after the next key\n"
                                                          << resized.Picture();
  }
}

// While the window is smaller than 80x25 it shows the notice in place of the screen, whatever
// is open, and keys typed meanwhile are dropped.
TEST_F(ResizeE2E, AWindowBelow80x25ShowsTheNoticeOverAnyBox) {
  PtySession s;
  ASSERT_TRUE(Open(s, 80, 40, "f P"));
  s.Resize(79, 40);
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.Lines(), std::vector<std::string>{"HUEFORGE needs 80x25; this window is 79x40. "
                                                "Enlarge it, or press Ctrl+C to end."})
      << s.Picture();
}

}  // namespace

namespace {

// The file changed behind the program's back: the question over the name entry is laid out
// again with it, and N there gives the name entry back as in a window of that size.
TEST_F(ResizeE2E, TheOverwriteQuestionOverTheNameEntryIsLaidOutAgain) {
  WriteFileBytes(dir_ + "/PAVIX.COL", ColorFile({{"color_msgtext", 5}}));
  PtySession there;
  ASSERT_TRUE(StartAtMenu(there, 80, 25, dir_));
  PtySession resized;
  ASSERT_TRUE(StartAtMenu(resized, 80, 40, dir_));
  WriteFileBytes(dir_ + "/PAVIX.COL", ColorFile({{"color_msgtext", 9}}));
  for (PtySession* s : {&there, &resized}) {
    s->Send("qy\r");
    ASSERT_TRUE(s->WaitIdle());
    ASSERT_NE(s->Picture().find("changed since it was read."), std::string::npos) << s->Picture();
  }
  resized.Resize(80, 25);
  ASSERT_TRUE(resized.WaitIdle());
  EXPECT_EQ(ScreenDiff(resized, there, {}), "") << resized.Picture();
  for (PtySession* s : {&there, &resized}) {
    s->Send("n");
    ASSERT_TRUE(s->WaitIdle());
  }
  EXPECT_EQ(ScreenDiff(resized, there, {}), "") << "after N\n" << resized.Picture();
}

}  // namespace
