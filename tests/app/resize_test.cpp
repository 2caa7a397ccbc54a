// A new size of the window in the middle of a run, as the key source gives it: the in-memory
// screen afterwards is, cell for cell and with its cursor, the screen the same keys leave in a
// window that had the new size from the start, and the key after it acts as it does there. The
// run's date, free memory and chance are fixed, so that nothing but the height differs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/main_menu.h"
#include "dialogs/save_prompt.h"
#include "picker/picker.h"
#include "screens/screen_fixture.h"
#include "textscreen/screen_layers.h"

namespace {

std::vector<KeyOrMouse> Times(int count, KeyEvent key) {
  return std::vector<KeyOrMouse>(static_cast<std::size_t>(count), key);
}

std::vector<KeyOrMouse> Then(std::vector<KeyOrMouse> keys, const std::vector<KeyOrMouse>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// The folder the load command lists: ".." and 99 files, so that page 3 is full at every height.
constexpr int kListEntries = 100;

class ResizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("hueforge-resize-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    for (int i = 1; i < kListEntries; ++i) {
      const std::filesystem::path file = dir_ / ("S" + std::to_string(1000 + i).substr(1) + ".COL");
      std::FILE* f = std::fopen(file.string().c_str(), "w");
      if (f != nullptr) std::fclose(f);
    }
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  // The screen as the program leaves it waiting for the key after these, the run started in a
  // window of `rows` rows: the menu, its commands, then the save prompt after Q, the menu again
  // after Esc there.
  static ScreenState ShownAfter(int rows, const std::vector<KeyOrMouse>& keys) {
    ResetScreenRun(rows);
    InitPicker();
    ScreenLayer menu(ShowMainMenu);
    menu.LeaveAsDrawn();
    ShowMainMenu();
    Script.keys.assign(keys.begin(), keys.end());
    do {
      CommandLoop(Inputs);
    } while (SavePrompt(Inputs.keys).end == SaveEnd::Cancelled);
    EXPECT_TRUE(Script.ShowScreenAtEnd()) << "the keys did not run out";
    return Screen;
  }

  std::filesystem::path dir_, old_;
};

struct ResizeCase {
  const char* what;
  std::vector<KeyOrMouse> keys;  // from the menu, in a window of 80 x fromRows
  int fromRows;
  int toRows;
  std::vector<KeyOrMouse> next;  // after the resize: they act as they do at toRows
  // The keys that bring a run started at toRows to the same state, where they differ.
  std::vector<KeyOrMouse> keysThere = {};
};

const std::vector<ResizeCase> kCases = {
    {"the main menu", {}, 40, 25, {Letter('m')}},
    {"the message screen with a field changed",
     {Letter('m'), Keys::Space, Keys::Up},
     40,
     25,
     {Keys::Up}},
    {"the editor screen's sample numbers and mode",
     {Letter('e'), Keys::Space, Keys::Insert},
     25,
     50,
     {Keys::Up}},
    {"the area screen", {Letter('a'), Keys::Space, Letter('b')}, 50, 25, {Keys::Right}},
    {"the find screen", {Letter('f'), Keys::Tab, Keys::Tab, Keys::Up}, 40, 25, {Keys::Space}},
    {"the boxes screen", {Letter('b'), Keys::Space}, 25, 40, {Keys::Up}},
    {"the screen of all colours", Then({Letter('k')}, Times(30, Keys::Space)), 40, 25, {Keys::Up}},
    {"the help box over a screen", {Letter('a'), Keys::F1}, 25, 50, {Letter('x')}},
    {"the palette over a screen",
     {Letter('m'), Letter('p'), Keys::Right, Keys::Down},
     40,
     25,
     {Keys::Enter}},
    {"the list of schemes", {Letter('g'), Keys::Down}, 25, 50, {Keys::Down}},
    {"the picker on page 3",
     {Letter('l'), Keys::PgDn, Keys::PgDn},
     40,
     25,
     {Keys::Down},
     Then({Letter('l'), Keys::End}, Times(kListEntries - 53, Keys::Up))},
    {"the save question", {Letter('q')}, 25, 40, {Keys::Esc}},
    {"the name entry with a half-typed name, the cursor inside it",
     Then(Then({Letter('q'), Letter('y')}, Times(4, Keys::Backspace)),
          {Letter('a'), Letter('b'), Keys::Left}),
     40,
     25,
     {Letter('c')}},
};

TEST_F(ResizeTest, EveryScreenAndBoxIsLaidOutAgainAsIfOpenedAtTheNewHeight) {
  for (const ResizeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::vector<KeyOrMouse>& keysThere = c.keysThere.empty() ? c.keys : c.keysThere;
    for (const bool withNext : {false, true}) {
      // A window below 80x25 on the way changes nothing until it fits again.
      std::vector<KeyOrMouse> resized =
          Then(c.keys, {WindowSize{80, 20}, WindowSize{70, c.toRows}, WindowSize{80, c.toRows}});
      std::vector<KeyOrMouse> there = keysThere;
      if (withNext) {
        resized = Then(resized, c.next);
        there = Then(there, c.next);
      }
      const ScreenState want = ShownAfter(c.toRows, there);
      const ScreenState got = ShownAfter(c.fromRows, resized);
      EXPECT_EQ(got.rows, c.toRows);
      EXPECT_TRUE(got.cells == want.cells) << (withNext ? "after the next key" : "");
      EXPECT_EQ(got.cursor, want.cursor) << (withNext ? "after the next key" : "");
    }
  }
}

}  // namespace
