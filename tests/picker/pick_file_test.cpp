#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "failing_new.h"
#include "picker/dir_scan.h"
#include "picker/picker.h"
#include "picker_fixture.h"
#include "temp_tree.h"
#include "terminal/key_script.h"
#include "textscreen/keys.h"

namespace {

constexpr int kDown = CodeOf(Keys::Down), kEnter = CodeOf(Keys::Enter), kEsc = CodeOf(Keys::Esc);

class PickFileTest : public testing::Test {
 protected:
  void SetUp() override { settings = ResetPickerWorld(25); }

  std::string Pick(const std::string& spec, std::initializer_list<int> codes) {
    script.Codes(codes);
    return PickFile(spec, settings, status, script.Input());
  }

  // Runs the dialog until the scripted codes run out, and shows the screen as it was then.
  void PickUntilCodesRunOut(const std::string& spec, std::initializer_list<int> codes) {
    script.Codes(codes);
    PickFile(spec, settings, status, script.Input());
    ASSERT_TRUE(script.ShowScreenAtEnd());
  }

  KeyScript script;
  PickerSettings settings;
  TempTree tree;
  int status = -1;
};

// Neighbouring cells differ, so a copy put back one place off is noticed: row 1, column 1 gets 'C'
// and 8, the cell below it 'D' and 15. The cursor's place and shape are the {10, 5, 6, 7} the
// tests compare with.
void FillPattern() {
  for (int row = 1; row <= Screen.rows; ++row)
    for (int column = 1; column <= 80; ++column)
      CellAt(column, row) = Cell{static_cast<std::uint8_t>('A' + (row + column) % 26),
                                 static_cast<std::uint8_t>(row * 7 + column)};
  PlaceCursor(10, 5);
  SetCursorShape(6, 7);
}

// The bar starts on "..", so one step down reaches the file. The second call does the same with
// the codes for mouse down and the left button.
TEST_F(PickFileTest, ChoosesAFileByKeysOrMouse) {
  tree.File("a.COL");
  EXPECT_EQ(Pick(tree.Dir() + "*.COL", {kDown, kEnter}), tree.Dir() + "a.COL");
  EXPECT_EQ(status, PickStatusCode::Chosen);
  EXPECT_EQ(Pick(tree.Dir() + "*.COL", {0x81, 0x85}), tree.Dir() + "a.COL");
}

TEST_F(PickFileTest, GivesBackTheScreenAndCursor) {
  tree.File("a.COL");
  FillPattern();
  const CellGrid before = Screen.cells;
  for (const int cancel : {kEsc, 0x84}) {
    // The space switches to the other layout first, so the cells under both boxes have to come
    // back.
    EXPECT_EQ(Pick(tree.Dir() + "*.COL", {0x20, kDown, cancel}), "");
    EXPECT_EQ(status, PickStatusCode::Cancelled);
    EXPECT_TRUE(Screen.cells == before);
    EXPECT_EQ(ReadCursor(), (CursorState{10, 5, 6, 7}));
  }
}

TEST_F(PickFileTest, HidesTheCursorWhileOpen) {
  tree.File("a.COL");
  PickUntilCodesRunOut(tree.Dir() + "*.COL", {});
  EXPECT_FALSE(CursorVisible());
  EXPECT_EQ(RowText(3, 15, 15 + static_cast<int>(tree.Dir().size()) + 4), tree.Dir() + "*.COL");
}

TEST_F(PickFileTest, MovesIntoAndOutOfDirectories) {
  tree.Directory("sub");
  tree.File("sub/x.COL");
  tree.File("top.COL");
  // ".." of sub lists the tree: "..", "sub", "top.COL"; then into sub and its x.COL.
  EXPECT_EQ(Pick(tree.Dir() + "sub/*.COL", {kEnter, kDown, kDown, kEnter}), tree.Dir() + "top.COL");
  EXPECT_EQ(Pick(tree.Dir() + "*.COL", {kDown, kEnter, kDown, kEnter}), tree.Dir() + "sub/x.COL");
  // The parent of a relative directory is the current one, named by nothing at all.
  const std::string here = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(tree.path.c_str()), 0);
  const std::string picked = Pick("sub/*.COL", {kEnter, kDown, kDown, kEnter});
  // Put back before the checks and before the tree is removed, as later relative paths depend on
  // it.
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_EQ(picked, "top.COL");
  EXPECT_EQ(status, PickStatusCode::Chosen);
}

// Back through "..", the bar stands on the directory left, on the page that holds it: of the
// 61 entries ("..", d00 to d59) on pages of 17, d50 is entry 52, on the last page (45 to 61).
TEST_F(PickFileTest, BackThroughTheParentTheBarStandsOnTheDirectoryLeft) {
  for (int i = 0; i < 60; ++i)
    tree.Directory("d" + std::to_string(i / 10) + std::to_string(i % 10));
  tree.File("d50/x.COL");
  PickUntilCodesRunOut(tree.Dir() + "d50/*.COL", {kEnter});
  EXPECT_EQ(RowText(4, 15, 17), "d43");
  EXPECT_EQ(RowText(11, 15, 17), "d50");
  EXPECT_EQ(CellAt(14, 11).attr, kBarAttr);
  EXPECT_NE(CellAt(14, 4).attr, kBarAttr);
  EXPECT_EQ(Pick(tree.Dir() + "d50/*.COL", {kEnter, kEnter, kDown, kEnter}),
            tree.Dir() + "d50/x.COL");
  // From a directory named relative to the current one, too.
  const std::string here = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(tree.path.c_str()), 0);
  const std::string picked = Pick("d50/*.COL", {kEnter, kEnter, kDown, kEnter});
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_EQ(picked, "d50/x.COL");
}

TEST_F(PickFileTest, ParentOfAFirstLevelDirectoryIsTheRoot) {
  const std::filesystem::path treePath(tree.path);
  // The path's first element is "/" itself and the next one its first directory, so /tmp/picker-1
  // gives "/tmp/".
  const std::string firstLevel = "/" + std::next(treePath.begin())->string() + "/";
  PickUntilCodesRunOut(firstLevel + "*.COL", {kEnter});
  EXPECT_EQ(RowText(3, 15, 21), "/*.COL\xC4");
  EXPECT_NE(RowText(4, 15, 16), "..");  // the root has none
}

TEST_F(PickFileTest, AnEmptyDirectoryListsItsParentOnly) {
  tree.Directory("empty");
  PickUntilCodesRunOut(tree.Dir() + "*.COL", {kDown, kEnter});
  EXPECT_EQ(RowText(4, 14, 17), " .. ");
  EXPECT_EQ(CellAt(14, 4).attr, kBarAttr);
  EXPECT_EQ(RowText(5, 14, 30), std::string(17, ' '));
}

TEST_F(PickFileTest, ADirectoryWithoutEntriesEndsTheDialog) {
  // Made before the privileges drop. The Unprivileged object is a local, so it gives them back
  // before the fixture's tree is removed.
  tree.Directory("locked", 0);
  const Unprivileged user;                                     // root would read it anyway
  EXPECT_EQ(Pick(tree.Dir() + "*.COL", {kDown, kEnter}), "");  // no key is read after it
  EXPECT_EQ(status, PickStatusCode::NoEntries);
}

TEST_F(PickFileTest, NothingToShowWaitsForOneKey) {
  settings.pickerAttributes = 0x21;  // files only, and there are none
  PickUntilCodesRunOut(tree.Dir() + "*.COL", {});
  EXPECT_EQ(RowText(4, 14, 45), "No files found.... press any key");
  EXPECT_EQ(CellAt(14, 4).attr, 0x1E);  // yellow on the frame's blue
  FillPattern();
  const CellGrid before = Screen.cells;
  EXPECT_EQ(Pick(tree.Dir() + "*.COL", {'x'}), "");
  EXPECT_EQ(status, PickStatusCode::NoEntries);
  EXPECT_TRUE(Screen.cells == before);
}

// The letters of a drawn file say what the user may do with it, read-only mounts and access
// rules included.
TEST_F(PickFileTest, AReadOnlyFileShowsItsLetterWhenDrawn) {
  tree.File("ro.COL", "", 0444);
  const Unprivileged user;  // root may write anything
  PickUntilCodesRunOut(tree.Dir() + "*.COL", {});
  EXPECT_EQ(RowText(5, 15, 20), "ro.COL");
  EXPECT_EQ(RowText(5, 62, 65), "R  A");
}

TEST_F(PickFileTest, ALongPathShowsItsTail) {
  const std::string deep(60, 'd');
  tree.Directory(deep);
  // The box has 53 columns inside its frame and this name alone takes 60, so the path is cut
  // wherever the temporary directory lies.
  PickUntilCodesRunOut(tree.Dir() + deep + "/*.COL", {});
  EXPECT_EQ(CellAt(15, 3).ch, 0x11);
  EXPECT_EQ(RowText(3, 61, 67), "/*.COL\xBF");  // the tail ends one column before the corner
}

TEST_F(PickFileTest, UnreadableCurrentDirectoryGivesUp) {
  const std::string here = std::filesystem::current_path().string();
  tree.Directory("gone");
  // The process stays in a directory that is then removed, so its path can no longer be read, and
  // a mask without a directory needs that path.
  ASSERT_EQ(chdir((tree.Dir() + "gone").c_str()), 0);
  ASSERT_EQ(rmdir((tree.Dir() + "gone").c_str()), 0);
  FillPattern();
  const CellGrid before = Screen.cells;
  EXPECT_EQ(Pick("*.COL", {}), "");
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_EQ(status, PickStatusCode::NoCurrentDirectory);
  EXPECT_TRUE(Screen.cells == before);
  EXPECT_EQ(ReadCursor(), (CursorState{10, 5, 6, 7}));
}

TEST_F(PickFileTest, NoMemoryForTheScreenCopyDrawsNothing) {
  tree.File("a.COL");
  const std::string spec = tree.Dir() + "*.COL";
  FillPattern();
  const CellGrid before = Screen.cells;
  script.Codes({kEnter});  // the script's own queue is taken before memory runs short
  {
    const MemoryShortFrom shortage(25 * 80 * sizeof(Cell));
    EXPECT_EQ(PickFile(spec, settings, status, script.Input()), "");
  }
  EXPECT_EQ(status, PickStatusCode::MemoryShort);
  EXPECT_TRUE(Screen.cells == before);
  EXPECT_TRUE(CursorVisible());
  EXPECT_EQ(script.keys.size(), 1u);
}

TEST_F(PickFileTest, ShortMemoryInTheOpeningScanCloses) {
  for (int i = 0; i < 300; ++i) tree.File("f" + std::to_string(i) + ".COL");
  const std::string spec = tree.Dir() + "*.COL";
  FillPattern();
  const CellGrid before = Screen.cells;
  {
    // The 300 files need three times the room this limit leaves, so the scan cannot finish.
    const MemoryShortFrom shortage(100 * sizeof(PickEntry));
    EXPECT_EQ(Pick(spec, {kEnter}), "");
  }
  EXPECT_EQ(status, PickStatusCode::MemoryShort);
  EXPECT_TRUE(Screen.cells == before);
}

TEST_F(PickFileTest, ShortMemoryInALaterScanShowsWhatWasRead) {
  tree.Directory("big");
  for (int i = 0; i < 300; ++i) tree.File("big/f" + std::to_string(i) + ".COL");
  const std::string spec = tree.Dir() + "*.COL";
  // In force from the first scan on: ".." and big stay below the limit, the 300 files in big do
  // not. Ctrl+End then has to work on the part that was read.
  const MemoryShortFrom shortage(100 * sizeof(PickEntry));
  EXPECT_EQ(Pick(spec, {kDown, kEnter, CodeOf(Keys::CtrlEnd), kEsc}), "");
  EXPECT_EQ(status, PickStatusCode::Cancelled);  // the dialog stayed open
}

}  // namespace
