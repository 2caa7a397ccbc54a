// Quitting: the Y/N question, the file-name entry with its editing keys and the name rules,
// and the file that ends up on disk.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "e2e/program_fixture.h"

namespace {

// f frame 9/7 (color_popframe), t text 0/7 (color_poptext), T title and e field 14/1
// (color_poptitle, color_entry).
const ColorLegend kPromptLegend = {{'f', 9, 7}, {'t', 0, 7}, {'T', 14, 1}, {'e', 14, 1}};

// Column, row, text and then one legend letter for the colours of each cell. The top left corner
// is column 31 of row 11, and the 24 cells of the middle row are 3 frame, 18 text and 3 frame.
const ScreenPicture kQuestion = {
    31,
    11,
    {"┌──────────────────────┐", "│  Save changes (Y/N)  │", "└──────────────────────┘"},
    {std::string(24, 'f'), std::string(3, 'f') + std::string(18, 't') + std::string(3, 'f'),
     std::string(24, 'f')},
};

const std::string kBlankRow = "│" + std::string(57, ' ') + "│";

// Expects a field exactly 40 cells wide, since the closing blank and border follow it. The box
// starts at column 11 of row 15, so the field begins at 11 + 1 border + 16 prompt cells = 28, in
// row 17; the cursor checks in the tests rest on these numbers.
ScreenPicture NameBox(const std::string& field) {
  return {11,
          15,
          {"┌───────────────────┤Save color-config├───────────────────┐", kBlankRow,
           "│ Enter filename " + field + " │", kBlankRow,
           "└─────────────────────────────────────────────────────────┘"},
          {std::string(21, 'f') + std::string(17, 'T') + std::string(21, 'f'), std::string(59, 'f'),
           "f" + std::string(16, 't') + std::string(40, 'e') + "tf", std::string(59, 'f'),
           std::string(59, 'f')}};
}

// The 40 cells of the field: the name, then the shade character.
std::string Field(const std::string& nameUtf8, int nameLength) {
  // The length is given in cells, as counting bytes would go wrong for UTF-8. PAVIX.COL with
  // length 9 gets 31 shades.
  std::string field = nameUtf8;
  for (int i = nameLength; i < 40; ++i) field += "▒";
  return field;
}

// The cells a UTF-8 text takes: one per character.
int CellCount(std::string_view utf8) {
  return static_cast<int>(
      std::count_if(utf8.begin(), utf8.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

std::string Times(int count, std::string_view bytes) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bytes;
  return out;
}

const std::string kClear = Times(9, KeyBytes::Backspace);  // "PAVIX.COL" has nine characters

// Types q at the menu. WaitIdle also succeeds when the program has ended, so Running() is what
// shows that it is still there to take an answer.
bool AtQuestion(PtySession& s) {
  s.Send("q");
  return s.WaitIdle() && s.Running();
}

bool AtNameEntry(PtySession& s) {
  if (!AtQuestion(s)) return false;
  s.Send("y");
  return s.WaitIdle() && s.Running();
}

// A session started in dir at the question after a failed write: the name entered is the
// directory dir/sub.
bool StartAtFailureQuestion(PtySession& s, const std::string& dir) {
  // A directory cannot be opened for writing as a file, so naming it gives a dependable failure
  // without touching permissions, which root would pass over. An existing sub is accepted, which
  // lets a test fill it beforehand.
  std::filesystem::create_directory(dir + "/sub");
  if (!StartAtMenu(s, 80, 25, dir) || !AtNameEntry(s)) return false;
  s.Send(kClear + "sub\r");
  return s.WaitIdle() && s.Running();
}

TEST(SavePromptE2E, QuestionBoxOverTheMenu) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  ASSERT_TRUE(AtQuestion(s));
  EXPECT_EQ(PictureDiff(s, kQuestion, kPromptLegend), "") << s.Picture();
  EXPECT_FALSE(s.Props().cursorVisible);
}

TEST(SavePromptE2E, OtherKeysThanYAndNAreIgnoredAtTheQuestion) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  ASSERT_TRUE(AtQuestion(s));
  // Rows 15 and 17 are the top border and the entry row of the name box, so their staying the same
  // shows that it has not opened.
  const std::string before = s.RowText(15) + s.RowText(17);
  s.Send(std::string("x1 ") + std::string(KeyBytes::Enter) + std::string(KeyBytes::Up) + "q");
  ASSERT_TRUE(s.WaitIdle());
  s.Send(KeyBytes::F1);
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Running());
  EXPECT_EQ(PictureDiff(s, kQuestion, kPromptLegend), "") << s.Picture();
  EXPECT_EQ(s.RowText(15) + s.RowText(17), before) << "no name box yet";
}

// The answer keys and whether a file results. Y alone leads to the name entry, so those answers
// add Enter to accept the suggested name; two tests go through this table.
struct Answer {
  const char* keys;
  bool writes;
};

const Answer kAnswers[] = {{"n", false}, {"N", false}, {"y\r", true}, {"Y\r", true}};

TEST(SavePromptE2E, NWritesNothingAndYWrites) {
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(answer.keys);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    ASSERT_TRUE(AtQuestion(s));
    s.Send(answer.keys);
    const ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(FilesBelow(s.WorkDir()),
              answer.writes ? std::vector<std::string>{"PAVIX.COL"} : std::vector<std::string>{});
    EXPECT_EQ(s.Lines().at(0), "HUEFORGE v1.13") << s.Picture();
  }
}

TEST(SavePromptE2E, NameEntryBoxFieldAndCursor) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  ASSERT_TRUE(AtNameEntry(s));
  EXPECT_EQ(PictureDiff(s, NameBox(Field("PAVIX.COL", 9)), kPromptLegend), "") << s.Picture();
  EXPECT_EQ(PictureDiff(s, kQuestion, kPromptLegend), "") << "the question stays above";
  EXPECT_TRUE(s.Props().cursorVisible);
  EXPECT_EQ(s.CursorColumn(), 37);
  EXPECT_EQ(s.CursorRow(), 17);
}

struct FieldCase {
  const char* name;
  std::string keys;
  std::string shown;  // the name as the field shows it
  int length;         // its length in cells
};

const FieldCase kFieldCases[] = {
    {"Backspace", Times(3, KeyBytes::Backspace), "PAVIX.", 6},
    {"Backspace past the start", kClear + Times(5, KeyBytes::Backspace), "", 0},
    {"typed characters", "AB", "PAVIX.COLAB", 11},
    {"typing past 40", kClear + Times(4, "abcdefghij") + "KLMNO", Times(4, "abcdefghij"), 40},
    {"blanks kept while typing", " X Y", "PAVIX.COL X Y", 13},
    {"Ctrl+Backspace, Ctrl+], Ctrl+6 and Ctrl+- are not taken",
     std::string(KeyBytes::CtrlBackspace) + "\x1d\x1e\x1f", "PAVIX.COL", 9},
    {"keys that edit nothing: Right and Delete at the end, Up, Tab, F1",
     std::string(KeyBytes::Right) + std::string(KeyBytes::Up) + std::string(KeyBytes::Tab) +
         std::string(KeyBytes::F1) + "\x1b[3~",
     "PAVIX.COL", 9},
};

TEST(SavePromptE2E, FieldShowsTheNameAsItIsEdited) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    ASSERT_TRUE(AtNameEntry(s));
    s.Send(c.keys);
    ASSERT_TRUE(s.WaitIdle());
    ASSERT_TRUE(s.Running());
    EXPECT_EQ(PictureDiff(s, NameBox(Field(c.shown, c.length)), kPromptLegend), "") << s.Picture();
    // At the full length of 40 the cursor is expected at 68, the blank just past the field's cells
    // 28 to 67.
    EXPECT_EQ(s.CursorColumn(), 28 + c.length);
    EXPECT_EQ(s.CursorRow(), 17);
  }
}

constexpr std::string_view kHome = "\x1b[H", kEnd = "\x1b[F", kDelete = "\x1b[3~";

std::string Keys(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

struct LineCase {
  const char* name;
  std::string keys;   // typed at "PAVIX.COL", the cursor after it
  std::string shown;  // the field then, before Enter
  int cursorColumn;
  std::string file;  // what Enter then writes
};

// The name field is a line: the cursor moves and the text is edited where it stands.
const LineCase kLineCases[] = {
    {"Home, then typed at the start", Keys({kHome, "MY"}), "MYPAVIX.COL", 30, "MYPAVIX.COL"},
    {"End after Home", Keys({kHome, "X", kEnd, "Y"}), "XPAVIX.COLY", 39, "XPAVIX.COLY"},
    {"Left, then Backspace before the cursor", Keys({KeyBytes::Left, KeyBytes::Backspace}),
     "PAVIX.CL", 35, "PAVIX.CL"},
    {"Left, then Delete under the cursor", Keys({KeyBytes::Left, KeyBytes::Left, kDelete}),
     "PAVIX.CL", 35, "PAVIX.CL"},
    {"Right back to the end", Keys({KeyBytes::Left, KeyBytes::Right, "2"}), "PAVIX.COL2", 38,
     "PAVIX.COL2"},
    {"Home, Delete to a new name", Keys({kHome, kDelete, kDelete, kDelete, kDelete, kDelete, "ab"}),
     "ab.COL", 30, "ab.COL"},
    {"a letter beyond ASCII typed in the middle", Keys({kHome, KeyBytes::Right, "\xc3\xbc"}),
     "P\u00fcAVIX.COL", 30, "P\u00fcAVIX.COL"},
    {"the 40-character limit at the cursor", Keys({kHome, Times(4, "abcdefghij")}),
     Times(3, "abcdefghij") + "aPAVIX.COL", 59, Times(3, "abcdefghij") + "aPAVIX.COL"},
};

TEST(SavePromptE2E, TheNameFieldIsALine) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeTempDir();
    {
      PtySession s;
      ASSERT_TRUE(StartAtMenu(s, 80, 25, dir)) << s.Output();
      ASSERT_TRUE(AtNameEntry(s));
      s.Send(c.keys);
      ASSERT_TRUE(s.WaitIdle());
      EXPECT_EQ(PictureDiff(s, NameBox(Field(c.shown, CellCount(c.shown))), kPromptLegend), "")
          << s.Picture();
      EXPECT_EQ(s.CursorColumn(), c.cursorColumn);
      EXPECT_EQ(s.CursorRow(), 17);
      s.Send(KeyBytes::Enter);
      EXPECT_EQ(s.WaitExit().code, 0);
    }
    EXPECT_EQ(FilesBelow(dir), std::vector<std::string>{c.file});
    RemoveTree(dir);
  }
}

struct WriteCase {
  const char* name;
  std::vector<std::string> dirs;  // made in the working directory first
  std::string keys;               // typed in the name field
  std::string file;               // where the colour file must be, below the working directory
};

const WriteCase kWrites[] = {
    {"Enter at once", {}, "\r", "PAVIX.COL"},
    {"Esc writes too", {}, std::string(KeyBytes::Esc), "PAVIX.COL"},
    {"a new name", {}, kClear + "BLUE.COL\r", "BLUE.COL"},
    {"Backspace on an empty name", {}, kClear + kClear + "E.COL\r", "E.COL"},
    {"typing past 40", {}, kClear + Times(4, "abcdefghij") + "KLMNO\r", Times(4, "abcdefghij")},
    {"blanks removed", {}, kClear + " MY FILE .COL \r", "MYFILE.COL"},
    {"Ctrl+Backspace is not taken", {}, std::string(KeyBytes::CtrlBackspace) + "\r", "PAVIX.COL"},
    {"empty name", {}, kClear + "\r", "PAVIX.COL"},
    {"blanks only", {}, kClear + "   \r", "PAVIX.COL"},
    {"an existing directory", {"sub"}, kClear + "sub/S.COL\r", "sub/S.COL"},
    {"two existing levels", {"outer/inner"}, kClear + "outer/inner/N.COL\r", "outer/inner/N.COL"},
    {"a missing directory", {}, kClear + "nodir/X.COL\r", "X.COL"},
    {"a missing inner directory", {"outer"}, kClear + "outer/missing/N.COL\r", "N.COL"},
    {"only a missing directory", {}, kClear + "nodir/\r", "PAVIX.COL"},
    {"keys that edit nothing", {}, std::string(KeyBytes::Tab) + "\x1b[3~\r", "PAVIX.COL"},
};

// Every case gets a fresh directory, made by the test so that it outlives the session: the inner
// block ends the program before the files are examined. FilesBelow lists files, not directories,
// as the case with an unused outer directory expects a single entry.
TEST(SavePromptE2E, WritesTheDefaultsUnderTheAdjustedName) {
  for (const WriteCase& c : kWrites) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeTempDir();
    for (const std::string& sub : c.dirs) std::filesystem::create_directories(dir + "/" + sub);
    {
      PtySession s;
      ASSERT_TRUE(StartAtMenu(s, 80, 25, dir)) << s.Output();
      ASSERT_TRUE(AtNameEntry(s));
      s.Send(c.keys);
      const ExitStatus end = s.WaitExit();
      EXPECT_TRUE(end.exited);
      EXPECT_EQ(end.code, 0);
      EXPECT_EQ(s.Lines().at(0), "HUEFORGE v1.13") << s.Picture();
    }
    EXPECT_EQ(FilesBelow(dir), std::vector<std::string>{c.file});
    EXPECT_EQ(ReadFileBytes(dir + "/" + c.file), ColorFile());
    RemoveTree(dir);
  }
}

// Checks the tests' own expected file by count: 42 bytes of header, 35 lines of 20 key columns
// plus CR LF, which is 770, and 64 digits make 876. The first colour line is 20 + 3 + 2 = 25
// bytes, the last 20 + 2 + 2 = 24.
TEST(SavePromptE2E, DefaultFileIs876Bytes) {
  const std::string file = ColorFile();
  EXPECT_EQ(file.size(), 876u);
  EXPECT_EQ(file.substr(42, 25), "color_asbar         112\r\n");
  EXPECT_EQ(file.substr(file.size() - 24), "color_findaccent    14\r\n");
}

TEST(SavePromptE2E, WithBackspaceAsEraseCharacterTheOtherByteIsNotTaken) {
  PtySession s;
  PtyOptions options;
  // The terminal's erase character decides which byte is Backspace. With 0x08 chosen, two of them
  // shorten PAVIX.COL to PAVIX.C; if 0x7F erased as well, the file would be named PAVIX. with
  // nothing after the dot.
  options.eraseChar = 0x08;
  ASSERT_TRUE(s.Start(options) && s.WaitIdle());
  ASSERT_TRUE(AtNameEntry(s));
  s.Send("\x08\x08\x7f\r");  // two erased, then Ctrl+Backspace, which types nothing
  s.WaitExit();
  EXPECT_EQ(FilesBelow(s.WorkDir()), std::vector<std::string>{"PAVIX.C"});
}

// A box over the entry: three lines of text, the last a question.
ScreenPicture QuestionBox(const std::vector<std::string>& lines) {
  // Same corner and width as NameBox, which it covers. Lines are measured with size(), so they
  // must be ASCII of at most 56 characters. For sub the colours are 2 f, 3 t and 54 f, 59 in all.
  ScreenPicture box{11, 15, {"┌" + Times(57, "─") + "┐"}, {std::string(59, 'f')}};
  for (const std::string& line : lines) {
    box.text.push_back("│ " + line + std::string(56 - line.size(), ' ') + "│");
    box.colors.push_back("ff" + std::string(line.size(), 't') + std::string(57 - line.size(), 'f'));
  }
  box.text.push_back("└" + Times(57, "─") + "┘");
  box.colors.push_back(std::string(59, 'f'));
  return box;
}

const ScreenPicture kFailureBox =
    QuestionBox({"sub", "File access denied (error 5)", "Try another name (Y/N)"});

TEST(SavePromptE2E, AFailedWriteAsksAndNEndsThroughTheReportNamingTheFile) {
  const std::string dir = MakeTempDir();
  std::filesystem::create_directory(dir + "/sub");
  // The file inside shows afterwards that the directory was neither replaced nor emptied.
  WriteFileBytes(dir + "/sub/keep", "x");
  {
    PtySession s;
    ASSERT_TRUE(StartAtFailureQuestion(s, dir)) << s.Output();
    EXPECT_EQ(PictureDiff(s, kFailureBox, kPromptLegend), "") << s.Picture();
    // The x is ignored at this question; n gives up, and the program ends with the error number 5
    // as its exit code.
    s.Send("xn");
    const ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 5);
    const std::vector<std::string> lines = s.Lines();
    const std::vector<std::string> report = ReportLines(5, "File access denied");
    ASSERT_GE(lines.size(), report.size() - 1) << s.Picture();
    // The first six rows must match the report; the line with the system's reason is searched for,
    // so its position is left open.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              std::vector<std::string>(report.begin(), report.begin() + 6))
        << s.Picture();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "hueforge: cannot write 'sub': Is a directory"),
              lines.end())
        << s.Picture();
    EXPECT_EQ(TerminalGivenBackProblems(s), "");
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/sub"));
  EXPECT_EQ(FilesBelow(dir), std::vector<std::string>{"sub/keep"}) << "nothing left behind";
  RemoveTree(dir);
}

TEST(SavePromptE2E, AFailedWriteRetriedUnderAnotherNameEndsNormally) {
  const std::string dir = MakeTempDir();
  {
    PtySession s;
    ASSERT_TRUE(StartAtFailureQuestion(s, dir)) << s.Output();
    s.Send("y");
    ASSERT_TRUE(s.WaitIdle());
    // The failed name is kept for editing, so the cursor stands at 28 + 3 = 31 and typing .COL
    // makes it sub.COL.
    EXPECT_EQ(PictureDiff(s, NameBox(Field("sub", 3)), kPromptLegend), "") << s.Picture();
    EXPECT_EQ(s.CursorColumn(), 31);
    s.Send(".COL\r");
    const ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
    const std::vector<std::string> lines = s.Lines();
    ASSERT_GE(lines.size(), 3u) << s.Picture();
    EXPECT_EQ(lines[2], "Color scheme saved to " + dir + "/sub.COL") << s.Picture();
  }
  EXPECT_EQ(ReadFileBytes(dir + "/sub.COL"), ColorFile());
  EXPECT_EQ(FilesBelow(dir), std::vector<std::string>{"sub.COL"});
  RemoveTree(dir);
}

TEST(SavePromptE2E, TheBannerSaysWhetherTheSchemeWasSaved) {
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(answer.keys);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    ASSERT_TRUE(AtQuestion(s));
    s.Send(answer.keys);
    ASSERT_EQ(s.WaitExit().code, 0);
    const std::vector<std::string> lines = s.Lines();
    ASSERT_GE(lines.size(), 3u) << s.Picture();
    EXPECT_EQ(lines[2], answer.writes ? "Color scheme saved to " + s.WorkDir() + "/PAVIX.COL"
                                      : "Color scheme not saved");
    // This is the row of lines[2]. PC colour 14 maps to palette 8 + 3 = 11, which the message must
    // have whether or not something was saved.
    EXPECT_EQ(s.Cell(1, 3).fg, PcToPalette(14));
  }
}

TEST(SavePromptE2E, EscAtTheQuestionGivesTheMenuBackAndQAsksAgain) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  const std::string menu = s.Picture();
  ASSERT_TRUE(AtQuestion(s));
  ExpectMenuBack(s);  // Esc at the question
  // Comparing the whole picture catches leftovers of the question box anywhere on the menu.
  EXPECT_EQ(s.Picture(), menu);
  ASSERT_TRUE(AtQuestion(s));
  EXPECT_EQ(PictureDiff(s, kQuestion, kPromptLegend), "") << s.Picture();
  s.Send("n");
  EXPECT_EQ(s.WaitExit().code, 0);
  EXPECT_EQ(FilesBelow(s.WorkDir()), std::vector<std::string>{});
}

// A colour file written by a Linux editor: its values survive an edit and a save, which
// writes it with CR LF for Pavix.
TEST(SavePromptE2E, AnLfOnlyFileEditedAndSavedKeepsTheUsersValues) {
  const std::string dir = MakeTempDir();
  WriteFileBytes(dir + "/PAVIX.COL", "color_msgtext 5\ncolor_msgquote 10\n");
  {
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, 80, 25, dir)) << s.Output();
    s.Send("e");
    s.Send(KeyBytes::Up);
    s.Send(" ");  // the current line: 15 on 1 becomes 0 on 1
    ASSERT_TRUE(s.WaitIdle());
    ExpectMenuBack(s);
    ASSERT_TRUE(AtNameEntry(s));
    s.Send(KeyBytes::Enter);
    EXPECT_EQ(s.WaitExit().code, 0);
  }
  // The file named two slots, so the other lines come out with the defaults. The edit turns 31
  // (0x1F, 15 on 1) into 16 (0x10, 0 on 1).
  EXPECT_EQ(ReadFileBytes(dir + "/PAVIX.COL"),
            ColorFile({{"color_msgtext", 5}, {"color_msgquote", 10}, {"color_editcurnormal", 16}}));
  RemoveTree(dir);
}

TEST(SavePromptE2E, BlinkBitsReachTheQuestionButNotTheConsoleColors) {
  // The question is written with the slot's value; the entry text and the field go through
  // the console colours, which drop the blink bit.
  const std::string dir = MakeTempDir();
  // 240 is 0xF0 and 158 is 0x9E: 0 on 7 and 14 on 1, both with bit 7 set. The legend's B asks for
  // blink while t and e do not, so the pictures tell the two paths apart.
  WriteFileBytes(dir + "/PAVIX.COL", ColorFile({{"color_poptext", 240}, {"color_entry", 158}}));
  {
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, 80, 25, dir)) << s.Output();
    ASSERT_TRUE(AtNameEntry(s));
    const ColorLegend legend = {{'f', 9, 7}, {'B', 0, 7, true}, {'t', 0, 7}, {'e', 14, 1}};
    const ScreenPicture question = {34, 12, {"Save changes (Y/N)"}, {std::string(18, 'B')}};
    const ScreenPicture entry = {11,
                                 17,
                                 {"│ Enter filename " + Field("PAVIX.COL", 9) + " │"},
                                 {"f" + std::string(16, 't') + std::string(40, 'e') + "tf"}};
    EXPECT_EQ(PictureDiff(s, question, legend), "") << s.Picture();
    EXPECT_EQ(PictureDiff(s, entry, legend), "") << s.Picture();
  }
  RemoveTree(dir);
}

TEST(SavePromptE2E, AFileReadAtStartIsWrittenBackWithItsValuesAndMode) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/PAVIX.COL";
  // -5 lies outside the attribute range, yet it must come back as it was read instead of being
  // clipped or replaced by the default 30.
  const std::string user = ColorFile({{"color_msgquote", 11}, {"color_msgbaraccent", -5}});
  WriteFileBytes(path, user);
  chmod(path.c_str(), 0640);
  {
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, 80, 25, dir)) << s.Output();
    ASSERT_TRUE(AtNameEntry(s));
    s.Send(KeyBytes::Enter);
    EXPECT_EQ(s.WaitExit().code, 0);
  }
  EXPECT_EQ(ReadFileBytes(path), user);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesBelow(dir), std::vector<std::string>{"PAVIX.COL"}) << "no file left behind";
  RemoveTree(dir);
}

TEST(SavePromptE2E, CtrlCAtTheFailureQuestionEndsAtOnce) {
  const std::string dir = MakeTempDir();
  {
    PtySession s;
    ASSERT_TRUE(StartAtFailureQuestion(s, dir)) << s.Output();
    s.Send(KeyBytes::CtrlC);
    const ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 255);
  }
  EXPECT_EQ(FilesBelow(dir), std::vector<std::string>{});
  RemoveTree(dir);
}

// Another program writes the file while HUEFORGE runs: the save asks before overwriting it.
TEST(SavePromptE2E, AFileChangedBehindTheProgramsBackIsOverwrittenOnlyOnY) {
  const std::string dir = MakeTempDir();
  const std::string theirs = ColorFile({{"color_msgtext", 9}});
  WriteFileBytes(dir + "/PAVIX.COL", ColorFile({{"color_msgtext", 5}}));
  {
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, 80, 25, dir)) << s.Output();
    // The program has already read the file with 5. Both versions have the same length, since 5
    // and 9 are one digit, so a change of size alone cannot give the other writer away.
    WriteFileBytes(dir + "/PAVIX.COL", theirs);
    ASSERT_TRUE(AtNameEntry(s));
    s.Send(KeyBytes::Enter);
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(
        PictureDiff(s, QuestionBox({"PAVIX.COL", "changed since it was read.", "Overwrite (Y/N)"}),
                    kPromptLegend),
        "")
        << s.Picture();
    s.Send("n");
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(ReadFileBytes(dir + "/PAVIX.COL"), theirs);
    EXPECT_EQ(PictureDiff(s, NameBox(Field("PAVIX.COL", 9)), kPromptLegend), "") << s.Picture();
    // The y waits in the terminal until the question reads it. What is written is the program's
    // own state with 5; the other version is replaced whole, not merged.
    s.Send(std::string(KeyBytes::Enter) + "y");
    EXPECT_EQ(s.WaitExit().code, 0);
  }
  EXPECT_EQ(ReadFileBytes(dir + "/PAVIX.COL"), ColorFile({{"color_msgtext", 5}}));
  RemoveTree(dir);
}

TEST(SavePromptE2E, AHardLinkedFileKeepsItsLinks) {
  const std::string dir = MakeTempDir();
  std::filesystem::create_directory(dir + "/other");
  WriteFileBytes(dir + "/PAVIX.COL", "color_msgquote 10\n");
  ASSERT_EQ(link((dir + "/PAVIX.COL").c_str(), (dir + "/other/second.col").c_str()), 0);
  {
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, 80, 25, dir)) << s.Output();
    ASSERT_TRUE(AtNameEntry(s));
    s.Send(KeyBytes::Enter);
    EXPECT_EQ(s.WaitExit().code, 0);
  }
  const std::string saved = ColorFile({{"color_msgquote", 10}});
  EXPECT_EQ(ReadFileBytes(dir + "/PAVIX.COL"), saved);
  EXPECT_EQ(ReadFileBytes(dir + "/other/second.col"), saved);
  // A save that renamed a new file over PAVIX.COL would leave second.col with the old text and a
  // link count of 1, so these checks demand that the existing file itself is written.
  struct stat info {};
  ASSERT_EQ(stat((dir + "/PAVIX.COL").c_str(), &info), 0);
  EXPECT_EQ(info.st_nlink, 2u);
  EXPECT_EQ(FilesBelow(dir), (std::vector<std::string>{"PAVIX.COL", "other/second.col"}));
  RemoveTree(dir);
}

// Two runs on one file, each with an edit of its own, both at the name entry.
struct RunEdit {
  std::string keys;   // on the editor screen, from the menu
  std::string saved;  // the file as this run alone writes it
};

// A run in dir, started on the file name (the program's own PAVIX.COL when it is that).
bool AtNameEntryAfterEdit(PtySession& s, const std::string& dir, const std::string& keys,
                          const std::string& name = "PAVIX.COL") {
  PtyOptions options;
  options.workDir = dir;
  if (name != "PAVIX.COL") options.argv = {HueforgeProgram(), name};
  if (!s.Start(options) || !s.WaitIdle() || !s.Running()) return false;
  s.Send("e");
  s.Send(keys);
  if (!s.WaitIdle()) return false;
  ExpectMenuBack(s);
  return AtNameEntry(s);
}

// The file as a run alone writes it with these keys, from the file start.
std::string SavedAlone(const std::string& keys, const std::string& start = ColorFile()) {
  const std::string dir = MakeTempDir();
  WriteFileBytes(dir + "/PAVIX.COL", start);
  {
    PtySession s;
    if (!AtNameEntryAfterEdit(s, dir, keys)) return "";
    s.Send(KeyBytes::Enter);
    s.WaitExit();
  }
  const std::string saved = ReadFileBytes(dir + "/PAVIX.COL");
  RemoveTree(dir);
  return saved;
}

// A finished program is not enough, as it also ends without saving; the third banner line decides.
bool Saved(PtySession& s) {
  const std::vector<std::string> lines = s.Lines();
  return !s.Running() && lines.size() >= 3 && lines[2].starts_with("Color scheme saved to");
}

// Where each of the two runs starts and the name it saves under: one file, reached by one name
// or by hard links in two directories (each run then takes its turn through its own name).
struct TwoRuns {
  const char* what;
  const char* dirs[2];
  const char* names[2];
  int tries;
};
constexpr TwoRuns kTwoRuns[] = {
    {"one name in one directory", {"", ""}, {"PAVIX.COL", "PAVIX.COL"}, 10},
    {"hard links in two directories", {"d", "d2"}, {"PAVIX.COL", "ALIAS.COL"}, 20},
};

// Enter in both as close together as two writes allow (well within a millisecond): one run
// saves, the other finds that file and asks before writing over it; the first run's edit is
// never lost unseen.
TEST(SavePromptE2E, TwoRunsSavingOneFileAtOnceNeverBothSaveWithoutTheQuestion) {
  RunEdit edits[2] = {{std::string(KeyBytes::Up) + " ", ""},
                      {std::string(KeyBytes::Up) + std::string(KeyBytes::Up) + " ", ""}};
  for (RunEdit& edit : edits) edit.saved = SavedAlone(edit.keys);
  ASSERT_NE(edits[0].saved, edits[1].saved);
  ASSERT_NE(edits[0].saved, ColorFile());
  for (const TwoRuns& setup : kTwoRuns) {
    for (int attempt = 0; attempt < setup.tries; ++attempt) {
      SCOPED_TRACE(std::string(setup.what) + ", try " + std::to_string(attempt));
      const std::string root = MakeTempDir();
      std::string dirs[2], files[2];
      for (int r = 0; r < 2; ++r) {
        dirs[r] = root + (*setup.dirs[r] != '\0' ? std::string("/") + setup.dirs[r] : "");
        files[r] = dirs[r] + "/" + setup.names[r];
        ::mkdir(dirs[r].c_str(), 0755);
      }
      WriteFileBytes(files[0], ColorFile());
      if (files[1] != files[0]) {
        ASSERT_EQ(::link(files[0].c_str(), files[1].c_str()), 0);
      }
      {
        PtySession runs[2];
        for (int r = 0; r < 2; ++r)
          ASSERT_TRUE(AtNameEntryAfterEdit(runs[r], dirs[r], edits[r].keys, setup.names[r]))
              << runs[r].Output();
        runs[0].Send(KeyBytes::Enter);
        runs[1].Send(KeyBytes::Enter);
        for (PtySession& run : runs) ASSERT_TRUE(run.WaitIdle());
        const int saver = Saved(runs[0]) ? 0 : 1;
        PtySession& asker = runs[1 - saver];
        ASSERT_TRUE(Saved(runs[saver])) << runs[0].Picture() << runs[1].Picture();
        ASSERT_TRUE(asker.Running()) << "both saved without the question";
        const ScreenPicture changed =
            QuestionBox({setup.names[1 - saver], "changed since it was read.", "Overwrite (Y/N)"});
        EXPECT_EQ(PictureDiff(asker, changed, kPromptLegend), "") << asker.Picture();
        EXPECT_EQ(ReadFileBytes(files[0]), edits[saver].saved);
        asker.Send("y");  // the other edit written over, seen
        EXPECT_EQ(asker.WaitExit().code, 0);
        EXPECT_EQ(ReadFileBytes(files[0]), edits[1 - saver].saved);
        EXPECT_EQ(ReadFileBytes(files[1]), edits[1 - saver].saved);
      }
      std::vector<std::string> expected;
      for (int r = 0; r < 2; ++r)
        expected.push_back(
            std::string(*setup.dirs[r] != '\0' ? std::string(setup.dirs[r]) + "/" : "") +
            setup.names[r]);
      std::sort(expected.begin(), expected.end());
      expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
      EXPECT_EQ(FilesBelow(root), expected);
      RemoveTree(root);
    }
  }
}

}  // namespace

namespace {

// A save killed at one of its steps, forced there by strace's fault injection, and what it
// leaves: the file's text, and one file of ours beside it.
enum class Left { Old, New, NewAndBlankLines };
struct KillPoint {
  const char* what;
  const char* inject;
  bool linked;  // the file has a second name, so it is written in place
  Left text;
  const char* beside;  // the end of the name of ours left beside the file
};
constexpr KillPoint kKillPoints[] = {
    {"in place, between the write and the cut to the new length", "inject=ftruncate:signal=KILL",
     true, Left::NewAndBlankLines, ".bak"},
    {"in place, as the copy of the old text is flushed", "inject=fsync:signal=KILL:when=1", true,
     Left::Old, ".bak"},
    {"in place, as the file itself is flushed", "inject=fsync:signal=KILL:when=2", true, Left::New,
     ".bak"},
    {"replaced, as the new file is flushed", "inject=fsync:signal=KILL:when=1", false, Left::Old,
     ".tmp"},
    {"replaced, as the new file takes the name", "inject=rename:signal=KILL", false, Left::Old,
     ".tmp"},
};

// The text read as the reader reads it: exactly, or followed only by blank lines.
bool ReadsAs(const std::string& text, const std::string& expected) {
  return text.starts_with(expected) &&
         text.find_first_not_of(" \r\n", expected.size()) == std::string::npos;
}

std::string CheckOf(const std::string& dir) {
  PtySession s;
  PtyOptions options;
  options.workDir = dir;
  options.argv = {HueforgeProgram(), "--check", "PAVIX.COL"};
  if (!s.Start(options)) return "(not started)";
  const ExitStatus end = s.WaitExit();
  return end.exited && end.code == 0 ? "" : s.Output();
}

bool Shows(PtySession& s, const std::string& text) {
  return s.WaitUntil([&] { return s.Picture().find(text) != std::string::npos; });
}

// Killed at the worst instants, a save leaves the old text or the new one (the new one followed
// only by blank lines where the kill came before the cut to its length), which --check reads
// key by key without a remark; the next save leaves it whole, with its links, and nothing else.
TEST(SavePromptE2E, ASaveKilledAtEachOfItsStepsLeavesTheOldOrTheNewTextAndTheNextSaveCleans) {
  if (::access("/usr/bin/strace", X_OK) != 0)
    GTEST_SKIP() << "strace is not installed (tools/ensure-deps installs it)";
  const std::string keys = std::string(KeyBytes::Up) + " ";
  const std::string saved = SavedAlone(keys);
  std::string old = ColorFile();
  while (old.size() < 5700) old += "; a comment line Pavix skips, longer than the new text\r\n";
  for (const KillPoint& point : kKillPoints) {
    SCOPED_TRACE(point.what);
    const std::string dir = MakeTempDir();
    WriteFileBytes(dir + "/PAVIX.COL", old);
    if (point.linked) {
      ASSERT_EQ(::link((dir + "/PAVIX.COL").c_str(), (dir + "/SECOND.COL").c_str()), 0);
    }
    {
      PtySession s;
      PtyOptions options;
      options.workDir = dir;
      options.argv = {"/usr/bin/strace", "-qq", "-o", "/dev/null", "-e", point.inject,
                      HueforgeProgram()};
      ASSERT_TRUE(s.Start(options));
      ASSERT_TRUE(Shows(s, "Pavix/color")) << s.Picture();
      s.Send("e");
      s.Send(keys);
      ASSERT_TRUE(Shows(s, "Insert")) << s.Picture();
      s.Send(KeyBytes::Esc);
      ASSERT_TRUE(Shows(s, "Pavix/color")) << s.Picture();
      s.Send("q");
      ASSERT_TRUE(Shows(s, "Save changes")) << s.Picture();
      s.Send("y");
      ASSERT_TRUE(Shows(s, "Enter filename")) << s.Picture();
      s.Send(KeyBytes::Enter);
      s.WaitExit();
    }
    const std::string text = ReadFileBytes(dir + "/PAVIX.COL");
    switch (point.text) {
      case Left::Old:
        EXPECT_EQ(text, old);
        break;
      case Left::New:
        EXPECT_EQ(text, saved);
        break;
      case Left::NewAndBlankLines:
        EXPECT_TRUE(ReadsAs(text, saved) && text.size() >= old.size()) << text;
        break;
    }
    const std::vector<std::string> left = FilesBelow(dir);
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [&](const std::string& name) {
                              return name.starts_with(".PAVIX.COL.hueforge-") &&
                                     name.ends_with(point.beside);
                            }),
              1)
        << ::testing::PrintToString(left);
    EXPECT_EQ(CheckOf(dir), "");
    const std::string next = SavedAlone(keys, ReadsAs(text, saved) ? saved : old);
    {
      PtySession s;
      ASSERT_TRUE(AtNameEntryAfterEdit(s, dir, keys)) << s.Output();
      s.Send(KeyBytes::Enter);
      EXPECT_EQ(s.WaitExit().code, 0);
    }
    EXPECT_EQ(ReadFileBytes(dir + "/PAVIX.COL"), next);
    std::vector<std::string> expected = {"PAVIX.COL"};
    if (point.linked) {
      expected.push_back("SECOND.COL");
      EXPECT_EQ(ReadFileBytes(dir + "/SECOND.COL"), next);
    }
    EXPECT_EQ(FilesBelow(dir), expected);
    RemoveTree(dir);
  }
}

}  // namespace
