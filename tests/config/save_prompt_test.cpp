// The save prompt on the in-memory screen with scripted keys: the answer, the file-name entry
// and where the file ends up.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"
#include "config/save_prompt.h"
#include "config_fixture.h"
#include "textscreen/key_script.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

namespace fs = std::filesystem;

// Adds no Enter of its own, so a test can stop in mid-entry; a script that completes the entry
// appends kEnter.
std::vector<KeyEvent> Typed(const std::string& text) {
  std::vector<KeyEvent> keys;
  for (char c : text) keys.push_back(Letter(c));
  return keys;
}

// The left side is taken by value, so a chain starting with kYes extends a copy and leaves the
// shared constant as it was.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<KeyEvent> Times(int n, KeyEvent key) {
  return std::vector<KeyEvent>(static_cast<std::size_t>(n), key);
}

const std::vector<KeyEvent> kYes{Letter('Y')};
const std::vector<KeyEvent> kEnter{Keys::Enter};

// The path written and the name afterwards are separate because they can differ: answering N
// writes nothing but keeps the name.
struct PromptCase {
  const char* what;
  std::string startName;
  std::vector<KeyEvent> keys;
  std::string written;  // the path the file is written to, "" for none
  std::string nameAfter;
  // Runs in the fresh directory before it is listed, so directories made here never count as
  // something the prompt wrote.
  std::function<void()> prepare = [] {};
};

class SavePromptTest : public ConfigDirTest {
 protected:
  void SetUp() override {
    ConfigDirTest::SetUp();
    ::Run.ConfigFileName = "none.col";
    TestConfigFile(::Run.ConfigFileName);
    ReadConfigFile();
    ::Run.ConfigFileName = "PAVIX.COL";
    HideCursor();  // as the program leaves it before the prompt
    // The table test calls SetUp again on the same object for each case; without this reset, one
    // case's script state would carry over into the next.
    script_ = KeyScript{};
  }
  void Prompt(const std::vector<KeyEvent>& keys) {
    script_.keys.assign(keys.begin(), keys.end());
    SavePrompt(script_.Input());
  }
  // Runs the prompt until the script runs out in the middle of the entry, and shows the screen
  // as it was then.
  void PromptUntilKeysRunOut(const std::vector<KeyEvent>& keys) {
    Prompt(keys);
    ASSERT_TRUE(script_.ShowScreenAtEnd());
  }
  // Both end columns are included. Each cell gives one byte, so box-drawing characters compare as
  // single escapes such as \xDA.
  static std::string Row(int row, int from, int to) {
    std::string text;
    for (int column = from; column <= to; ++column)
      text += static_cast<char>(CellAt(column, row).ch);
    return text;
  }
  static bool AttrIs(int row, int from, int to, int attr) {
    for (int column = from; column <= to; ++column)
      if (CellAt(column, row).attr != attr) return false;
    return true;
  }

  KeyScript script_;
};

TEST_F(SavePromptTest, AnswersNamesAndWhereTheFileGoes) {
  // The field holds 40 characters: of the 45 typed, "bcdef" is dropped and the name stays these
  // 40.
  const std::string forty(40, 'a');
  const std::vector<PromptCase> cases = {
      {"N writes nothing",
       "PAVIX.COL",
       {Letter('x'), Keys::Up, Keys::Enter, Letter('n')},
       "",
       "PAVIX.COL"},
      {"other keys wait for y",
       "PAVIX.COL",
       {Letter('x'), Keys::Esc, Letter('y'), Keys::Enter},
       "PAVIX.COL",
       "PAVIX.COL"},
      {"Esc writes too", "PAVIX.COL", kYes + std::vector<KeyEvent>{Keys::Esc}, "PAVIX.COL",
       "PAVIX.COL"},
      {"Backspace edits the end", "PAVIX.COL",
       kYes + Times(3, Keys::Backspace) + Typed("XYZ") + kEnter, "PAVIX.XYZ", "PAVIX.XYZ"},
      {"deleted to empty and beyond", "PAVIX.COL", kYes + Times(12, Keys::Backspace) + kEnter,
       "PAVIX.COL", "PAVIX.COL"},
      {"an empty name from the load command", "", kYes + kEnter, "PAVIX.COL", "PAVIX.COL"},
      {"the 41st character is dropped", "", kYes + Typed(forty + "bcdef") + kEnter, forty, forty},
      {"blanks are removed after the entry", "", kYes + Typed(" my scheme .col") + kEnter,
       "myscheme.col", "myscheme.col"},
      {"blanks only", "", kYes + Typed("    ") + kEnter, "PAVIX.COL", "PAVIX.COL"},
      {"127 is appended like a printable", "",
       kYes + Typed("a") + std::vector<KeyEvent>{Keys::CtrlBackspace} + kEnter, "a\x7f", "a\x7f"},
      {"keys that change nothing", "x",
       kYes +
           std::vector<KeyEvent>{
               Keys::Left, Keys::Tab, Keys::Delete, Keys::F1, {0x82, 0}, {28, 0}, {29, 0}} +
           kEnter,
       "x\x1d", "x\x1d"},
      {"a missing directory is dropped", "", kYes + Typed("nodir/x.col") + kEnter, "x.col",
       "x.col"},
      {"a missing directory alone", "", kYes + Typed("nodir/") + kEnter, "PAVIX.COL", "PAVIX.COL"},
      {"two existing levels", "", kYes + Typed("outer/inner/x.col") + kEnter, "outer/inner/x.col",
       "outer/inner/x.col", [] { fs::create_directories("outer/inner"); }},
      {"only the outer level exists", "", kYes + Typed("outer/inner/x.col") + kEnter, "x.col",
       "x.col", [] { fs::create_directories("outer"); }},
      {"a name in the root directory", "", kYes + Typed("/x.col") + kEnter, "x.col", "x.col"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own directory and state. The framework has already run SetUp once, so
    // TearDown comes first, and the framework's own TearDown matches the last SetUp.
    TearDown();
    SetUp();
    c.prepare();
    const std::string before = ListDirectory(".");
    ::Run.ConfigFileName = c.startName;
    Prompt(c.keys);
    EXPECT_TRUE(script_.Used());
    // Would be true if the prompt asked for another key after the script's last one, so the prompt
    // must have ended on exactly these keys.
    EXPECT_FALSE(script_.atEnd);
    EXPECT_EQ(::Run.ConfigFileName, c.nameAfter);
    if (c.written.empty()) {
      EXPECT_EQ(ListDirectory("."), before);
    } else {
      EXPECT_EQ(ReadBytes(c.written), ConfigFileText());
    }
    // The entry field turns the cursor on, so the prompt has to hide it again before returning.
    EXPECT_FALSE(CursorVisible());
  }
}

TEST_F(SavePromptTest, TheQuestionBox) {
  // With no keys at all, the script runs out at the question itself, before any answer.
  PromptUntilKeysRunOut({});
  EXPECT_EQ(Row(11, 31, 54), "\xDA" + std::string(22, '\xC4') + "\xBF");
  EXPECT_TRUE(AttrIs(11, 31, 54, 121));
  EXPECT_EQ(Row(12, 31, 54), "\xB3  Save changes (Y/N)  \xB3");
  // The 18 characters of the question, after the frame at 31 and two blanks.
  EXPECT_TRUE(AttrIs(12, 34, 51, 112));
  EXPECT_EQ(Row(13, 31, 31), "\xC0");
  EXPECT_EQ(Row(15, 11, 11), " ");  // the entry box waits for Y
}

TEST_F(SavePromptTest, TheEntryBoxAndItsField) {
  ValueOf(color_entry) = 158;    // blinking yellow on blue: the field does not blink
  ValueOf(color_poptext) = 240;  // blinking black on grey, pair out of step until refreshed
  PromptUntilKeysRunOut(kYes + Typed("ab"));
  EXPECT_EQ(Row(15, 11, 69), "\xDA" + std::string(19, '\xC4') + "\xB4Save color-config\xC3" +
                                 std::string(19, '\xC4') + "\xBF");
  EXPECT_TRUE(AttrIs(15, 31, 31, 121));
  // The 17 title cells use the entry colour without its blink bit: 158 - 128 = 30, which is 0x1E.
  // The junction characters on either side keep the frame's 121.
  EXPECT_TRUE(AttrIs(15, 32, 48, 30));
  EXPECT_TRUE(AttrIs(15, 49, 49, 121));
  // Typed letters go after the offered name instead of replacing it. The field is 40 cells,
  // columns 28 to 67: 11 for the name and 29 of shading.
  EXPECT_EQ(Row(17, 11, 69), "\xB3 Enter filename PAVIX.COLab" + std::string(29, '\xB1') + " \xB3");
  // The label loses the blink bit as well: 240 - 128 = 112, or 0x70.
  EXPECT_TRUE(AttrIs(17, 12, 27, 0x70));
  EXPECT_TRUE(AttrIs(17, 68, 68, 0x70));
  EXPECT_TRUE(AttrIs(17, 28, 67, 0x1E));
  EXPECT_EQ(Row(19, 11, 11), "\xC0");
  EXPECT_TRUE(CursorVisible());
  // The cell just after the name: 28 + 11 = 39.
  EXPECT_EQ(ReadCursor().column, 39);
  EXPECT_EQ(ReadCursor().row, 17);
}

TEST_F(SavePromptTest, BackspaceGivesTheFieldBackAndACursorAfterTheName) {
  ::Run.ConfigFileName = std::string(40, 'n');
  PromptUntilKeysRunOut(kYes + Typed("x") +
                        std::vector<KeyEvent>{Keys::Backspace, Keys::Backspace});
  // The x typed into the full field was dropped and not counted, so two Backspaces leave 38
  // characters; had it been kept, 39 would remain.
  EXPECT_EQ(Row(17, 28, 67), std::string(38, 'n') + "\xB1\xB1");
  // 28 + 38 = 66, the first shaded cell.
  EXPECT_EQ(ReadCursor().column, 66);
}

TEST_F(SavePromptTest, DirExistsIgnoresOneFinalSlash) {
  fs::create_directories("outer/inner");
  WriteBytes("file.col", "x");
  EXPECT_TRUE(DirExists("outer/"));
  EXPECT_TRUE(DirExists("outer/inner"));
  // Without its slash this names an existing file, so existing is not enough: it has to be a
  // directory.
  EXPECT_FALSE(DirExists("file.col/"));
  EXPECT_FALSE(DirExists("nodir/"));
  EXPECT_FALSE(DirExists("/"));  // leaves the empty text, which names nothing
}

}  // namespace
