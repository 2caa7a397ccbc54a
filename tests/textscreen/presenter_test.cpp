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

// Serves as the starting frame of most replay cases: frames, a shaded area, a run of full blocks
// and blinking text. Later calls draw over earlier ones, so their order matters; the 'M' takes the
// blank between the brackets at columns 10 and 12. AColorViewChangeRepaintsEveryCell looks up
// three of these cells by zero-based position, such as (10, 8) for the 'M' at column 11, row 9, so
// moving them here means changing that test.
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
      // The colours change every three columns and the letter in each one, so neighbouring cells
      // never hold the same character. In row 1, columns 1 and 2 get attribute 37 and columns 3 to
      // 5 get 48; the mask keeps larger sums within one byte.
      const int attr = (row * 37 + (column / 3) * 11) & 0xFF;
      WriteAt(column, row, attr, std::string(1, static_cast<char>('A' + (column + row) % 26)));
    }
}

void DrawEveryCodePageByte() {
  ResetScreen(25);
  HideCursor();
  // Lays the bytes out 64 to a row from row 2 on, so 65 lands in column 2 of row 3. Control bytes
  // such as 27 are among them and have to arrive as visible characters, not as commands to the
  // terminal.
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
       // Columns 13 and 14 between the two changed cells stay as they are, and the pair has to fit
       // in the same 32 bytes as a single cell.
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
       // The cursor belongs far from the cell drawn next, so after sending that cell the presenter
       // still has to bring the terminal's cursor back to column 1, row 25.
       PlaceCursor(1, 25);
       WriteAt(79, 2, 0x70, "Q");
     },
     40},
    {"cursor past the last column", DrawMenuLikeScreen,
     [] {
       ShowCursor();
       // Column 81 and row 30 lie outside the screen; ExpectCursorShown clamps them and looks for
       // the cursor at column 80, row 25.
       PlaceCursor(81, 30);
     },
     32},
    {"colour runs redrawn", DrawColorRuns, [] { FillArea(10, 5, 60, 15, 14, 1, 0xB0); }, 4000},
    {"whole screen changes", DrawMenuLikeScreen, DrawColorRuns, 30000},
    {"every code page byte", DrawMenuLikeScreen, DrawEveryCodePageByte, 30000},
    {"back to blanks", DrawEveryCodePageByte, [] { ClearArea(1, 1, 80, 25, 7, 0); }, 4000},
};

// Without this overload GoogleTest would print the parameter as raw bytes.
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class PresenterReplay : public ::testing::TestWithParam<ReplayCase> {};

// A hidden cursor has no position worth checking. Screen counts from 1 and the terminal from 0,
// hence the subtraction after clamping: column 81 becomes 80, then 79.
void ExpectCursorShown(const ReplayTerminal& term) {
  EXPECT_EQ(term.cursorVisible, CursorVisible());
  if (!CursorVisible()) return;
  const VTermPos pos = ShownCursor(term);
  EXPECT_EQ(pos.col, std::clamp(Screen.cursor.column, 1, 80) - 1);
  EXPECT_EQ(pos.row, std::clamp(Screen.cursor.row, 1, Screen.rows) - 1);
}

// Each view comes from the presentation before it. The first starts from an empty TerminalView and
// paints the frame, the second sends the change against first.view, and a third against
// second.view must be empty. The byte limit applies to the second alone, and its sent and skipped
// cells must add up to the whole screen.
TEST_P(PresenterReplay, TerminalShowsEveryCellAfterEachPresentation) {
  const ReplayCase& c = GetParam();
  for (const bool linuxConsole : {false, true}) {
    SCOPED_TRACE(linuxConsole ? "linux console" : "xterm");
    ReplayTerminal term(25, 80);
    Feed(term, kWrapOff);
    const PresentOptions options{linuxConsole, false, 80, 25};
    // Drawn again for each kind of terminal, because the change of the previous round is still in
    // Screen.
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
                           // GoogleTest accepts only letters, digits and underscores here, so "one
                           // cell" becomes "one_cell". The names must still differ after this. The
                           // cast matters because isalnum is undefined for negative values.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Random drawing between presentations: whatever the presenter believes the terminal shows must
// stay true, step after step.
TEST(Presenter, StaysInStepWithTheTerminalOverManyRandomChanges) {
  // The fixed seed lets the same build repeat a failing step.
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
    // Zero is allowed, so some steps change nothing or only the cursor.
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
    // The view and the terminal both live through the whole loop, so a wrong belief about one cell
    // can surface many steps later. For the same reason the comparison asserts: steps after a
    // mismatch would say nothing new.
    view = p.view;
    ASSERT_EQ(CompareWithScreen(term, Screen, false), "") << "step " << step;
    ExpectCursorShown(term);
  }
}

struct CapsCase {
  const char* name;
  bool rep, ech, bce;
};

// The terminals the presenter meets: none of the shortcuts, repeat only, erase with
// back-colour-erase only, and all of them.
const CapsCase kCapsCases[] = {
    {"none", false, false, false},
    {"rep", true, false, false},
    {"ech+bce", false, true, true},
    {"all", true, true, true},
};

TerminalCaps CapsOf(const CapsCase& c) {
  TerminalCaps caps = XtermLikeCaps();  // the graphics set; the shortcuts as the case has them
  caps.rep = c.rep;
  // One flag drives both erase forms, so no case has erase-to-end without erase-in-place.
  caps.ech = caps.el = c.ech;
  caps.bce = c.bce;
  return caps;
}

// Runs of one character, blanks and full blocks in random colours, as the screens draw them.
void DrawRandomRuns(std::mt19937& random, int count) {
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // Holds three kinds of blank, the full block, shading, two frame pieces, plain ASCII and an
  // accented letter, so that every way of sending a run gets its turn. The pick(0, 9) below must
  // follow the length of this list.
  constexpr unsigned char kChars[] = {' ', 0, 0xFF, 0xDB, 0xB1, 0xC4, 0xCD, 'a', 'Z', 0x82};
  for (int i = 0; i < count; ++i) {
    const auto ch = static_cast<char>(kChars[pick(0, 9)]);
    // A run may be up to 90 long from any column, so many reach past the end of the row.
    WriteAt(pick(1, 80), pick(1, 25), pick(0, 255),
            std::string(static_cast<std::size_t>(pick(1, 90)), ch));
  }
}

struct StyleCase {
  const char* name;
  ShownStyle shown;
};

const StyleCase kStyleCases[] = {
    {"UTF-8", {false, false, true}},
    {"linux console", {true, false, true}},
    {"24-bit colour", {false, true, true}},
    {"narrow character set", {false, false, false}},
};

// Whatever the frames, the terminal ends up showing the new one, with every set of shortcuts.
TEST(Presenter, RandomFramePairsShowTheNewFrameWithEveryCapabilitySet) {
  for (const CapsCase& caps : kCapsCases)
    for (const StyleCase& style : kStyleCases) {
      SCOPED_TRACE(std::string(caps.name) + ", " + style.name);
      // Every combination starts from the same seed and so draws the same frames. A failure in
      // just one of them points to its shortcuts or its style, not to the drawing.
      std::mt19937 random(99);
      // PresentOptions takes utf8 before rgb, while the ShownStyle entries above list rgb before
      // utf8, so the values are passed by name and not in the order of the table.
      PresentOptions options{style.shown.linuxConsole, false,          80, 25, CapsOf(caps),
                             style.shown.utf8,         style.shown.rgb};
      for (int pair = 0; pair < 40; ++pair) {
        ResetScreen(25);
        HideCursor();
        DrawRandomRuns(random, 30);
        ReplayTerminal term(25, 80);
        Feed(term, kWrapOff);
        const Presentation first = Present(Screen, TerminalView{}, options);
        // From 0 to 11 more runs go over the first frame, so the second is a partial change and
        // sometimes none at all.
        DrawRandomRuns(random, static_cast<int>(random() % 12));
        const Presentation second = Present(Screen, first.view, options);
        Feed(term, first.bytes + second.bytes);
        ASSERT_EQ(CompareWithScreen(term, Screen, style.shown), "") << "pair " << pair;
        EXPECT_EQ(Present(Screen, second.view, options).bytes, "") << "pair " << pair;
        // In UTF-8 no repeat may appear, and bytes from 0x80 up are normal, so the check below is
        // skipped. Outside UTF-8 everything sent must be plain ASCII.
        if (style.shown.utf8) {
          EXPECT_FALSE(HoldsRepeat(first.bytes + second.bytes)) << "pair " << pair;
          continue;
        }
        for (char byte : first.bytes + second.bytes)
          ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "pair " << pair;
      }
    }
}

// Each run goes out in its shortest form among those the terminal has. A repeat is used only
// outside UTF-8 and only for ASCII outside the line-drawing set: many terminals repeat nothing
// else.
TEST(Presenter, RunsUseTheShortcutsTheTerminalHas) {
  struct Case {
    const char* name;
    CapsCase caps;
    bool utf8;
    void (*draw)();
    const char* sent;  // what the change must consist of
  };
  // The entries pick from kCapsCases by index, so its order matters: 0 none, 1 repeat, 2 erase, 3
  // all. A repeat counts the copies after the first character: 60 letters are one 'a' and a repeat
  // of 59, and 40 blanks are one space and 39. Erase inside the row names the full 40 cells.
  // Attribute 0x07 needs no colour sequence after the first frame, and cleared blanks need only
  // their background, 44.
  const Case cases[] = {
      {"repeat", kCapsCases[1], false, [] { WriteAt(11, 5, 0x07, std::string(60, 'a')); },
       "\x1b[5;11Ha\x1b[59b"},
      {"no repeat in UTF-8", kCapsCases[3], true,
       [] { WriteAt(11, 5, 0x07, std::string(12, 'a')); }, "\x1b[5;11Haaaaaaaaaaaa"},
      {"no repeat of a frame piece", kCapsCases[1], false,
       [] { WriteAt(11, 5, 0x07, std::string(12, '\xC4')); }, "\x1b[5;11H\x1b(0qqqqqqqqqqqq\x1b(B"},
      {"erase to the end of the row", kCapsCases[2], true, [] { ClearArea(21, 5, 80, 5, 7, 1); },
       "\x1b[5;21H\x1b[44m\x1b[K"},
      {"erase inside the row", kCapsCases[3], true, [] { ClearArea(21, 5, 60, 5, 7, 1); },
       "\x1b[5;21H\x1b[44m\x1b[40X"},
      {"blanks without erase", kCapsCases[1], false, [] { ClearArea(21, 5, 60, 5, 7, 1); },
       "\x1b[5;21H\x1b[44m \x1b[39b"},
      {"no shortcut at all", kCapsCases[0], false, [] { WriteAt(11, 5, 0x07, "aaaaa"); },
       "\x1b[5;11Haaaaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScreen(25);
    HideCursor();
    PresentOptions options;
    options.caps = CapsOf(c.caps);
    options.utf8 = c.utf8;
    // Takes the full paint out of the way, so that second.bytes holds the drawn run and nothing
    // else.
    const Presentation first = Present(Screen, TerminalView{}, options);
    c.draw();
    const Presentation second = Present(Screen, first.view, options);
    EXPECT_EQ(second.bytes, c.sent);
  }
}

// What the eye cannot see is not sent: a blank's foreground and blinking, a block's background.
TEST(Presenter, InvisibleChangesSendNothing) {
  struct Case {
    const char* name;
    unsigned char ch;
    int before, after;
    bool sent;
  };
  const Case cases[] = {
      {"blank, other foreground", ' ', 0x17, 0x1E, false},
      {"blank, blinking", 0, 0x17, 0x97, false},
      {"blank 255 over blank 32", 0xFF, 0x17, 0x12, false},
      {"blank, other background", ' ', 0x17, 0x27, true},
      {"full block, other background", 0xDB, 0x1E, 0x4E, false},
      {"full block, other foreground", 0xDB, 0x1E, 0x1C, true},
      {"full block, blinking", 0xDB, 0x1E, 0x9E, true},
      {"letter, other background", 'x', 0x1E, 0x2E, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScreen(25);
    HideCursor();
    // The 255 case starts from ordinary spaces, so there the character changes as well as the
    // foreground, and still nothing may be sent. Building the string from a count keeps the zero
    // bytes of the blank 0 case.
    WriteAt(10, 10, c.before, std::string(5, c.ch == 0xFF ? ' ' : static_cast<char>(c.ch)));
    const PresentOptions options{};
    const Presentation first = Present(Screen, TerminalView{}, options);
    WriteAt(10, 10, c.after, std::string(5, static_cast<char>(c.ch)));
    const Presentation second = Present(Screen, first.view, options);
    EXPECT_EQ(!second.bytes.empty(), c.sent) << second.bytes;
    // The view keeps what the terminal really shows, so that a later change is still right.
    ReplayTerminal term(25, 80);
    Feed(term, kWrapOff);
    Feed(term, first.bytes + second.bytes);
    // Lands in the middle of the five cells at columns 10 to 14. The cells around it may still be
    // shown in their old colours, and the next presentation has to work from that and leave the
    // whole screen matching.
    WriteAt(12, 10, 0x70, "q");
    Feed(term, Present(Screen, second.view, options).bytes);
    EXPECT_EQ(CompareWithScreen(term, Screen, false), "");
  }
}

TEST(Presenter, FullRepaintClearsWhatLiesBeyondTheScreen) {
  for (const CapsCase& caps : kCapsCases)
    for (const int screenRows : {25, 50}) {
      SCOPED_TRACE(caps.name);
      ReplayTerminal term(60, 100);
      Feed(term, kWrapOff);
      for (int row = 0; row < 60; ++row)
        Feed(term, "\x1b[" + std::to_string(row + 1) + "H\x1b[41m" + std::string(100, 'X'));
      ResetScreen(screenRows);
      DrawMenuLikeScreen();
      // DrawMenuLikeScreen sets 25 rows itself, so the row count has to be set again before the
      // fills that use it.
      ResetScreen(screenRows);
      FillArea(1, 1, 80, screenRows, 14, 1, 'o');
      ClearArea(1, 3, 80, 4, 7, 2);  // rows of blanks: erased to the end where that is right
      TerminalView stale;
      // The view claims to know the terminal but holds nothing of the letters on it, so the frame
      // must not be built from it. The true in the options asks for the full repaint.
      stale.known = true;
      const Presentation p =
          Present(Screen, stale, PresentOptions{false, true, 100, 60, CapsOf(caps)});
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
  // DrawColorRuns hides the cursor, so it is shown only afterwards. Column 80, row 25 does not fit
  // in 70 by 20 and must end up in the last cell, zero-based 69 and 19.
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
  // Searching backwards from position 0 tests for a prefix. The colours are reset before the clear
  // because many terminals clear with the current background.
  EXPECT_EQ(resized.bytes.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(resized.counters.cellsSent, 80 * 25);
  // Screen, size and view all agree here, so the full count of cells can only come from the true
  // in the options.
  const Presentation forced = Present(Screen, first.view, PresentOptions{false, true, 80, 25});
  EXPECT_EQ(forced.counters.cellsSent, 80 * 25);
}

// The cells are the same, what the terminal must show of them is not: every cell goes out again
// in the view's colours, and once more when the view is left.
TEST(Presenter, AColorViewChangeRepaintsEveryCell) {
  DrawMenuLikeScreen();
  ReplayTerminal term(25, 80);
  Feed(term, kWrapOff);
  PresentOptions options{.rgb = true};
  const Presentation normal = Present(Screen, TerminalView{}, options);
  Feed(term, normal.bytes);
  options.colorView = ColorView::Deutan;
  const Presentation viewed = Present(Screen, normal.view, options);
  Feed(term, viewed.bytes);
  EXPECT_EQ(viewed.counters.cellsSent, 80 * 25);
  // ShownAt takes zero-based column and row, so these are the cells at (11, 9), (1, 1) and (21,
  // 12) of DrawMenuLikeScreen, with the colour numbers 9, 3 and 1 they were drawn in.
  EXPECT_EQ(ShownAt(term, 10, 8).fgRgb, ViewedRgb(ColorView::Deutan, 9));  // the hot letter M
  EXPECT_EQ(ShownAt(term, 0, 0).fgRgb, ViewedRgb(ColorView::Deutan, 3));   // the cyan frame
  EXPECT_EQ(ShownAt(term, 20, 11).bgRgb, ViewedRgb(ColorView::Deutan, 1));
  // With the colour view unchanged, the ordinary comparison applies again and there is nothing to
  // send.
  EXPECT_EQ(Present(Screen, viewed.view, options).bytes, "");
  options.colorView = ColorView::Normal;
  const Presentation back = Present(Screen, viewed.view, options);
  Feed(term, back.bytes);
  EXPECT_EQ(CompareWithScreen(term, Screen, ShownStyle{.rgb = true}), "");
}

}  // namespace
