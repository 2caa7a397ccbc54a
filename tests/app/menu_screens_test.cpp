// The colour screens and the help box opened from the real main menu, which must come back
// exactly as it was.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_loop.h"
#include "app/main_menu.h"
#include "config/color_table.h"
#include "config/run_state.h"
#include "screens/color_ops.h"
#include "textscreen/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

struct MenuCase {
  const char* name;
  std::vector<KeyEvent> keys;  // ends the loop itself
  ColorValue msgtext;          // the message text colour afterwards
};

class MenuScreensTest : public ::testing::TestWithParam<MenuCase> {
 protected:
  void SetUp() override {
    ResetScreen(25);
    ResetConsole(24);
    ResetColorConfig();
    for (int s = 0; s < kSlotCount; ++s) ApplyDefault(static_cast<Slot>(s));
    ResetRunState();
    ResetKeyboard();
    ResetEditingState();
    HideCursor();
    MainMenu();
  }
};

TEST_P(MenuScreensTest, MenuComesBackExactly) {
  const ScreenState menu = Screen;
  Keyboard.scripted = true;
  Keyboard.keys.assign(GetParam().keys.begin(), GetParam().keys.end());
  CommandLoop();
  EXPECT_TRUE(Keyboard.keys.empty());
  EXPECT_TRUE(Screen.cells == menu.cells);
  EXPECT_EQ(Screen.cursor, menu.cursor);
  EXPECT_EQ(ValueOf(color_msgtext), GetParam().msgtext);
}

// Closing the help box with a screen's letter only returns to the menu: the screen tests stand
// above the help test. Closing it with Q ends the loop.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuScreensTest,
    ::testing::Values(
        MenuCase{"HelpClosedWithSpace", {Keys::F1, Keys::Space, Letter('q')}, 7},
        MenuCase{"HelpClosedWithM", {Keys::F1, Letter('m'), Letter('q')}, 7},
        MenuCase{"HelpClosedWithQEndsTheLoop", {Keys::F1, Letter('Q')}, 7},
        MenuCase{"MessageScreenEdited", {Letter('m'), Keys::Up, Keys::Esc, Letter('q')}, 8},
        MenuCase{"HelpInsideTheMessageScreen", {Letter('M'), Keys::F1, Keys::Esc, Letter('q')}, 7},
        MenuCase{"BoxesScreen", {Letter('b'), Keys::Up, Keys::Space, Keys::Esc, Letter('q')}, 7}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
