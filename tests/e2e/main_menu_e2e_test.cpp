// The main menu on a real terminal: every cell, the height rules and the keys that do nothing.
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

TEST(MainMenuE2E, FollowsTheTerminalHeightUpTo50RowsAnd80Columns) {
  for (const HeightCase& c : kHeights) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, c.columns, c.rows)) << s.Output();
    EXPECT_EQ(PictureDiff(s, MainMenuPicture(c.screenRows), MainMenuLegend()), "") << s.Picture();
    if (c.rows > c.screenRows) {
      EXPECT_EQ(BlankDiff(s, 1, c.screenRows + 1, c.columns, c.rows), "");
    }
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
    ASSERT_TRUE(s.Running());
    EXPECT_EQ(PictureDiff(s, MainMenuPicture(25), MainMenuLegend()), "") << s.Picture();
    EXPECT_FALSE(s.Props().cursorVisible);
  }
}

}  // namespace
