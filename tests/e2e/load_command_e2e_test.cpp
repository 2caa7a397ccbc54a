// The load command in the built program: L, the picker driven by keys and by the mouse, and
// the colours read checked through the file the save prompt then writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "e2e/program_fixture.h"
#include "e2e/pty_session.h"

namespace {

constexpr std::string_view kWheelDown = "\x1b[<65;40;12M";
constexpr std::string_view kMouseOff = "\x1b[?1003l";

// SGR mouse reports at a screen cell (columns and rows from 1).
std::string MouseAt(int code, int column, int row, char final = 'M') {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + final;
}
std::string ClickAt(int column, int row) {
  return MouseAt(0, column, row) + MouseAt(0, column, row, 'm');
}
std::string PointerAt(int column, int row) { return MouseAt(35, column, row); }

// The load command's box on 25 rows lists entry i in row 3 + i, its name from column 15.
constexpr int kEntryRowBase = 3, kNameColumn = 15, kBarBackground = 3;

class LoadCommandE2E : public testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }

  void StartProgram() {
    PtyOptions options;
    options.workDir = dir_;
    ASSERT_TRUE(session_.Start(options));
    ASSERT_TRUE(session_.WaitIdle());
  }

  void Type(std::string_view bytes) {
    session_.Send(bytes);
    ASSERT_TRUE(session_.WaitIdle()) << session_.Picture();
  }

  // Q, Y and Enter: the save prompt writes the name it offers; the run ends normally.
  void SaveOfferedNameAndQuit() {
    Type("q");
    Type("y");
    session_.Send(KeyBytes::Enter);
    const ExitStatus end = session_.WaitExit();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
  }

  // The name an entry row shows (ASCII names only).
  std::string NameInRow(int row) const {
    std::string name;
    for (int column = kNameColumn; session_.Cell(column, row).ch != U' '; ++column)
      name += static_cast<char>(session_.Cell(column, row).ch);
    return name;
  }

  std::string dir_;
  PtySession session_;
};

bool HasValue(const std::string& file, std::string_view key, std::string_view value) {
  std::string line(key);
  line.resize(20, ' ');
  return file.find(line + std::string(value) + "\r\n") != std::string::npos;
}

TEST_F(LoadCommandE2E, PicksAFileByKeysAndReadsIt) {
  WriteFileBytes(dir_ + "/blue.COL", "color_msgtext 5\r\n");
  StartProgram();
  Type("l");
  EXPECT_NE(session_.RowText(20).find("Load File"), std::string::npos) << session_.Picture();
  EXPECT_NE(session_.RowText(3).find(dir_ + "/*.COL"), std::string::npos) << session_.Picture();
  EXPECT_NE(session_.RowText(5).find("blue.COL"), std::string::npos) << session_.Picture();
  Type(KeyBytes::Down);
  Type(KeyBytes::Enter);
  EXPECT_EQ(session_.RowText(3).find("Load File"), std::string::npos);  // the menu is back
  SaveOfferedNameAndQuit();
  const std::string written = ReadFileBytes(dir_ + "/blue.COL");
  EXPECT_TRUE(HasValue(written, "color_msgtext", "5")) << written;
  EXPECT_TRUE(HasValue(written, "color_msgquote", "14")) << written;
}

TEST_F(LoadCommandE2E, TheWheelAndEnterPickAFile) {
  WriteFileBytes(dir_ + "/mouse.COL", "color_msgtext 6\r\n");
  StartProgram();
  Type("l");
  Type(kWheelDown);  // from ".." to the file, wherever the pointer is
  Type(KeyBytes::Enter);
  SaveOfferedNameAndQuit();
  EXPECT_TRUE(HasValue(ReadFileBytes(dir_ + "/mouse.COL"), "color_msgtext", "6"));
}

// The test reads the third entry's name off the screen and checks that the click loaded that
// file and no other.
TEST_F(LoadCommandE2E, AClickOnTheThirdEntryPicksIt) {
  for (const char* name : {"one.COL", "two.COL", "three.COL"})
    WriteFileBytes(dir_ + "/" + name, "color_msgtext 6\r\n");
  StartProgram();
  Type("l");
  const int third = kEntryRowBase + 3;
  const std::string picked = NameInRow(third);
  ASSERT_NE(picked.find(".COL"), std::string::npos) << session_.Picture();
  Type(ClickAt(40, third));
  EXPECT_EQ(session_.RowText(3).find("Load File"), std::string::npos);  // the menu is back
  SaveOfferedNameAndQuit();
  for (const char* name : {"one.COL", "two.COL", "three.COL"}) {
    const bool saved = HasValue(ReadFileBytes(dir_ + "/" + name), "color_msgquote", "14");
    EXPECT_EQ(saved, name == picked) << name << " (the third entry was " << picked << ")";
  }
}

// "..", the directories, then the files, each by name without regard to case.
TEST_F(LoadCommandE2E, ThePickerListsInOrderWithoutRegardToCase) {
  for (const char* name : {"zeta.COL", "Alpha.COL", "beta.col", "S10.COL", "s02.COL", "Gamma.Col"})
    WriteFileBytes(dir_ + "/" + name, "");
  for (const char* name : {"work", "Archive"})
    ASSERT_EQ(mkdir((dir_ + "/" + name).c_str(), 0755), 0);
  StartProgram();
  Type("l");
  const std::vector<std::string> expected{"..",        "Archive",  "work",
                                          "Alpha.COL", "beta.col", "Gamma.Col",
                                          "s02.COL",   "S10.COL",  "zeta.COL"};
  std::vector<std::string> listed;
  for (int i = 1; i <= static_cast<int>(expected.size()); ++i)
    listed.push_back(NameInRow(kEntryRowBase + i));
  EXPECT_EQ(listed, expected) << session_.Picture();
  Type(KeyBytes::Esc);
  QuitWithoutSaving(session_);
}

// The bar follows the pointer, and mouse reporting stays on until the dialog closes.
TEST_F(LoadCommandE2E, TheBarFollowsThePointer) {
  for (const char* name : {"a.COL", "b.COL"}) WriteFileBytes(dir_ + "/" + name, "");
  StartProgram();
  Type("l");
  const std::size_t opened = session_.Output().size();
  Type(PointerAt(30, kEntryRowBase + 3));
  EXPECT_EQ(session_.Cell(kNameColumn, kEntryRowBase + 3).bg, PcToPalette(kBarBackground));
  EXPECT_NE(session_.Cell(kNameColumn, kEntryRowBase + 1).bg, PcToPalette(kBarBackground));
  Type(PointerAt(30, 20));  // below the box: the bar stays
  Type(KeyBytes::Up);
  EXPECT_EQ(session_.Cell(kNameColumn, kEntryRowBase + 2).bg, PcToPalette(kBarBackground));
  EXPECT_EQ(session_.Output().find(kMouseOff, opened), std::string::npos);
  Type(KeyBytes::Esc);
  EXPECT_NE(session_.Output().find(kMouseOff, opened), std::string::npos);
  SaveOfferedNameAndQuit();
}

// A cancel changes nothing: started on MY.COL, L and Esc leave its colours and its name, and the
// save writes MY.COL, not PAVIX.COL.
TEST_F(LoadCommandE2E, EscapeInThePickerChangesNothing) {
  WriteFileBytes(dir_ + "/MY.COL", "color_msgtext 5\r\n");
  WriteFileBytes(dir_ + "/blue.COL", "color_msgtext 6\r\n");
  PtyOptions options;
  options.workDir = dir_;
  options.argv = {HueforgeProgram(), "MY.COL"};
  ASSERT_TRUE(session_.Start(options));
  ASSERT_TRUE(session_.WaitIdle());
  Type("l");
  Type(KeyBytes::Down);
  Type(KeyBytes::Esc);
  SaveOfferedNameAndQuit();
  EXPECT_TRUE(HasValue(ReadFileBytes(dir_ + "/MY.COL"), "color_msgtext", "5"));
  EXPECT_EQ(ReadFileBytes(dir_ + "/blue.COL"), "color_msgtext 6\r\n");
  EXPECT_EQ(FilesBelow(dir_), (std::vector<std::string>{"MY.COL", "blue.COL"}));
}

// Back through "..", the bar stands on the folder one came from, on the page that holds it; the
// file picked there is rewritten.
TEST_F(LoadCommandE2E, BackThroughTheParentTheBarStandsOnTheFolderLeftOnItsPage) {
  // "..", 30 folders and a file: on pages of 11 rows, f25 (entry 27) is on the last page.
  for (int i = 0; i < 30; ++i)
    ASSERT_EQ(mkdir((dir_ + "/f" + std::to_string(10 + i)).c_str(), 0755), 0);
  WriteFileBytes(dir_ + "/top.COL", "color_msgtext 5\r\n");
  StartProgram();
  Type("l");
  ASSERT_EQ(NameInRow(kEntryRowBase + 11), "f19") << session_.Picture();
  for (int i = 0; i < 26; ++i) Type(KeyBytes::Down);  // to f35, entry 27
  ASSERT_EQ(session_.Cell(kNameColumn, kEntryRowBase + 11).bg, PcToPalette(kBarBackground))
      << session_.Picture();
  Type(KeyBytes::Enter);  // into f35: ".." alone
  Type(KeyBytes::Enter);  // back
  // The last page: entries 22 to 32, f30 to f39 and top.COL; the bar on f35, the sixth row.
  EXPECT_EQ(NameInRow(kEntryRowBase + 1), "f30") << session_.Picture();
  EXPECT_EQ(NameInRow(kEntryRowBase + 6), "f35");
  EXPECT_EQ(session_.Cell(kNameColumn, kEntryRowBase + 6).bg, PcToPalette(kBarBackground));
  EXPECT_NE(session_.Cell(kNameColumn, kEntryRowBase + 1).bg, PcToPalette(kBarBackground));
  for (int i = 0; i < 5; ++i) Type(KeyBytes::Down);  // to top.COL
  Type(KeyBytes::Enter);
  Type("m");
  Type(" ");
  Type(KeyBytes::Up);  // the quoted text's foreground: 14 to 15
  Type(KeyBytes::Esc);
  SaveOfferedNameAndQuit();
  const std::string written = ReadFileBytes(dir_ + "/top.COL");
  EXPECT_TRUE(HasValue(written, "color_msgtext", "5")) << written;
  EXPECT_TRUE(HasValue(written, "color_msgquote", "15")) << written;
  EXPECT_EQ(FilesBelow(dir_), std::vector<std::string>{"top.COL"});
}

// The picked file is saved back to itself, whatever its name's length, and no other file is made.
TEST_F(LoadCommandE2E, ALongPickedNameIsSavedBackToThatFile) {
  const std::string deep = dir_ + "/" + std::string(45, 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  WriteFileBytes(deep + "/x.COL", "color_msgtext 9\n");
  StartProgram();
  Type("l");
  Type(KeyBytes::Down);
  Type(KeyBytes::Enter);  // into the long directory: "..", "x.COL"
  Type(KeyBytes::Down);
  Type(KeyBytes::Enter);
  Type("q");
  Type("y");
  // The name is relative, 51 characters: the field shows its last 39 after the mark.
  const std::string offered = std::string(45, 'd') + "/x.COL";
  EXPECT_EQ(session_.Cell(28, 17).ch, U'\u25C4') << session_.Picture();
  EXPECT_EQ(session_.RowText(17).substr(session_.RowText(17).find("\u25C4") + 3, 39),
            offered.substr(offered.size() - 39))
      << session_.Picture();
  EXPECT_EQ(session_.CursorColumn(), 68);
  session_.Send(KeyBytes::Enter);
  EXPECT_EQ(session_.WaitExit().code, 0);
  const std::string written = ReadFileBytes(deep + "/x.COL");
  EXPECT_TRUE(HasValue(written, "color_msgtext", "9")) << written;
  EXPECT_TRUE(HasValue(written, "color_msgquote", "14")) << written;
  EXPECT_EQ(FilesBelow(dir_), std::vector<std::string>{std::string(45, 'd') + "/x.COL"});
}

}  // namespace
