// The editor, area-selection and find screens on a real terminal: each opened from the menu,
// edited with a few keys and left with Esc, with the colours read back.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_fixture.h"

namespace {

// Runs the program in a pseudo-terminal and compares single cells, given as column, row,
// character, foreground and background. Each test reaches the menu, opens a screen by its letter
// and waits for the output to go quiet before reading, because the program draws in its own time.
// Where colours are edited, Up raises the foreground and Right the background by one, and a space
// moves on to the next field.
constexpr std::string_view kInsert = "\x1b[2~";

TEST(ColorScreensE2E, EditorEditsTheCurrentLineAndTogglesTheMode) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send("e");
  ASSERT_TRUE(s.WaitIdle());
  // The defaults: current line 15 on 1, marks 8 on 0, the editor's bar 15 on 1.
  ExpectCells(s, {{1, 2, U'H', 15, 1},
                  {14, 2, U'\u00B6', 8, 0},
                  {74, 13, U'\u00B6', 8, 0},
                  {61, 24, U'I', 15, 1}});
  EXPECT_EQ(s.RowText(24).substr(0, 5), "Pos: ");

  s.Send(KeyBytes::Up);
  s.Send(" ");
  s.Send(kInsert);
  ASSERT_TRUE(s.WaitIdle());
  ExpectCells(s, {{1, 2, U'H', 0, 1}, {14, 2, U'\u00B6', 8, 0}, {61, 24, U'T', 15, 1}});
  // The text is indexed from 0, so 60 is column 61.
  EXPECT_EQ(s.RowText(24).substr(60, 8), "TypeOver");
  EXPECT_EQ(s.RowText(25).substr(0, 32), "Change Current Quote-line Colors");
  ExpectMenuBack(s);

  // Opened again in the same session, here by the capital letter, the screen keeps both the new
  // colour and the typing mode.
  s.Send("E");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.RowText(24).substr(60, 8), "TypeOver");
  ExpectCells(s, {{1, 2, U'H', 0, 1}});
  ExpectMenuBack(s);
}

TEST(ColorScreensE2E, AreaScreenRepaintsTheListUnderThePopUp) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send("a");
  ASSERT_TRUE(s.WaitIdle());
  ExpectCells(s, {{1, 2, U'\u250C', 4, 0},
                  {3, 3, U'[', 15, 1},
                  {3, 4, U'[', 7, 0},
                  {3, 23, U'[', 12, 0},
                  {27, 9, U'\u2552', 4, 0},
                  {29, 11, U'T', 14, 0}});
  EXPECT_EQ(s.RowText(12).substr(0, 17), "\u2502 Personal_Mail");  // three bytes for the edge

  s.Send(KeyBytes::Up);
  s.Send(" ");
  s.Send(KeyBytes::Right);
  ASSERT_TRUE(s.WaitIdle());
  // The frame went from 4 to 5 and the text's background from 0 to 1, in the list and the pop-up
  // alike; cells of other fields keep their colours.
  ExpectCells(s, {{1, 2, U'\u250C', 5, 0},
                  {56, 14, U'\u255B', 5, 0},
                  {3, 4, U'[', 7, 1},
                  {3, 12, U'P', 7, 1},
                  {30, 11, U'a', 7, 1},
                  {29, 11, U'T', 14, 0},
                  {29, 10, U'A', 14, 7},
                  {3, 23, U'[', 12, 0}});
  EXPECT_EQ(s.RowText(25).substr(0, 32), "Change Area Selection Text Color");
  // The code is background * 16 + foreground: 1 * 16 + 7 = 23.
  EXPECT_EQ(s.RowText(25).substr(76), " 23");
  ExpectMenuBack(s);
}

TEST(ColorScreensE2E, FindScreenRedrawsItsFramesOverTheTexts) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  s.Send("f");
  ASSERT_TRUE(s.WaitIdle());
  ExpectCells(s, {{1, 1, U'\u2554', 1, 0},
                  {28, 7, U'\u2552', 11, 0},
                  {30, 8, U'\u221A', 1, 7},
                  {23, 2, U'P', 14, 0},
                  {32, 19, U' ', 7, 0},
                  {2, 19, U' ', 7, 0}});

  s.Send(KeyBytes::Right);
  s.Send(" ");
  s.Send(KeyBytes::Up);
  ASSERT_TRUE(s.WaitIdle());
  // Field 1 drew the frames without the texts, so row 19 shows the rule and the panel's edge.
  ExpectCells(s, {{1, 1, U'\u2554', 1, 1},
                  {2, 19, U'\u2500', 1, 1},
                  {32, 19, U'\u2550', 1, 1},
                  {28, 7, U'\u2552', 12, 0},
                  {29, 13, U'\u2500', 1, 1},
                  {30, 8, U'\u221A', 1, 7}});
  EXPECT_EQ(s.RowText(25).substr(0, 31), "Change Find Active Window Color");
  // Foreground 12 on background 0 gives 0 * 16 + 12.
  EXPECT_EQ(s.RowText(25).substr(76), " 12");
  ExpectMenuBack(s);
}

TEST(ColorScreensE2E, FindScreenOnFiftyRows) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s, 80, 50)) << s.Output();
  s.Send("f");
  ASSERT_TRUE(s.WaitIdle());
  // The taller screen moves the lower corners down, while the frames keep the default colours seen
  // on 25 rows.
  ExpectCells(s, {{1, 47, U'\u255A', 1, 0},
                  {22, 31, U'\u2558', 1, 0},
                  {28, 29, U'\u2558', 11, 0},
                  {31, 44, U'[', 1, 0},
                  {1, 48, U'\u2500', 1, 0}});
  EXPECT_EQ(s.RowText(49), " Look in the body of the message");
  ExpectMenuBack(s);
}

}  // namespace
