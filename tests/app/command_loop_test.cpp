#include "app/command_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/main_menu.h"
#include "config/color_table.h"
#include "config/run_state.h"
#include "picker/picker.h"
#include "textscreen/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScreen(25);
    ResetConsole(24);
    ResetKeyboard();
    ResetRunState();
    ResetColorConfig();
    for (int s = 0; s < kSlotCount; ++s) ApplyDefault(static_cast<Slot>(s));
    InitPicker();
    HideCursor();
    // The load command lists the current directory: give it one of its own.
    dir_ = std::filesystem::temp_directory_path() /
           ("hueforge-loop-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    MainMenu();
    menu_ = Screen.cells;
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  // Runs the loop over the keys; every key must be used and the loop must end by itself.
  void RunLoop(std::initializer_list<KeyEvent> keys) {
    ::Run.CurrentKey = {};
    ScriptKeys(keys);
    ASSERT_NO_THROW(CommandLoop());
    EXPECT_TRUE(Keyboard.keys.empty()) << "keys left over";
  }

  CellGrid menu_{};
  std::filesystem::path dir_, old_;
  static inline int counter_ = 0;
};

TEST_F(CommandLoopTest, EveryFormOfTheQKeyEndsTheLoop) {
  for (KeyEvent quit : {Letter('q'), Letter('Q'), Ctrl('q'), Alt('q')}) {
    RunLoop({quit});
    EXPECT_EQ(Screen.cells, menu_);
  }
}

TEST_F(CommandLoopTest, KeysWithoutACommandChangeNothing) {
  RunLoop({Letter('x'), Keys::Enter, Keys::F2, Keys::Esc, Alt('m'), Alt('b'), Letter('1'),
           Letter('q')});
  EXPECT_EQ(Screen.cells, menu_);
}

TEST_F(CommandLoopTest, EachScreenOpensInEitherCaseAndGivesTheMenuBack) {
  for (char letter : {'m', 'M', 'b', 'B', 'a', 'A', 'f', 'F', 'e', 'E'}) {
    RunLoop({Letter(letter), Keys::Esc, Letter('q')});
    EXPECT_EQ(Screen.cells, menu_) << letter;
    EXPECT_FALSE(CursorVisible()) << letter;
  }
}

TEST_F(CommandLoopTest, TheKeyThatClosesTheHelpBoxIsTestedOnlyBelowIt) {
  // A screen letter closing the help box only brings the menu back: the screen tests stand
  // above the help test, so "m" opens nothing and the next key is read by the menu.
  RunLoop({Keys::F1, Letter('m'), Letter('q')});
  EXPECT_EQ(Screen.cells, menu_);
  RunLoop({Keys::F1, Keys::Esc, Letter('q')});
  EXPECT_EQ(Screen.cells, menu_);
}

TEST_F(CommandLoopTest, ClosingTheHelpBoxWithQEndsTheLoop) {
  RunLoop({Keys::F1, Letter('Q')});
  EXPECT_EQ(Screen.cells, menu_);
}

TEST_F(CommandLoopTest, ClosingTheHelpBoxWithLOpensTheLoadCommand) {
  // The directory holds no colour file: the picker says so and takes one key; nothing is
  // chosen, so the name offered on quitting is empty.
  RunLoop({Keys::F1, Letter('l'), Keys::Esc, Letter('q')});
  EXPECT_EQ(::Run.ConfigFileName, "");
  EXPECT_EQ(Screen.cells, menu_);
}

}  // namespace
