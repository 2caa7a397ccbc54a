// The save prompt on the in-memory screen with scripted keys: the answer, the file-name entry
// and where the file ends up.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/config_file_name.h"
#include "config/config_fixture.h"
#include "config/run_state.h"
#include "dialogs/save_prompt.h"
#include "terminal/key_script.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

namespace fs = std::filesystem;

// Drives SavePrompt with lists of key events and checks the screen's cells and cursor, the name
// left in ::Run and the files on disk. Key lists are joined from small helpers, and the fixture
// turns a list into the script that the prompt reads. A script that finishes the prompt yields an
// outcome to compare; one that stops short leaves a screen to inspect. Table tests call TearDown
// and SetUp before each case, so that files, names and unread keys of one case cannot reach the
// next. Cases in which the prompt ends the program run in a child process.
std::vector<KeyEvent> Typed(const std::string& text) {
  std::vector<KeyEvent> keys;
  for (char c : text) keys.push_back(Letter(c));
  return keys;
}

// The left operand is a copy that grows, so shared lists such as kYes can begin many scripts
// without changing.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Times(9, Keys::Backspace) empties a field that offers PAVIX.COL, nine characters. A negative n
// would turn into a huge size through the cast.
std::vector<KeyEvent> Times(int n, KeyEvent key) {
  return std::vector<KeyEvent>(static_cast<std::size_t>(n), key);
}

// Goes in front of any keys meant for the entry box, which opens only after this answer.
const std::vector<KeyEvent> kYes{Letter('Y')};
const std::vector<KeyEvent> kEnter{Keys::Enter};

struct PromptCase {
  const char* what;
  std::string startName;
  std::vector<KeyEvent> keys;
  std::string written;  // the path the file is written to, "" for none
  std::string nameAfter;
  // Runs in the fresh directory before its listing is taken, so directories made here do not count
  // as written by the prompt.
  std::function<void()> prepare = [] {};
};

class SavePromptTest : public ConfigDirTest {
 protected:
  void SetUp() override {
    ConfigDirTest::SetUp();
    ReadWithoutAFile();
    ::Run.configFileName = kDefaultConfigFileName;  // as the program starts
    HideCursor();                                   // as the program leaves it before the prompt
    // Drops the keys and the end mark of the case before, since table tests call SetUp repeatedly
    // on one object.
    script_ = KeyScript{};
  }
  // Replaces the whole script, so a second call in one test starts with its own keys, while the
  // files and ::Run stay as the first call left them.
  SaveOutcome Prompt(const std::vector<KeyEvent>& keys) {
    script_.keys.assign(keys.begin(), keys.end());
    return SavePrompt(script_.Input());
  }
  // Runs the prompt until the script runs out in the middle of the entry, and shows the screen
  // as it was then.
  void PromptUntilKeysRunOut(const std::vector<KeyEvent>& keys) {
    Prompt(keys);
    // A failed assertion ends only this helper; the test that called it goes on.
    ASSERT_TRUE(script_.ShowScreenAtEnd());
  }
  // Both ends belong to the range, so Row(11, 31, 54) gives 24 characters. They are the raw screen
  // bytes, which is why expected frames are written as codes such as \xDA. CellAt takes the column
  // first, the reverse of the order here.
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

  // A member, so that a test can still examine the script after the prompt has returned.
  KeyScript script_;
};

TEST_F(SavePromptTest, AnswersNamesAndWhereTheFileGoes) {
  const std::string forty(40, 'a');
  const std::string fallback(kDefaultConfigFileName);  // what an entry without a name becomes
  const std::vector<PromptCase> cases = {
      {"N writes nothing",
       "PAVIX.COL",
       {Letter('x'), Keys::Up, Keys::Enter, Letter('n')},
       "",
       "PAVIX.COL"},
      {"other keys wait for y",
       "PAVIX.COL",
       {Letter('x'), Keys::F1, Letter('y'), Keys::Enter},
       "PAVIX.COL",
       "PAVIX.COL"},
      {"Esc writes too", "PAVIX.COL", kYes + std::vector<KeyEvent>{Keys::Esc}, "PAVIX.COL",
       "PAVIX.COL"},
      {"Backspace edits the end", "PAVIX.COL",
       kYes + Times(3, Keys::Backspace) + Typed("XYZ") + kEnter, "PAVIX.XYZ", "PAVIX.XYZ"},
      {"deleted to empty and beyond", "PAVIX.COL", kYes + Times(12, Keys::Backspace) + kEnter,
       fallback, fallback},
      {"an empty name from the load command", "", kYes + kEnter, fallback, fallback},
      {"the 41st character is dropped", "", kYes + Typed(forty + "bcdef") + kEnter, forty, forty},
      {"blanks are removed after the entry", "", kYes + Typed(" my scheme .col") + kEnter,
       "myscheme.col", "myscheme.col"},
      {"blanks only", "", kYes + Typed("    ") + kEnter, fallback, fallback},
      {"keys that edit nothing", "x",
       kYes + std::vector<KeyEvent>{Keys::Right, Keys::Tab, Keys::Delete, Keys::F1, {28, 0}} +
           kEnter,
       "x", "x"},
      {"Home, Delete and letters beyond ASCII, in code page 437 and not", "xyz.col",
       kYes + std::vector<KeyEvent>{Keys::Home, Keys::Delete, {0x81, 0}, {0, 0, U'\u0436'}} +
           kEnter,
       "\xC3\xBC\xD0\xB6yz.col", "\xC3\xBC\xD0\xB6yz.col"},
      {"control characters and DEL are not taken", "x",
       kYes +
           std::vector<KeyEvent>{
               Keys::CtrlBackspace, {29, 0x1B}, {30, 0x07}, {31, 0x0C}, Ctrl('a'), {0, 0}} +
           Typed("~") + kEnter,
       "x~", "x~"},
      {"a missing directory is dropped", "", kYes + Typed("nodir/x.col") + kEnter, "x.col",
       "x.col"},
      {"a missing directory alone", "", kYes + Typed("nodir/") + kEnter, fallback, fallback},
      {"two existing levels", "", kYes + Typed("outer/inner/x.col") + kEnter, "outer/inner/x.col",
       "outer/inner/x.col", [] { fs::create_directories("outer/inner"); }},
      {"only the outer level exists", "", kYes + Typed("outer/inner/x.col") + kEnter, "x.col",
       "x.col", [] { fs::create_directories("outer"); }},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.prepare();
    const std::string before = ListDirectory(".");
    ::Run.configFileName = c.startName;
    Prompt(c.keys);
    EXPECT_TRUE(script_.Used());
    EXPECT_FALSE(script_.atEnd);
    EXPECT_EQ(::Run.configFileName, c.nameAfter);
    if (c.written.empty()) {
      EXPECT_EQ(ListDirectory("."), before);
    } else {
      EXPECT_EQ(ReadBytes(c.written), ConfigFileText());
    }
    EXPECT_FALSE(CursorVisible());
  }
}

TEST_F(SavePromptTest, TheQuestionBox) {
  PromptUntilKeysRunOut({});
  EXPECT_EQ(Row(11, 31, 54), "\xDA" + std::string(22, '\xC4') + "\xBF");
  // 121 is 7 * 16 + 9, light blue on grey; the 112 of the text is black on the same grey.
  EXPECT_TRUE(AttrIs(11, 31, 54, 121));
  // The question has 18 characters. Two blanks and a frame character on each side make 24 columns,
  // and the text itself lies in columns 34 to 51.
  EXPECT_EQ(Row(12, 31, 54), "\xB3  Save changes (Y/N)  \xB3");
  EXPECT_TRUE(AttrIs(12, 34, 51, 112));
  EXPECT_EQ(Row(13, 31, 31), "\xC0");
  EXPECT_EQ(Row(15, 11, 11), " ");  // the entry box waits for Y
}

TEST_F(SavePromptTest, TheEntryBoxAndItsField) {
  ValueOf(color_entry) = 158;    // blinking yellow on blue: the field does not blink
  ValueOf(color_poptext) = 240;  // blinking black on grey, pair out of step until refreshed
  PromptUntilKeysRunOut(kYes + Typed("ab"));
  // The 59 columns are 1 + 19 + 1 + 17 + 1 + 19 + 1: the title of 17 characters sits in the top
  // edge between two frame pieces.
  EXPECT_EQ(Row(15, 11, 69), "\xDA" + std::string(19, '\xC4') + "\xB4Save color-config\xC3" +
                                 std::string(19, '\xC4') + "\xBF");
  EXPECT_TRUE(AttrIs(15, 31, 31, 121));
  // 30 is the 158 set above without its blink bit of 128; in the same way the 0x70 below is 240
  // without it.
  EXPECT_TRUE(AttrIs(15, 32, 48, 30));
  EXPECT_TRUE(AttrIs(15, 49, 49, 121));
  // The field is the 40 columns 28 to 67. PAVIX.COLab takes 11 of them, as typing goes on after
  // the offered name, and 29 filler characters take the rest.
  EXPECT_EQ(Row(17, 11, 69), "\xB3 Enter filename PAVIX.COLab" + std::string(29, '\xB1') + " \xB3");
  EXPECT_TRUE(AttrIs(17, 12, 27, 0x70));
  EXPECT_TRUE(AttrIs(17, 68, 68, 0x70));
  EXPECT_TRUE(AttrIs(17, 28, 67, 0x1E));
  EXPECT_EQ(Row(19, 11, 11), "\xC0");
  EXPECT_TRUE(CursorVisible());
  // The field starts in column 28 and holds 11 characters: 28 + 11.
  EXPECT_EQ(ReadCursor().column, 39);
  EXPECT_EQ(ReadCursor().row, 17);
}

TEST_F(SavePromptTest, BackspaceGivesTheFieldBackAndACursorAfterTheName) {
  ::Run.configFileName = std::string(40, 'n');
  // The name already fills the field, so x is refused and two Backspaces leave 38 characters; had
  // x been taken, 39 would remain. The cursor then stands at 28 + 38 = 66.
  PromptUntilKeysRunOut(kYes + Typed("x") +
                        std::vector<KeyEvent>{Keys::Backspace, Keys::Backspace});
  EXPECT_EQ(Row(17, 28, 67), std::string(38, 'n') + "\xB1\xB1");
  EXPECT_EQ(ReadCursor().column, 66);
}

// Keys that end before the answer or before the name is finished write nothing.
TEST_F(SavePromptTest, KeysEndingInThePromptWriteNothing) {
  // Four places to stop: before any key, after a key the question ignores, as the entry opens, and
  // in the middle of a name.
  for (const std::vector<KeyEvent>& keys :
       {std::vector<KeyEvent>{}, std::vector<KeyEvent>{Letter('x')}, kYes, kYes + Typed("ab")}) {
    TearDown();
    SetUp();
    const std::string before = ListDirectory(".");
    PromptUntilKeysRunOut(keys);
    EXPECT_EQ(ListDirectory("."), before);
  }
}

TEST_F(SavePromptTest, DirExistsIgnoresOneFinalSlash) {
  fs::create_directories("outer/inner");
  fs::create_directories(fs::path(u8"outer/Gr\u00fcn"));
  WriteBytes("file.col", "x");
  EXPECT_TRUE(DirExists("outer/"));
  EXPECT_TRUE(DirExists("outer/inner"));
  EXPECT_TRUE(DirExists("outer/Gr\u00fcn/"));  // a UTF-8 name, on Windows too
  EXPECT_FALSE(DirExists("file.col/"));
  EXPECT_FALSE(DirExists("/dev/null/"));  // a device holds no file
  EXPECT_FALSE(DirExists("nodir/"));
  EXPECT_FALSE(DirExists("/"));  // leaves the empty text, which names nothing
}

// The name the entry leaves, without writing anything: a file in the root directory stays there.
TEST_F(SavePromptTest, AdjustedFileNameKeepsExistingDirectoriesAndTheRoot) {
  // The only directory made here. The cases also expect that the machine's root has no
  // nodir-hueforge.
  fs::create_directories("outer");
  const struct {
    const char* typed;
    const char* adjusted;
  } cases[] = {
      {"/pavix.col", "/pavix.col"},
      {" / pavix .col", "/pavix.col"},
      {"//pavix.col", "//pavix.col"},
      {"/nodir-hueforge/pavix.col", "pavix.col"},
      {"outer/x.col", "outer/x.col"},
      {"nodir/x.col", "x.col"},
      {"/", "/"},
      {"", "PAVIX.COL"},
  };
  for (const auto& c : cases) EXPECT_EQ(AdjustedFileName(c.typed), c.adjusted) << c.typed;
}

// Directories are left out, so ones that a case creates but does not use do not show up in the
// comparison.
std::vector<std::string> FilesBelow(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), dir).string());
  // The iterator gives entries in no specified order, so the list is sorted before it is compared.
  std::sort(files.begin(), files.end());
  return files;
}

// The offered name of a loaded file, left as it is or brought back to it, writes exactly that
// file; any other text follows the typed rules.
struct OfferCase {
  const char* what;
  std::string offered;  // the name offered, also the path of the file (below the directory)
  std::vector<KeyEvent> keys;
  std::string written;
};

TEST_F(SavePromptTest, TheOfferedNameWritesExactlyTheOfferedFile) {
  // The cases depend on these lengths, so each is asserted. Nineteen Backspaces cut the 56
  // characters of deep to 37, which end right after "cccccccccc/"; "x y" then loses its blank and
  // becomes the file xy there.
  const std::string deep = "sub/aaaaaaaaaa/bbbbbbbbbb/cccccccccc/dddddddddd/deep.col";
  ASSERT_EQ(deep.size(), 56u);
  const std::string sixty = "sub/aaaaaaaaaa/bbbbbbbbbb/cccccccccc/dddddddddd/ee/sixty.col";
  ASSERT_EQ(sixty.size(), 60u);
  const std::string fortyFive = "sub/aaaaaaaaaa/bbbbbbbbbb/cccccccccc/five.col";
  ASSERT_EQ(fortyFive.size(), 45u);
  // Five Backspaces and "e.col" bring "my scheme.col" back, so its blank stays; with ".cfg" the
  // text is another one and the blank goes. For the 45-character name the limit is 45 instead of
  // 40: l takes it from 44 back to 45, and x is refused.
  const std::vector<OfferCase> cases = {
      {"blanks in the name", "my scheme.col", kYes + kEnter, "my scheme.col"},
      {"Esc in the field", "my scheme.col", kYes + std::vector<KeyEvent>{Keys::Esc},
       "my scheme.col"},
      {"a 60-character name", sixty, kYes + kEnter, sixty},
      {"a 45-character name restored after a Backspace", fortyFive,
       kYes + std::vector<KeyEvent>{Keys::Backspace} + Typed("l") + kEnter, fortyFive},
      {"a long name takes no character beyond its length", fortyFive,
       kYes + std::vector<KeyEvent>{Keys::Backspace} + Typed("lx") + kEnter, fortyFive},
      {"edited and restored", "my scheme.col",
       kYes + Times(5, Keys::Backspace) + Typed("e.col") + kEnter, "my scheme.col"},
      {"changed to another text", "my scheme.col",
       kYes + Times(4, Keys::Backspace) + Typed(".cfg") + kEnter, "myscheme.cfg"},
      {"a long name cut short keeps an existing directory", deep,
       kYes + Times(19, Keys::Backspace) + Typed("x y") + kEnter,
       "sub/aaaaaaaaaa/bbbbbbbbbb/cccccccccc/xy"},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The directories have to exist before the prompt, since a missing one would be cut from an
    // edited name. The second path lies above the first, so its call finds everything in place.
    fs::create_directories(fs::path(sixty).parent_path());
    fs::create_directories(fs::path(deep).parent_path());
    // Has to follow SetUp, which puts the default name back.
    OfferForSave(c.offered, c.offered);
    const SaveOutcome outcome = Prompt(c.keys);
    EXPECT_EQ(outcome.end, SaveEnd::Saved);
    // The outcome carries the full path, although the name was offered relative to the directory.
    EXPECT_EQ(outcome.path, (fs::path(dir_) / c.written).string());
    EXPECT_EQ(ReadBytes(c.written), ConfigFileText());
    EXPECT_EQ(FilesBelow("."), std::vector<std::string>{c.written}) << "no other file";
  }
}

TEST_F(SavePromptTest, ALongNameShowsItsEndAfterAMark) {
  const std::string name = "sub/" + std::string(50, 'n') + "/tail.col";  // 63 characters
  OfferForSave(name, name);
  PromptUntilKeysRunOut(kYes + Typed("x"));  // as long as the offered name: no more characters
  // The mark takes one of the 40 columns and the last 39 characters of the name the others. The
  // cursor stands at 28 + 40, just past the field.
  EXPECT_EQ(Row(17, 28, 67), "\x11" + name.substr(name.size() - 39));
  EXPECT_EQ(ReadCursor().column, 68);
  TearDown();
  SetUp();
  OfferForSave(name, name);
  PromptUntilKeysRunOut(kYes + Times(24, Keys::Backspace));  // 39 left: the whole name shows
  EXPECT_EQ(Row(17, 28, 67), name.substr(0, 39) + "\xB1");
  EXPECT_EQ(ReadCursor().column, 67);
}

TEST_F(SavePromptTest, EscAtTheQuestionGivesTheScreenBackAndWritesNothing) {
  // Gives the prompt something to restore: on a blank screen, merely clearing the box would pass
  // as well.
  WriteAt(1, 1, 0x1F, "the menu as it was");
  FillBox(20, 10, 60, 20, 14, 1, 2);
  const CellGrid before = Screen.cells;
  const CursorState cursor = Screen.cursor;
  // The question ignores x. Esc cancels here, whereas in the entry box it saves.
  const SaveOutcome outcome = Prompt({Letter('x'), Keys::Esc});
  EXPECT_EQ(outcome.end, SaveEnd::Cancelled);
  EXPECT_TRUE(Screen.cells == before);
  EXPECT_EQ(Screen.cursor, cursor);
  EXPECT_EQ(ListDirectory("."), "");
}

// The attribute is the low byte of the slot's value; higher bits are masked off before it is
// compared with a cell.
int Attr(Slot slot) { return ValueOf(slot) & 0xFF; }

// The old file and its directory, before and after a failure: byte for byte the same.
struct Kept {
  // The listing reveals a stray file left beside the old one, which the old file's text alone
  // would not show.
  std::string listing;
  std::string text;
};
Kept KeptNow() { return {ListDirectory("."), ReadBytes("PAVIX.COL")}; }

TEST_F(SavePromptTest, AFailedWriteAsksAndYTakesAnotherName) {
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  // A directory under the typed name makes the write fail whatever rights the user has.
  ASSERT_EQ(::mkdir("scheme.col", 0755), 0);
  const Kept before = KeptNow();
  PromptUntilKeysRunOut(kYes + Times(9, Keys::Backspace) + Typed("scheme.col") + kEnter);
  EXPECT_EQ(Row(16, 13, 22), "scheme.col");
  EXPECT_EQ(Row(17, 13, 40), "File access denied (error 5)");
  EXPECT_EQ(Row(18, 13, 34), "Try another name (Y/N)");
  EXPECT_EQ(Row(15, 11, 11), "\xDA");
  // The failure box lies over the entry box's top row and has no title: columns 32 to 48 carry the
  // frame attribute too.
  EXPECT_TRUE(AttrIs(15, 11, 69, Attr(color_popframe)));
  EXPECT_TRUE(AttrIs(17, 13, 40, Attr(color_poptext)));
  EXPECT_EQ(KeptNow().listing, before.listing);
  EXPECT_EQ(KeptNow().text, before.text);

  // Each further stage replays the script from the start in a fresh directory, as a prompt whose
  // keys have run out is not resumed.
  TearDown();
  SetUp();
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  ASSERT_EQ(::mkdir("scheme.col", 0755), 0);
  // Y: back in the field with the text as typed, blanks and all, before the adjustments.
  PromptUntilKeysRunOut(kYes + Times(9, Keys::Backspace) + Typed("scheme.col") + kEnter + kYes);
  EXPECT_EQ(Row(17, 28, 37), "scheme.col");
  EXPECT_EQ(Row(15, 32, 48), "Save color-config");
  TearDown();
  SetUp();
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  ASSERT_EQ(::mkdir("scheme.col", 0755), 0);
  // The retry edits the kept text: four Backspaces leave "scheme", and ".new" completes a name
  // that can be written.
  const SaveOutcome outcome =
      Prompt(kYes + Times(9, Keys::Backspace) + Typed("scheme.col") + kEnter + kYes +
             Times(4, Keys::Backspace) + Typed(".new") + kEnter);
  EXPECT_EQ(outcome.end, SaveEnd::Saved);
  EXPECT_EQ(ReadBytes("scheme.new"), ConfigFileText());
  EXPECT_EQ(ReadBytes("PAVIX.COL"), "color_msgtext 5\r\n");
  EXPECT_EQ(::Run.configFileName, "scheme.new");
}

TEST_F(SavePromptTest, AFailedWriteAndNEndsThroughTheReportNamingTheFile) {
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  ASSERT_EQ(::mkdir("scheme.col", 0755), 0);
  const Kept before = KeptNow();
  // N ends the process instead of returning, so the prompt runs in a child. Its standard error is
  // joined to standard output to be captured with it. The x before n is ignored by the question.
  const ChildResult r = RunInChild([&] {
    ::dup2(STDOUT_FILENO, STDERR_FILENO);
    Prompt(kYes + Times(9, Keys::Backspace) + Typed("scheme.col") + kEnter + Typed("xn"));
  });
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_NE(r.output.find("errornumber uh uh error 5"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("hueforge: cannot write 'scheme.col': Is a directory\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(KeptNow().listing, before.listing);
  EXPECT_EQ(KeptNow().text, before.text);
}

// Failures that root cannot bypass either, each made in a mount namespace of the child's own:
// the box gives the reason, N ends with the report's status, and the old file stays as it was.
struct PromptFailure {
  const char* what;
  std::function<bool(const std::string& dir)> prepare;  // false: cannot be set up here
  std::string name;                                     // typed, below the test's directory
  std::string reason;
  // Both the exit code and the error number in the report's text.
  int status;
};

TEST_F(SavePromptTest, EveryFailureShowsItsReasonAndKeepsTheOldFile) {
  const std::string old = "color_msgtext 5\r\n";
  const std::vector<PromptFailure> cases = {
      {"a directory under the name",
       [&](const std::string& dir) {
         WriteBytes(dir + "/PAVIX.COL", old);
         return ::mkdir((dir + "/PAVIX.COL.d").c_str(), 0755) == 0;
       },
       "sub/PAVIX.COL.d", "File access denied (error 5)", 5},
      {"a read-only bind mount",
       [&](const std::string& dir) {
         WriteBytes(dir + "/PAVIX.COL", old);
         return MakeReadOnly(dir);
       },
       "sub/PAVIX.COL", "Disk is write-protected (error 150)", 150},
      {"a full private tmpfs",
       [&](const std::string& dir) { return MakeFullDisk(dir, "PAVIX.COL", old); }, "sub/PAVIX.COL",
       "Disk write error (Disk full?) (error 101)", 101},
  };
  for (const PromptFailure& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    const std::string sub = dir_ + "/sub";
    const auto keys = kYes + Times(9, Keys::Backspace) + Typed(c.name) + kEnter;
    // The outer child sets up the failing directory, and the two inner ones inherit it.
    const ChildResult r = RunInChild([&] {
      // 77 differs from every status in the table, and the parent turns it into a skip.
      if (!c.prepare(sub)) std::_Exit(77);
      const std::string files = ListDirectory(sub);
      // The first inner child stops at the failure box and prints its reason; the second answers
      // N. As separate processes, both start from the same state.
      const ChildResult asked = RunInChild([&] {
        PromptUntilKeysRunOut(keys);
        // The text begins in column 13, so it ends in column 12 plus its length: 28 characters
        // reach column 40.
        std::printf("%s", Row(17, 13, 12 + static_cast<int>(c.reason.size())).c_str());
      });
      const ChildResult ended = RunInChild([&] {
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        Prompt(keys + Typed("n"));
      });
      const bool reported =
          ended.output.find("error " + std::to_string(c.status)) != std::string::npos &&
          ended.output.find("hueforge: cannot write '" + c.name + "': ") != std::string::npos;
      // Four parts joined by bars let the parent check everything in one comparison. When the
      // report or the listing is wrong, the real text takes the place of the expected words and
      // shows in the failure message.
      std::printf("%s|%s|%s|%s", asked.output.c_str(), reported ? "reported" : ended.output.c_str(),
                  ReadBytes(sub + "/PAVIX.COL") == old ? "old intact" : "old changed",
                  ListDirectory(sub) == files ? "nothing left" : ListDirectory(sub).c_str());
      // _Exit does not flush stdio buffers, so the line could be lost without this.
      std::fflush(stdout);
      std::_Exit(ended.exitCode);
    });
    // Leaves the whole test, so the cases after this one are not tried either.
    if (r.exitCode == 77) GTEST_SKIP() << c.what << ": no private mount namespace here";
    EXPECT_EQ(r.exitCode, c.status);
    EXPECT_EQ(r.output, c.reason + "|reported|old intact|nothing left");
  }
}

// The note after the report names the file as every line for a terminal does: an offered name
// with control bytes in it shows them escaped, never raw.
TEST_F(SavePromptTest, TheReportNoteShowsAnOfferedNameEscaped) {
  const std::string name = "a\x1b[2J\x07.col";
  // Serves twice: it finds out whether such a name is possible here, and the directory it makes
  // causes the write to fail.
  if (::mkdir(name.c_str(), 0755) != 0)
    GTEST_SKIP() << "this file system takes no control characters in names (Windows)";
  OfferForSave(name, name);
  const ChildResult r = RunInChild([&] {
    ::dup2(STDOUT_FILENO, STDERR_FILENO);
    Prompt(kYes + kEnter + Typed("n"));
  });
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_NE(r.output.find("hueforge: cannot write 'a\\x1B[2J\\x07.col': Is a directory\n"),
            std::string::npos)
      << r.output;
  // Finding the escaped form is not enough; the raw name must be absent from everything the child
  // printed.
  EXPECT_EQ(r.output.find(name), std::string::npos) << r.output;
}

// A file changed by another program since it was read is not overwritten without asking.
TEST_F(SavePromptTest, AFileChangedSinceItWasReadIsOverwrittenOnlyOnY) {
  const std::string theirs = "color_msgtext 9\r\n";
  struct ChangeCase {
    const char* what;
    std::function<void()> change;
  };
  // The first change puts new contents under the name directly; the second puts a different file
  // in its place.
  const std::vector<ChangeCase> changes = {
      {"written again", [&] { WriteBytes("PAVIX.COL", theirs); }},
      {"replaced by a rename",
       [&] {
         WriteBytes("other.tmp", theirs);
         ASSERT_EQ(::rename("other.tmp", "PAVIX.COL"), 0);
       }},
  };
  for (const ChangeCase& c : changes) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
    OfferForSave("PAVIX.COL", "PAVIX.COL");
    // The prompt judges the file against this read, so change() has to run after it.
    TestConfigFile(::Run.configFileName);
    ReadConfigFile(::Run.configFileName);
    c.change();
    // N goes back to the entry here, unlike N after a failed write, which ends the program.
    PromptUntilKeysRunOut(kYes + kEnter + Typed("n"));
    EXPECT_EQ(ReadBytes("PAVIX.COL"), theirs) << "N: not written";
    EXPECT_EQ(Row(17, 28, 36), "PAVIX.COL") << "back in the entry";
    // Nothing is reset in between, so the file still differs from what was read. An N is not
    // remembered: the second Enter asks again, and y then writes.
    EXPECT_EQ(Prompt(kYes + kEnter + Typed("n") + kEnter + Typed("y")).end, SaveEnd::Saved);
    EXPECT_EQ(ReadBytes("PAVIX.COL"), ConfigFileText());
  }
}

// The same place by another text still counts as the file that was read.
TEST_F(SavePromptTest, AFileReplacedAndNamedAnotherWayIsStillAskedFor) {
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  TestConfigFile(::Run.configFileName);
  ReadConfigFile(::Run.configFileName);
  WriteBytes("other.tmp", "color_msgtext 9\r\n");
  ASSERT_EQ(::rename("other.tmp", "PAVIX.COL"), 0);
  PromptUntilKeysRunOut(kYes + Times(9, Keys::Backspace) + Typed("./PAVIX.COL") + kEnter);
  EXPECT_EQ(Row(18, 13, 27), "Overwrite (Y/N)");
  EXPECT_EQ(ReadBytes("PAVIX.COL"), "color_msgtext 9\r\n");
}

TEST_F(SavePromptTest, TheChangedQuestionNamesTheFile) {
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  TestConfigFile(::Run.configFileName);
  ReadConfigFile(::Run.configFileName);
  // Both texts are 17 bytes long, so the file's size alone would not reveal the change.
  WriteBytes("PAVIX.COL", "color_msgtext 9\r\n");
  // No name is offered here: the default one from SetUp was read and is now saved.
  PromptUntilKeysRunOut(kYes + kEnter);
  EXPECT_EQ(Row(16, 13, 21), "PAVIX.COL");
  EXPECT_EQ(Row(17, 13, 38), "changed since it was read.");
  EXPECT_EQ(Row(18, 13, 27), "Overwrite (Y/N)");
}

}  // namespace
