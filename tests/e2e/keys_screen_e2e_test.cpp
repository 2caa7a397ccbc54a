// The keys screen in the built program: K at the menu lists all 35 colours, laid out for the
// window's height, and edits every one of them, color_msgbaraccent among them, up to the file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_fixture.h"

namespace {

struct EntryAt {
  int column, row;
  std::string text;
};

struct LayoutCase {
  int rows;
  std::vector<EntryAt> entries;
};

// Two columns of 18 and 17 entries at 25 rows, one column of 35 at 50.
const LayoutCase kLayouts[] = {
    {25,
     {{1, 3, " color_asbar         112  Sample text  "},
      {1, 19, " color_msgbaraccent   30  Sample text  "},
      {1, 20, " color_msgorigin      15  Sample text  "},
      {41, 3, " color_msgkludge       3  Sample text  "},
      {41, 19, " color_findaccent     14  Sample text  "},
      {41, 20, std::string(40, ' ')}}},
    {50,
     {{1, 3, " color_asbar         112  Sample text" + std::string(43, ' ')},
      {1, 19, " color_msgbaraccent   30  Sample text"},
      {1, 37, " color_findaccent     14  Sample text"},
      {1, 38, std::string(80, ' ')}}},
};

TEST(KeysScreenE2E, EveryColorListedAtTheWindowsHeight) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.rows);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, 80, c.rows)) << s.Output();
    s.Send("k");
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(s.RowText(1), " All 35 colors in the order of the color file") << s.Picture();
    for (const EntryAt& entry : c.entries)
      EXPECT_EQ(AsciiTextAt(s, entry.column, entry.row, entry.text.size()), entry.text)
          << s.Picture();
    // The current entry in the bar's colours; samples in the slots' own.
    ExpectCells(s, {{2, 3, U'c', 15, 1}, {2, 19, U'c', 7, 0}, {27, 19, U'S', 14, 1}});
    EXPECT_EQ(s.RowText(c.rows).substr(0, 18), "Change color_asbar");
    ExpectMenuBack(s);
    QuitWithoutSaving(s);
  }
}

// By keys and by a click, the slot no other screen shows is edited and saved.
struct AccentCase {
  const char* name;
  std::string reach;  // what makes color_msgbaraccent current
};

const AccentCase kAccentCases[] = {
    {"sixteen Spaces", std::string(16, ' ')},
    {"a click on its key", Click(8, 19)},
};

TEST(KeysScreenE2E, MsgbaraccentEditedAndSaved) {
  for (const AccentCase& c : kAccentCases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    s.Send("k");
    s.Send(c.reach);
    s.Send(KeyBytes::Up);
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(s.RowText(25).substr(0, 25), "Change color_msgbaraccent") << s.Picture();
    EXPECT_EQ(s.RowText(25).substr(76), " 31");
    EXPECT_EQ(AsciiTextAt(s, 1, 19, 25), " color_msgbaraccent   31 ");
    ExpectCells(s, {{2, 19, U'c', 15, 1}, {27, 19, U'S', 15, 1}, {2, 3, U'c', 7, 0}});
    ExpectMenuBack(s);
    s.Send("qy\r");
    ASSERT_EQ(s.WaitExit().code, 0);
    const std::string file = ReadFileBytes(s.WorkDir() + "/PAVIX.COL");
    EXPECT_NE(file.find("\r\ncolor_msgbaraccent  31\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\ncolor_msgbar        31\r\n"), std::string::npos) << file;
  }
}

TEST(KeysScreenE2E, AClickInTheSecondColumnAndTheWheel) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send("k");
  s.Send(Click(60, 18));  // the sample of color_findhigh
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.RowText(25).substr(0, 21), "Change color_findhigh");
  ExpectCells(s, {{42, 18, U'c', 15, 1}, {2, 3, U'c', 7, 0}});
  s.Send("\x1b[<64;10;10M");  // the wheel away from the user: Up
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.RowText(25).substr(76), "114");
  ExpectCells(s, {{67, 18, U'S', 2, 7}});
  ExpectMenuBack(s);
  QuitWithoutSaving(s);
}

}  // namespace
