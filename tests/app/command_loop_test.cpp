#include "app/command_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/main_menu.h"
#include "config/config_file_name.h"
#include "picker/picker.h"
#include "screens/screen_fixture.h"

namespace {

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScreenRun(25);
    InitPicker();
    HideCursor();
    // The load command lists the current directory: give it one of its own.
    dir_ = std::filesystem::temp_directory_path() /
           ("hueforge-loop-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    MainMenu();
    menu_ = Screen;
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  // Runs the loop over the keys; every key must be used and the loop must end by itself.
  static void RunLoop(const std::vector<KeyEvent>& keys) {
    Script.keys.assign(keys.begin(), keys.end());
    CommandLoop(Inputs);
    EXPECT_TRUE(Script.Used()) << "keys left over";
    EXPECT_FALSE(Script.atEnd) << "the loop waited for a key after the last";
  }

  void ExpectMenuBack() const {
    EXPECT_EQ(Screen.cells, menu_.cells);
    EXPECT_EQ(Screen.cursor, menu_.cursor);
  }

  ScreenState menu_{};
  std::filesystem::path dir_, old_;
  static inline int counter_ = 0;
};

TEST_F(CommandLoopTest, EveryFormOfTheQKeyEndsTheLoop) {
  for (KeyEvent quit : {Letter('q'), Letter('Q'), Ctrl('q'), Alt('q')}) {
    RunLoop({quit});
    ExpectMenuBack();
  }
}

TEST_F(CommandLoopTest, KeysWithoutACommandChangeNothing) {
  RunLoop({Letter('x'), Keys::Enter, Keys::F2, Keys::Esc, Alt('m'), Alt('b'), Letter('1'),
           Letter('q')});
  ExpectMenuBack();
}

TEST_F(CommandLoopTest, EachScreenOpensInEitherCaseAndGivesTheMenuBack) {
  for (char letter : {'m', 'M', 'b', 'B', 'a', 'A', 'f', 'F', 'e', 'E', 'k', 'K'}) {
    RunLoop({Letter(letter), Keys::Esc, Letter('q')});
    EXPECT_EQ(Screen.cells, menu_.cells) << letter;
    EXPECT_FALSE(CursorVisible()) << letter;
  }
}

// Closing the help box with a screen's letter only returns to the menu: the screen tests stand
// above the help test, so the next key is read by the menu. Closing it with Q ends the loop.
struct MenuCase {
  const char* name;
  std::vector<KeyEvent> keys;  // ends the loop itself
  ColorValue msgtext;          // the message text colour afterwards
};

class MenuKeysTest : public CommandLoopTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuKeysTest, MenuComesBackExactly) {
  RunLoop(GetParam().keys);
  ExpectMenuBack();
  EXPECT_EQ(ValueOf(color_msgtext), GetParam().msgtext);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeysTest,
    ::testing::Values(
        MenuCase{"HelpClosedWithSpace", {Keys::F1, Keys::Space, Letter('q')}, 7},
        MenuCase{"HelpClosedWithM", {Keys::F1, Letter('m'), Letter('q')}, 7},
        MenuCase{"HelpClosedWithEsc", {Keys::F1, Keys::Esc, Letter('q')}, 7},
        MenuCase{"HelpClosedWithQEndsTheLoop", {Keys::F1, Letter('Q')}, 7},
        MenuCase{"MessageScreenEdited", {Letter('m'), Keys::Up, Keys::Esc, Letter('q')}, 8},
        MenuCase{"HelpInsideTheMessageScreen", {Letter('M'), Keys::F1, Keys::Esc, Letter('q')}, 7},
        MenuCase{"BoxesScreen", {Letter('b'), Keys::Up, Keys::Space, Keys::Esc, Letter('q')}, 7}),
    [](const auto& p) { return std::string(p.param.name); });

// Keys that end inside any command end the loop as well, with the menu back.
TEST_F(CommandLoopTest, KeysEndingInsideACommandEndTheLoop) {
  for (const std::vector<KeyEvent>& keys : std::vector<std::vector<KeyEvent>>{
           {}, {Letter('m'), Keys::Up}, {Letter('e'), Keys::F1}, {Keys::F1}, {Letter('l')}}) {
    Script.keys.assign(keys.begin(), keys.end());
    CommandLoop(Inputs);
    EXPECT_TRUE(Script.Used());
    EXPECT_TRUE(Script.atEnd);
    Script.atEnd.reset();
    ExpectMenuBack();
  }
}

TEST_F(CommandLoopTest, ClosingTheHelpBoxWithLOpensTheLoadCommand) {
  // The directory holds no colour file: the picker says so and takes one key; nothing is
  // chosen, so the name offered on quitting stays as it was.
  RunLoop({Keys::F1, Letter('l'), Keys::Esc, Letter('q')});
  EXPECT_EQ(::Run.configFileName, kDefaultConfigFileName);
  ExpectMenuBack();
}

MouseEvent Press(MouseButton button, int column, int row) {
  return MouseEvent{button, MouseKind::Press, column, row};
}

// A left press on a menu line, anywhere inside the menu box, does what its key does: the run
// ends inside the command it opened, on the screen that command shows.
struct ClickCase {
  const char* name;
  int column, row;
  int textColumn, textRow;  // where the opened command shows
  std::string text;         // this
};

class MenuClickTest : public CommandLoopTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MenuClickTest, OpensTheLinesCommand) {
  const ClickCase& c = GetParam();
  Script.keys.assign({Press(MouseButton::Left, c.column, c.row)});
  CommandLoop(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(TextAt(c.textRow, c.textColumn, c.textColumn + static_cast<int>(c.text.size()) - 1),
            c.text);
  EXPECT_FALSE(Script.mouseHeld) << "the mouse held after the loop";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MenuClickTest,
    ::testing::Values(ClickCase{"Message", 11, 8, 1, 25, "Change Text Colors"},
                      ClickCase{"Editor", 9, 10, 1, 25, "Change Current Line Colors"},
                      ClickCase{"Area", 72, 12, 1, 25, "Change Area Selection Frame Color"},
                      ClickCase{"Find", 40, 14, 1, 25, "Change Find Passive Window Color"},
                      ClickCase{"Boxes", 20, 16, 1, 25, "Change Boxframe Colors"},
                      ClickCase{"Keys", 30, 18, 1, 25, "Change color_asbar"},
                      ClickCase{"Load", 11, 20, 36, 20, "Load File"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CommandLoopTest, AClickOnQuitEndsTheLoop) {
  Script.keys.assign({Press(MouseButton::Left, 12, 22)});
  CommandLoop(Inputs);
  EXPECT_TRUE(Script.Used());
  EXPECT_FALSE(Script.atEnd) << "the loop read on after the click on Quit";
  ExpectMenuBack();
}

// The wheel, the right button, a release and clicks beside the lines do nothing; the mouse is
// held while the menu waits.
TEST_F(CommandLoopTest, OtherMouseEventsDoNothing) {
  const MouseEvent idle[] = {
      Press(MouseButton::WheelUp, 20, 8), Press(MouseButton::WheelDown, 20, 8),
      Press(MouseButton::Right, 20, 8),   MouseEvent{MouseButton::Left, MouseKind::Release, 20, 8},
      Press(MouseButton::Left, 20, 9),    Press(MouseButton::Left, 8, 8),
      Press(MouseButton::Left, 73, 22),   Press(MouseButton::Left, 20, 7),
      Press(MouseButton::Left, 20, 23),   Press(MouseButton::Left, 60, 3),
  };
  Script.keys.assign(std::begin(idle), std::end(idle));
  CommandLoop(Inputs);
  EXPECT_TRUE(Script.Used());
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(Screen.cells, menu_.cells);
}

// F1 on the menu lists the menu's keys in the help box.
TEST_F(CommandLoopTest, HelpOnTheMenuListsTheMenusKeys) {
  Script.keys.assign({Keys::F1});
  CommandLoop(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  const char* const lines[] = {
      "M     Message screen",        "E     Editor screen",
      "A     Area-selection screen", "F     Find screen",
      "B     Boxes (dialogs/help)",  "K     All colors by key",
      "L     Load a color file",     "G     Built-in schemes",
      "Q     Quit, then save",       "F1    Help",
      "CLICK Open an entry",
  };
  for (int i = 0; i < 11; ++i) {
    const std::string line = lines[i];
    EXPECT_EQ(TextAt(9 + i, 27, 26 + static_cast<int>(line.size())), line);
  }
  EXPECT_EQ(TextAt(20, 25, 57), std::string(33, ' '));
  EXPECT_EQ(TextAt(7, 38, 43), "\xB4Help\xC3");
}

}  // namespace
