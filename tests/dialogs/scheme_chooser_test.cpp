// G on the menu: the built-in schemes by name beside the message screen in the colours of the
// one the bar is on; Enter takes it over every colour, Esc keeps the colours as they were.
#include "dialogs/scheme_chooser.h"

#include <gtest/gtest.h>

#include <string>

#include "config/color_table.h"
#include "config/schemes.h"
#include "program_state.h"
#include "screens/screen_picture.h"
#include "terminal/key_script.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

class SchemeChooserTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState(25);
    ApplyAllDefaults();
    SetSlotValue(color_msgtext, 0x2E);  // the user's own colour, to keep or lose
    FillBox(1, 1, 80, 25, 7, 0, 2);     // stands for the main menu
    menu_ = Screen;
  }
  bool Run(std::initializer_list<KeyOrMouse> keys) {
    script_.keys.assign(keys.begin(), keys.end());
    inputs_.keys = script_.Input();
    inputs_.freeBytes = [] { return std::size_t{123456}; };
    return ChooseScheme(inputs_);
  }
  // The values of every slot, as the scheme's table holds them.
  static std::array<ColorValue, kSlotCount> Values() { return ColorConfig.value; }

  KeyScript script_;
  ScreenInputs inputs_;
  ScreenState menu_;
};

const Scheme& Named(std::string_view name) { return *SchemeNamed(name); }

MouseEvent LeftPress(int column, int row) {
  return MouseEvent{MouseButton::Left, MouseKind::Press, column, row};
}

TEST_F(SchemeChooserTest, EnterTakesTheSchemeTheBarIsOnAndPutsTheMenuBack) {
  ASSERT_TRUE(Run({Keys::Down, Keys::Down, Keys::Enter}));
  EXPECT_EQ(Values(), Named("amber").values);
  EXPECT_EQ(PairOf(color_popframe), PairFromValue(Named("amber").values[color_popframe]));
  EXPECT_TRUE(Screen.cells == menu_.cells);
}

TEST_F(SchemeChooserTest, EscKeepsTheColoursAsTheyWere) {
  const ColorTable before = ColorConfig;
  ASSERT_TRUE(Run({Keys::Down, Keys::Esc}));
  EXPECT_EQ(ColorConfig.value, before.value);
  EXPECT_TRUE(Screen.cells == menu_.cells);
}

TEST_F(SchemeChooserTest, TheBarWrapsAndHomeAndEndGoToTheEnds) {
  ASSERT_TRUE(Run({Keys::Up, Keys::Enter}));
  EXPECT_EQ(Values(), BuiltInSchemes().back().values);
  ASSERT_TRUE(Run({Keys::End, Keys::Down, Keys::Home, Keys::Down, Keys::Enter}));
  EXPECT_EQ(Values(), Named("high-contrast").values);
}

TEST_F(SchemeChooserTest, APressPutsTheBarOnANameAndASecondTakesIt) {
  ASSERT_TRUE(Run({LeftPress(5, 6), LeftPress(60, 6), LeftPress(5, 6)}));  // the fourth name
  EXPECT_EQ(Values(), Named("green").values);
}

TEST_F(SchemeChooserTest, KeysThatEndLeaveTheColoursAlone) {
  const ColorTable before = ColorConfig;
  EXPECT_FALSE(Run({Keys::Down}));
  EXPECT_EQ(ColorConfig.value, before.value);
}

// While it waits: the names with the bar on the second, its words, and right of the list the
// message screen as it opens in that scheme's colours, moved right by the list's width.
TEST_F(SchemeChooserTest, ThePreviewIsTheMessageScreenInTheChosenColours) {
  EXPECT_FALSE(Run({Keys::Down}));
  ASSERT_TRUE(script_.ShowScreenAtEnd());
  const ScreenState shown = Screen;
  auto text = [&](int column, int row, int length) {
    std::string t;
    for (int c = column; c < column + length; ++c)
      t += static_cast<char>(shown.cells[static_cast<std::size_t>((row - 1) * 80 + c - 1)].ch);
    return t;
  };
  EXPECT_EQ(text(3, 3, 9), "built-in ");
  EXPECT_EQ(text(3, 4, 13), "high-contrast");
  EXPECT_EQ(shown.cells[3 * 80 + 2].attr, 0x1F);  // the bar
  EXPECT_EQ(shown.cells[2 * 80 + 2].attr, 0x07);

  const ColorTable user = ColorConfig;
  ApplyScheme(Named("high-contrast"));
  DrawScreenPicture(PictureScreen::Message, inputs_);
  ColorConfig = user;
  for (int row = 0; row < 25; ++row)
    for (int column = 20; column < 80; ++column)
      ASSERT_EQ(shown.cells[static_cast<std::size_t>(row * 80 + column)],
                Screen.cells[static_cast<std::size_t>(row * 80 + column - 20)])
          << column + 1 << "," << row + 1;
}

}  // namespace
