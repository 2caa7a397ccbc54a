/*
 * Tests the screen that edits the frame, text and title colours of a pop-up box, in that order of
 * fields. Scripted keys run through BoxesScreen, and the tests then read characters and attributes
 * at the dialog's fixed rows 12 to 18, along with the colour table and the status line. The dialog
 * stays in place at each height, while the message mock-up around it and the status line follow
 * the last row.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"
#include "screens/screens.h"

namespace {

std::string Repeat(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

// Shared by TEST_P and TEST_F tests; the latter have no parameter and must not call GetParam.
class BoxesScreenTest : public ScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  void OpenAndWait(std::initializer_list<KeyEvent> keys) {
    ScriptKeys(keys);
    BoxesScreen(Inputs);
    ASSERT_TRUE(Script.ShowScreenAtEnd());
  }
};

// The box picture, rows 12 to 18 from column 13, whatever the height.
std::string Inside(int blanks, const std::string& text) {
  // Blanks and text together may take at most 55 columns, the space between the bars in 13 and 69.
  const std::string row = Repeat(blanks, ' ') + text;
  return "\xB3" + row + Repeat(55 - static_cast<int>(row.size()), ' ') + "\xB3";
}
// The top row puts the title pieces in columns 38 to 42. Its literal is split before "Box" because
// the B would be read as a further hex digit of the escape.
const std::string kBoxRows[] = {
    "\xDA" + Repeat(24, '\xC4') +
        "\xB4"
        "Box\xC3" +
        Repeat(26, '\xC4') + "\xBF",
    Inside(12, "End of messages in this area!"),
    Inside(0, ""),
    Inside(1, "<right>, <enter> or '+' : next area with new mail"),
    Inside(1, "<ESC>                   : exit area"),
    Inside(1, "Other keys              : remove this text"),
    "\xC0" + Repeat(55, '\xC4') + "\xD9",
};

TEST_P(BoxesScreenTest, DialogAtItsFixedPlaceOverTheMessageMockUp) {
  ResetScreenRun(GetParam());
  OpenAndWait({});
  for (int i = 0; i < 7; ++i) EXPECT_EQ(TextAt(12 + i, 13, 69), kBoxRows[i]) << "row " << 12 + i;
  EXPECT_EQ(RunAttr(12, 13, 37), 121);
  EXPECT_EQ(RunAttr(12, 39, 41), 30);
  EXPECT_EQ(CellAt(38, 12).attr, 121);
  EXPECT_EQ(CellAt(42, 12).attr, 121);
  for (int row = 13; row <= 17; ++row) EXPECT_EQ(RunAttr(row, 14, 68), 112) << row;
  // The message mock-up lies around it and follows the height.
  EXPECT_EQ(TextAt(12, 1, 12), " HtM> to do ");
  EXPECT_EQ(TextAt(GetParam() - 1, 1, 9), "Area: [FI");
  EXPECT_EQ(TextAt(GetParam(), 1, 30), "Change Boxframe Colors        ");
  EXPECT_EQ(TextAt(GetParam(), 65, 80), "color-code: 121 ");
}

INSTANTIATE_TEST_SUITE_P(Heights, BoxesScreenTest, ::testing::Values(25, 50));

TEST_F(BoxesScreenTest, FrameForegroundWrapsAndThePiecesFollow) {
  ValueOf(color_popframe) = 127;  // white on light grey
  SyncPairFromValue(color_popframe);
  OpenAndWait({Keys::Up});
  // 127 is foreground 15 on background 7; the foreground wraps to 0 and the background stays, 7 *
  // 16 = 112.
  EXPECT_EQ(ValueOf(color_popframe), 112);
  EXPECT_EQ(PairOf(color_popframe), (ColorPair{0, 7}));
  EXPECT_EQ(RunAttr(12, 13, 38), 112);
  EXPECT_EQ(RunAttr(12, 42, 69), 112);
  EXPECT_EQ(RunAttr(18, 13, 69), 112);
  EXPECT_EQ(RunAttr(12, 39, 41), 30);
}

TEST_F(BoxesScreenTest, TextColorRepaintsTheInsideAndTheHelpBox) {
  // F1 comes last, so the help box is still open when the screen is read.
  OpenAndWait({Keys::Space, Keys::Up, Keys::F1});
  EXPECT_EQ(ValueOf(color_poptext), 113);
  EXPECT_EQ(TextAt(25, 1, 22), "Change Boxtext Colors ");
  // The help box lies over the dialog; its inside takes the new text colour.
  for (int row = 8; row <= 21; ++row) EXPECT_EQ(RunAttr(row, 25, 57), 113) << row;
  EXPECT_EQ(RunAttr(16, 14, 23), 113);  // beside it, the dialog's inside
  EXPECT_EQ(RunAttr(17, 59, 68), 113);
}

TEST_F(BoxesScreenTest, TitleFieldAndTheWrapToTheFrame) {
  OpenAndWait({Keys::Space, Keys::Space, Letter('B')});
  // The title starts at 30, and blink adds 128.
  EXPECT_EQ(ValueOf(color_poptitle), 158);
  EXPECT_EQ(RunAttr(12, 39, 41), 158);
  EXPECT_EQ(TextAt(25, 8, 23), "Boxtitle Colors ");
  // Starts again from the default colours, so the three Space presses count from the first field.
  ResetScreenRun(25);
  OpenAndWait({Keys::Space, Keys::Space, Keys::Space});
  EXPECT_EQ(TextAt(25, 8, 23), "Boxframe Colors ");
  EXPECT_EQ(TextAt(25, 77, 79), "121");
}

TEST_F(BoxesScreenTest, FrameBlinkSurvivesBackgroundSteps) {
  OpenAndWait({Letter('b'), Keys::Right});  // (9, 7) blinking is (9, 15); Right wraps to 8
  EXPECT_EQ(PairOf(color_popframe), (ColorPair{9, 8}));
  // 16 * 8 + 9 = 137, still with the blink bit set.
  EXPECT_EQ(ValueOf(color_popframe), 137);
  EXPECT_EQ(RunAttr(18, 13, 69), 137);
}

TEST_F(BoxesScreenTest, EscRestoresTheMenuBeneath) {
  DrawPatternScreen();
  // A copy taken before the screen opens, to compare after Esc has closed it.
  const CellGrid beneath = Screen.cells;
  ScriptKeys({Keys::Up, Keys::Space, Keys::Left, Keys::Esc});
  EXPECT_EQ(BoxesScreen(Inputs), Keys::Esc);
  EXPECT_TRUE(Screen.cells == beneath);
  EXPECT_FALSE(CursorVisible());
}

}  // namespace
