#include "dialogs/load_alternative.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "config/color_table.h"
#include "config/run_state.h"
#include "dialogs/save_prompt.h"
#include "picker/picker.h"
#include "program_state.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

constexpr int kDown = CodeOf(Keys::Down), kEnter = CodeOf(Keys::Enter), kEsc = CodeOf(Keys::Esc);

// A fresh directory as the current one, and the run's state as after start-up on a screen of
// the given height, with the user's colours on it.
class LoadAlternativeTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "load-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    Start(25);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  void Start(int rows) {
    ResetProgramState(rows);
    ApplyAllDefaults();
    script_ = KeyScript{};
    InitPicker();
    SetSlot(color_popframe, 0x4E);
    SetSlot(color_poptext, 0x2F);
    SetSlot(color_msgquote, 99);
    FillBox(1, 1, 80, rows, 7, 0, 2);  // stands for the main menu
    menu_ = Screen.cells;
  }

  static void SetSlot(Slot slot, ColorValue value) {
    ValueOf(slot) = value;
    if (InfoOf(slot).paired) SyncPairFromValue(slot);
  }

  void Load(std::initializer_list<int> codes) {
    script_.Codes(codes);
    LoadAlternative(script_.Input());
    EXPECT_FALSE(script_.atEnd) << "the dialog waited for a key after the last";
  }

  // Shows the screen as it was when the codes ran out.
  void LoadUntilCodesRunOut(std::initializer_list<int> codes) {
    script_.Codes(codes);
    LoadAlternative(script_.Input());
    ASSERT_TRUE(script_.ShowScreenAtEnd());
  }

  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }

  std::string dir_;
  CellGrid menu_{};
  KeyScript script_;

 private:
  std::filesystem::path previous_;
};

std::string RowText(int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(CellAt(column, row).ch);
  return text;
}

struct ShadeCase {
  int rows;
  int boxTop, pickerBottom;
};

TEST_F(LoadAlternativeTest, ShadesTheScreenAndAsksInABox) {
  for (const ShadeCase c : {ShadeCase{25, 19, 15}, ShadeCase{50, 44, 40}}) {
    Start(c.rows);
    LoadUntilCodesRunOut({});
    EXPECT_EQ(CellAt(1, 1).ch, 0xDA);
    EXPECT_EQ(CellAt(1, 1).attr, 0x03);
    EXPECT_EQ(CellAt(80, c.rows).ch, 0xD9);
    EXPECT_EQ(CellAt(2, 2).ch, 0xB1);
    EXPECT_EQ(CellAt(79, c.rows - 1).attr, 0x07);
    EXPECT_EQ(CellAt(16, c.boxTop).ch, 0xDA);
    EXPECT_EQ(CellAt(64, c.boxTop + 4).ch, 0xD9);
    EXPECT_EQ(CellAt(16, c.boxTop).attr, 0x4E);
    EXPECT_EQ(CellAt(17, c.boxTop + 1).attr, 0x4E);  // the inside blanked in the frame's pair
    EXPECT_EQ(RowText(c.boxTop + 1, 36, 44), "Load File");
    EXPECT_EQ(CellAt(36, c.boxTop + 1).attr, 0x2F);
    EXPECT_EQ(RowText(c.boxTop + 3, 23, 57), "Choose a color-config file to load.");
    // The picker over it: 11 or 36 list rows from row 3, on the current directory's *.COL.
    EXPECT_EQ(CellAt(13, 3).ch, 0xDA);
    EXPECT_EQ(CellAt(67, c.pickerBottom).ch, 0xD9);
    const std::string path = dir_ + "/*.COL";
    EXPECT_EQ(RowText(3, 15, 14 + static_cast<int>(path.size())), path);
  }
}

TEST_F(LoadAlternativeTest, AtTheRootTheMaskFollowsTheSlashDirectly) {
  std::filesystem::current_path("/");
  LoadUntilCodesRunOut({});
  EXPECT_EQ(RowText(3, 15, 21), "/*.COL\xC4");
}

// Five names to a row after the space bar, the box spanning columns 4 to 75.
TEST_F(LoadAlternativeTest, ThePickerSwitchesToFiveColumns) {
  for (int i = 1; i <= 7; ++i) WriteFile("s" + std::to_string(i) + ".COL", "");
  LoadUntilCodesRunOut({0x20});
  EXPECT_EQ(CellAt(4, 3).ch, 0xDA);
  EXPECT_EQ(CellAt(75, 15).ch, 0xD9);
  EXPECT_EQ(CellAt(5 + 14 * 4, 4).ch, ' ');
  EXPECT_NE(CellAt(6 + 14 * 4, 4).ch, ' ');  // the fifth name of the first row
  EXPECT_NE(CellAt(6, 5).ch, ' ');           // the sixth begins the second row
}

// A cancel changes nothing: the save prompt still offers the file of before, and writes it.
TEST_F(LoadAlternativeTest, EscapeKeepsTheColorsAndTheOfferedName) {
  WriteFile("blue.COL", "color_msgtext 5\r\n");
  const auto colors = ColorConfig.value;
  OfferForSave("MY.COL", "/somewhere/MY.COL");
  ::Run.configFileExists = true;
  Load({kEsc});
  EXPECT_EQ(::Run.configFileName, "MY.COL");
  EXPECT_EQ(Offered.name, "MY.COL");
  EXPECT_EQ(Offered.path, "/somewhere/MY.COL");
  EXPECT_TRUE(::Run.configFileExists);  // no test ran
  EXPECT_EQ(ColorConfig.value, colors);
  EXPECT_TRUE(Screen.cells == menu_);
  EXPECT_FALSE(CursorVisible());
}

TEST_F(LoadAlternativeTest, ReadsThePickedFileOverTheColors) {
  WriteFile("blue.COL", "color_msgtext 5\r\ncolor_findtext 0\r\n");
  SetSlot(color_msgheader, 0);  // black on black: the zero fix-up gives it its default
  Load({kDown, kEnter});
  EXPECT_EQ(::Run.configFileName, "blue.COL");
  EXPECT_TRUE(::Run.configFileExists);
  EXPECT_EQ(ValueOf(color_msgtext), 5);
  EXPECT_EQ(ValueOf(color_msgquote), 99);  // not in the file: as the user left it
  EXPECT_EQ(ValueOf(color_findtext), InfoOf(color_findtext).fallback);
  EXPECT_EQ(ValueOf(color_msgheader), InfoOf(color_msgheader).defaultValue);
  EXPECT_TRUE(Screen.cells == menu_);
}

struct NameCase {
  std::string_view what;
  std::string subdirectory;  // where the file lies, below the current directory
  bool fromParent;           // the current directory is a subdirectory "work" beside it
};

TEST_F(LoadAlternativeTest, OffersTheNameSeenFromHereOrTheFullName) {
  const std::string longDir(45, 'd');
  const NameCase cases[] = {
      {"a subdirectory", "sub", false},
      {"beside the current directory", "", true},
      {"too long to offer", longDir, false},
  };
  int number = 0;
  for (const NameCase& c : cases) {
    Start(25);
    const std::string base = dir_ + "/case" + std::to_string(++number);
    const std::string fileDir = c.subdirectory.empty() ? base : base + "/" + c.subdirectory;
    std::filesystem::create_directories(fileDir);
    std::ofstream(fileDir + "/x.COL", std::ios::binary) << "color_msgtext 9\r\n";
    if (c.fromParent) {
      std::filesystem::create_directories(base + "/work");
      std::filesystem::current_path(base + "/work");
      Load({kEnter, kDown, kDown, kEnter});  // "..", then "..", "work", "x.COL"
    } else {
      std::filesystem::current_path(base);
      Load({kDown, kEnter, kDown, kEnter});  // into the subdirectory, then its one file
    }
    const std::string full = fileDir + "/x.COL";
    const std::string relative = c.subdirectory + "/x.COL";
    const std::string expected = c.fromParent ? full : relative;
    EXPECT_EQ(::Run.configFileName, expected) << c.what;
    EXPECT_EQ(Offered.name, expected) << c.what;
    EXPECT_EQ(Offered.path, full) << c.what;
    EXPECT_TRUE(::Run.configFileExists) << c.what;
    EXPECT_EQ(ValueOf(color_msgtext), 9) << c.what;  // the file picked is the file read
  }
}

}  // namespace
