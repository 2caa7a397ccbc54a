// The main menu on a real terminal: every cell, the height rules, the keys that do nothing, a
// click on each line and the menu's own help.
#include <gtest/gtest.h>

#include "e2e/main_menu_picture.h"
#include "e2e/program_fixture.h"

namespace {

TEST(MainMenuE2E, ShowsEveryCellAt80x25) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
  EXPECT_TRUE(s.Props().altScreen);
  EXPECT_FALSE(s.Props().cursorVisible);
  EXPECT_NE(s.Props().mouse, 0) << "the menu takes clicks";
}

struct HeightCase {
  int columns;
  int rows;
  int screenRows;  // what the menu is drawn on
};

const HeightCase kHeights[] = {
    {80, 43, 43},  {80, 50, 50}, {80, 60, 50},  // rows 51 to 60 stay blank
    {100, 25, 25},                              // columns 81 to 100 stay blank
    {132, 60, 50},
};

// Each size gets its own program, and the picture is built for screenRows, not for the terminal's
// rows: 132x60 is compared with a 50-row menu.
TEST(MainMenuE2E, FollowsTheTerminalHeightUpTo50RowsAnd80Columns) {
  for (const HeightCase& c : kHeights) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, c.columns, c.rows)) << s.Output();
    EXPECT_EQ(PictureDiff(s, MainMenuPicture(c.screenRows), MainMenuLegend()), "") << s.Picture();
    // Without this condition the 43-row case would ask for rows 44 to 43. At 80x60 the area is
    // rows 51 to 60.
    if (c.rows > c.screenRows) {
      EXPECT_EQ(BlankDiff(s, 1, c.screenRows + 1, c.columns, c.rows), "");
    }
    // This strip runs the full height: at 132x60 it is columns 81 to 132, rows 1 to 60.
    if (c.columns > 80) {
      EXPECT_EQ(BlankDiff(s, 81, 1, c.columns, c.rows), "");
    }
  }
}

struct DeadKey {
  const char* name;
  std::string bytes;
};

const DeadKey kDeadKeys[] = {
    {"x", "x"},
    {"Enter", std::string(KeyBytes::Enter)},
    {"F2", std::string(KeyBytes::F2)},
    {"Esc", std::string(KeyBytes::Esc)},
    {"Alt+M", KeyBytes::Alt('m')},
    {"Enter as line feed", "\n"},
    {"digit", "7"},
    {"unknown sequence", "\x1b[99~"},
};

TEST(MainMenuE2E, KeysWithoutACommandLeaveTheMenuAsItWas) {
  for (const DeadKey& key : kDeadKeys) {
    SCOPED_TRACE(key.name);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    s.Send(key.bytes);
    ASSERT_TRUE(s.WaitIdle());
    // A key that ended the program fails here, before the picture is compared.
    ASSERT_TRUE(s.Running());
    EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
    EXPECT_FALSE(s.Props().cursorVisible);
  }
}

// A click anywhere on a line inside the box opens what its key opens; Esc comes back from
// each, the save question that a click on Quit opens included.
struct ClickCase {
  const char* line;
  int column, row;
  int shownColumn, shownRow;
  std::string shown;
};

const ClickCase kClicks[] = {
    {"Message", 11, 8, 1, 25, "Change Text Colors"},
    {"Editor", 60, 10, 1, 25, "Change Current Line Colors"},
    {"Area", 9, 12, 1, 25, "Change Area Selection Frame Color"},
    {"Find", 72, 14, 1, 25, "Change Find Passive Window Color"},
    {"Boxes", 30, 16, 1, 25, "Change Boxframe Colors"},
    {"Keys", 12, 18, 1, 25, "Change color_asbar"},
    {"Load", 40, 20, 36, 20, "Load File"},
    {"Quit", 15, 22, 34, 12, "Save changes (Y/N)"},
};

TEST(MainMenuE2E, AClickOnALineOpensIt) {
  for (const ClickCase& c : kClicks) {
    SCOPED_TRACE(c.line);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    s.Send(Click(c.column, c.row));
    ASSERT_TRUE(s.WaitIdle());
    ASSERT_TRUE(s.Running());
    EXPECT_EQ(AsciiTextAt(s, c.shownColumn, c.shownRow, c.shown.size()), c.shown) << s.Picture();
    s.Send(KeyBytes::Esc);
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
    QuitWithoutSaving(s);
  }
}

// Beside the lines, the wheel and the right button: nothing happens.
TEST(MainMenuE2E, OtherMouseEventsLeaveTheMenuAsItWas) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send(Click(20, 9) + Click(5, 8) + Click(75, 10) + Click(40, 3));
  s.Send("\x1b[<64;20;8M\x1b[<65;20;8M\x1b[<2;20;8M\x1b[<2;20;8m");
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Running());
  EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
  EXPECT_NE(s.Props().mouse, 0);
  QuitWithoutSaving(s);
  EXPECT_EQ(TerminalGivenBackProblems(s), "");
}

// F1 on the menu lists the menu's keys; on a colour screen the same box lists the screen's.
TEST(MainMenuE2E, HelpOnTheMenuListsTheMenusKeys) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send(KeyBytes::F1);
  ASSERT_TRUE(s.WaitIdle());
  const std::string lines[] = {
      "M     Message screen",        "E     Editor screen",
      "A     Area-selection screen", "F     Find screen",
      "B     Boxes (dialogs/help)",  "K     All colors by key",
      "L     Load a color file",     "G     Built-in schemes",
      "Q     Quit, then save",       "F1    Help",
      "CLICK Open an entry",
  };
  EXPECT_EQ(AsciiTextAt(s, 39, 7, 4), "Help");
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(AsciiTextAt(s, 27, 9 + i, lines[i].size()), lines[i]) << s.Picture();
  s.Send(KeyBytes::Esc);
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
  s.Send("m");
  s.Send(KeyBytes::F1);
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(AsciiTextAt(s, 27, 12, 18), "SPACE Change field") << s.Picture();
  EXPECT_EQ(AsciiTextAt(s, 27, 9, 6), "? ?   ");
  ExpectMenuBack(s);
  QuitWithoutSaving(s);
}

}  // namespace
