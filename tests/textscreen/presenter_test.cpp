// The presenter's bytes are replayed into an emulated terminal, which must then show every cell
// of the in-memory screen, in the fewest bytes that do it.
#include "textscreen/presenter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>

#include "textscreen/screen.h"
#include "vterm_replay.h"

namespace {

// What the terminal start-up leaves behind: automatic wrap off.
constexpr std::string_view kWrapOff = "\x1b[?7l";

void DrawMenuLikeScreen() {
  ResetScreen(25);
  HideCursor();
  FillBox(1, 1, 80, 25, 3, 0, 1);
  WriteColors(13, 2, 3, 0, "Pavix/color-configuration");
  FillArea(2, 6, 79, 24, 7, 0, 0xB1);
  FillBox(8, 7, 73, 23, 3, 0, 1);
  WriteColors(10, 9, 7, 0, "[ ] Message-screen color configuration");
  WriteColors(11, 9, 9, 0, "M");
  WriteColors(53, 2, 4, 0, std::string(27, '\xDB'));
  WriteAt(53, 3, 112, "          badge            ");
  WriteAt(20, 12, 0x9E, "blinking yellow on blue");
}

void DrawColorRuns() {
  ResetScreen(25);
  HideCursor();
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const int attr = (row * 37 + (column / 3) * 11) & 0xFF;
      WriteAt(column, row, attr, std::string(1, static_cast<char>('A' + (column + row) % 26)));
    }
}

void DrawEveryCodePageByte() {
  ResetScreen(25);
  HideCursor();
  for (int ch = 0; ch < 256; ++ch)
    WriteAt(1 + ch % 64, 2 + ch / 64, 0x1F, std::string(1, static_cast<char>(ch)));
}

struct ReplayCase {
  const char* name;
  std::function<void()> prepare;
  std::function<void()> change;
  std::size_t maxChangeBytes;  // what the change may cost at most
};

const ReplayCase kReplayCases[] = {
    {"nothing changed", DrawMenuLikeScreen, [] {}, 0},
    {"one cell", DrawMenuLikeScreen, [] { WriteAt(40, 12, 0x4E, "*"); }, 32},
    {"one cell, same colour", DrawMenuLikeScreen, [] { WriteColors(30, 9, 7, 0, "X"); }, 32},
    {"last cell", DrawMenuLikeScreen, [] { WriteAt(80, 25, 0x2F, "\x01"); }, 32},
    {"first cell", DrawMenuLikeScreen, [] { WriteAt(1, 1, 0x71, "\xDB"); }, 32},
    {"two cells close together", DrawMenuLikeScreen,
     [] {
       WriteColors(12, 9, 7, 0, "x");
       WriteColors(15, 9, 7, 0, "y");
     },
     32},
    {"cells in several rows", DrawMenuLikeScreen,
     [] {
       WriteAt(5, 3, 0x1E, "a");
       WriteAt(5, 4, 0x1E, "b");
       WriteAt(70, 20, 0x8C, "c");
       WriteAt(2, 21, 0x07, "d");
     },
     200},
    {"cursor shown", DrawMenuLikeScreen,
     [] {
       ShowCursor();
       PlaceCursor(33, 14);
     },
     32},
    {"cursor moved and a cell", DrawMenuLikeScreen,
     [] {
       ShowCursor();
       PlaceCursor(1, 25);
       WriteAt(79, 2, 0x70, "Q");
     },
     40},
    {"cursor past the last column", DrawMenuLikeScreen,
     [] {
       ShowCursor();
       PlaceCursor(81, 30);
     },
     32},
    {"colour runs redrawn", DrawColorRuns, [] { FillArea(10, 5, 60, 15, 14, 1, 0xB0); }, 4000},
    {"whole screen changes", DrawMenuLikeScreen, DrawColorRuns, 30000},
    {"every code page byte", DrawMenuLikeScreen, DrawEveryCodePageByte, 30000},
    {"back to blanks", DrawEveryCodePageByte, [] { ClearArea(1, 1, 80, 25, 7, 0); }, 4000},
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class PresenterReplay : public ::testing::TestWithParam<ReplayCase> {};

void ExpectCursorShown(const ReplayTerminal& term) {
  EXPECT_EQ(term.cursorVisible, CursorVisible());
  if (!CursorVisible()) return;
  const VTermPos pos = ShownCursor(term);
  EXPECT_EQ(pos.col, std::clamp(Screen.cursor.column, 1, 80) - 1);
  EXPECT_EQ(pos.row, std::clamp(Screen.cursor.row, 1, Screen.rows) - 1);
}

TEST_P(PresenterReplay, TerminalShowsEveryCellAfterEachPresentation) {
  const ReplayCase& c = GetParam();
  for (const bool linuxConsole : {false, true}) {
    SCOPED_TRACE(linuxConsole ? "linux console" : "xterm");
    ReplayTerminal term(25, 80);
    Feed(term, kWrapOff);
    const PresentOptions options{linuxConsole, false, 80, 25};
    c.prepare();
    const Presentation first = Present(Screen, TerminalView{}, options);
    Feed(term, first.bytes);
    EXPECT_EQ(CompareWithScreen(term, Screen, linuxConsole), "");
    ExpectCursorShown(term);

    c.change();
    const Presentation second = Present(Screen, first.view, options);
    Feed(term, second.bytes);
    EXPECT_EQ(CompareWithScreen(term, Screen, linuxConsole), "");
    ExpectCursorShown(term);
    EXPECT_LE(second.bytes.size(), c.maxChangeBytes);
    EXPECT_EQ(second.counters.bytes, second.bytes.size());
    EXPECT_EQ(second.counters.cellsSent + second.counters.cellsSkipped, 80 * 25);
    // Nothing new is sent for a screen that is already shown.
    EXPECT_EQ(Present(Screen, second.view, options).bytes, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PresenterReplay, ::testing::ValuesIn(kReplayCases),
                         [](const ::testing::TestParamInfo<ReplayCase>& param) {
                           std::string name = param.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Random drawing between presentations: whatever the presenter believes the terminal shows must
// stay true, step after step.
TEST(Presenter, StaysInStepWithTheTerminalOverManyRandomChanges) {
  std::mt19937 random(1234);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  ResetScreen(50);
  ReplayTerminal term(50, 80);
  Feed(term, kWrapOff);
  const PresentOptions options{false, false, 80, 50};
  TerminalView view;
  for (int step = 0; step < 300; ++step) {
    const int changes = pick(0, 6);
    for (int i = 0; i < changes; ++i) {
      const int column = pick(1, 80);
      const int row = pick(1, 50);
      std::string text(static_cast<std::size_t>(pick(1, 12)), static_cast<char>(pick(0, 255)));
      WriteAt(column, row, pick(0, 255), text);
    }
    if (pick(0, 4) == 0) PlaceCursor(pick(1, 80), pick(1, 50));
    if (pick(0, 6) == 0) SetCursorShape(pick(0, 1) * 6, pick(0, 1) * 7);
    const Presentation p = Present(Screen, view, options);
    Feed(term, p.bytes);
    view = p.view;
    ASSERT_EQ(CompareWithScreen(term, Screen, false), "") << "step " << step;
    ExpectCursorShown(term);
  }
}

TEST(Presenter, FullRepaintClearsWhatLiesBeyondTheScreen) {
  for (const int screenRows : {25, 50}) {
    ReplayTerminal term(60, 100);
    Feed(term, kWrapOff);
    for (int row = 0; row < 60; ++row)
      Feed(term, "\x1b[" + std::to_string(row + 1) + "H\x1b[41m" + std::string(100, 'X'));
    ResetScreen(screenRows);
    DrawMenuLikeScreen();
    ResetScreen(screenRows);
    FillArea(1, 1, 80, screenRows, 14, 1, 'o');
    TerminalView stale;
    stale.known = true;
    const Presentation p = Present(Screen, stale, PresentOptions{false, true, 100, 60});
    Feed(term, p.bytes);
    EXPECT_EQ(CompareWithScreen(term, Screen, false), "");
    for (int row = 0; row < 60; ++row)
      for (int column = row < screenRows ? 80 : 0; column < 100; ++column)
        ASSERT_EQ(ShownAt(term, column, row), ShownCell{}) << column << "," << row;
  }
}

TEST(Presenter, TerminalSmallerThanTheScreenGetsWhatFitsWithoutScrolling) {
  ReplayTerminal term(20, 70);
  Feed(term, kWrapOff);
  DrawColorRuns();
  ShowCursor();
  PlaceCursor(80, 25);
  const Presentation p = Present(Screen, TerminalView{}, PresentOptions{false, false, 70, 20});
  Feed(term, p.bytes);
  EXPECT_EQ(CompareWithScreen(term, Screen, false), "");
  const VTermPos pos = ShownCursor(term);
  EXPECT_EQ(pos.col, 69);
  EXPECT_EQ(pos.row, 19);
}

TEST(Presenter, SizeOrRowCountChangeRepaintsEverything) {
  DrawMenuLikeScreen();
  const PresentOptions options{false, false, 80, 25};
  const Presentation first = Present(Screen, TerminalView{}, options);
  const Presentation resized = Present(Screen, first.view, PresentOptions{false, false, 90, 30});
  EXPECT_EQ(resized.bytes.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(resized.counters.cellsSent, 80 * 25);
  const Presentation forced = Present(Screen, first.view, PresentOptions{false, true, 80, 25});
  EXPECT_EQ(forced.counters.cellsSent, 80 * 25);
}

}  // namespace
