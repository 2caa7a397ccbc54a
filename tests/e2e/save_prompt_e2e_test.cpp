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

const ScreenPicture kQuestion = {
    31,
    11,
    {"┌──────────────────────┐", "│  Save changes (Y/N)  │", "└──────────────────────┘"},
    {std::string(24, 'f'), std::string(3, 'f') + std::string(18, 't') + std::string(3, 'f'),
     std::string(24, 'f')},
};

const std::string kBlankRow = "│" + std::string(57, ' ') + "│";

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
  const std::string before = s.RowText(15) + s.RowText(17);
  s.Send(std::string("x1 ") + std::string(KeyBytes::Enter) + std::string(KeyBytes::Up) + "q");
  ASSERT_TRUE(s.WaitIdle());
  s.Send(KeyBytes::F1);
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Running());
  EXPECT_EQ(PictureDiff(s, kQuestion, kPromptLegend), "") << s.Picture();
  EXPECT_EQ(s.RowText(15) + s.RowText(17), before) << "no name box yet";
}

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

TEST(SavePromptE2E, DefaultFileIs876Bytes) {
  const std::string file = ColorFile();
  EXPECT_EQ(file.size(), 876u);
  EXPECT_EQ(file.substr(42, 25), "color_asbar         112\r\n");
  EXPECT_EQ(file.substr(file.size() - 24), "color_findaccent    14\r\n");
}

TEST(SavePromptE2E, WithBackspaceAsEraseCharacterTheOtherByteIsNotTaken) {
  PtySession s;
  PtyOptions options;
  options.eraseChar = 0x08;
  ASSERT_TRUE(s.Start(options) && s.WaitIdle());
  ASSERT_TRUE(AtNameEntry(s));
  s.Send("\x08\x08\x7f\r");  // two erased, then Ctrl+Backspace, which types nothing
  s.WaitExit();
  EXPECT_EQ(FilesBelow(s.WorkDir()), std::vector<std::string>{"PAVIX.C"});
}

// A box over the entry: three lines of text, the last a question.
ScreenPicture QuestionBox(const std::vector<std::string>& lines) {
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
  WriteFileBytes(dir + "/sub/keep", "x");
  {
    PtySession s;
    ASSERT_TRUE(StartAtFailureQuestion(s, dir)) << s.Output();
    EXPECT_EQ(PictureDiff(s, kFailureBox, kPromptLegend), "") << s.Picture();
    s.Send("xn");
    const ExitStatus end = s.WaitExit();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 5);
    const std::vector<std::string> lines = s.Lines();
    const std::vector<std::string> report = ReportLines(5, "File access denied");
    ASSERT_GE(lines.size(), report.size() - 1) << s.Picture();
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
    EXPECT_EQ(s.Cell(1, 3).fg, PcToPalette(14));
  }
}

TEST(SavePromptE2E, EscAtTheQuestionGivesTheMenuBackAndQAsksAgain) {
  PtySession s;
  ASSERT_TRUE(StartAtMenu(s)) << s.Output();
  const std::string menu = s.Picture();
  ASSERT_TRUE(AtQuestion(s));
  ExpectMenuBack(s);  // Esc at the question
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
  EXPECT_EQ(ReadFileBytes(dir + "/PAVIX.COL"),
            ColorFile({{"color_msgtext", 5}, {"color_msgquote", 10}, {"color_editcurnormal", 16}}));
  RemoveTree(dir);
}

TEST(SavePromptE2E, BlinkBitsReachTheQuestionButNotTheConsoleColors) {
  // The question is written with the slot's value; the entry text and the field go through
  // the console colours, which drop the blink bit.
  const std::string dir = MakeTempDir();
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

bool AtNameEntryAfterEdit(PtySession& s, const std::string& dir, const std::string& keys) {
  if (!StartAtMenu(s, 80, 25, dir)) return false;
  s.Send("e");
  s.Send(keys);
  if (!s.WaitIdle()) return false;
  ExpectMenuBack(s);
  return AtNameEntry(s);
}

std::string SavedAlone(const std::string& keys) {
  const std::string dir = MakeTempDir();
  WriteFileBytes(dir + "/PAVIX.COL", ColorFile());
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

bool Saved(PtySession& s) {
  const std::vector<std::string> lines = s.Lines();
  return !s.Running() && lines.size() >= 3 && lines[2].starts_with("Color scheme saved to");
}

const ScreenPicture kChangedBox =
    QuestionBox({"PAVIX.COL", "changed since it was read.", "Overwrite (Y/N)"});

// Enter in both as close together as two writes allow: one run saves, the other finds that
// file and asks before writing over it; the first run's edit is never lost unseen.
TEST(SavePromptE2E, TwoRunsSavingOneFileAtOnceNeverBothSaveWithoutTheQuestion) {
  RunEdit edits[2] = {{std::string(KeyBytes::Up) + " ", ""},
                      {std::string(KeyBytes::Up) + std::string(KeyBytes::Up) + " ", ""}};
  for (RunEdit& edit : edits) edit.saved = SavedAlone(edit.keys);
  ASSERT_NE(edits[0].saved, edits[1].saved);
  ASSERT_NE(edits[0].saved, ColorFile());
  for (int attempt = 0; attempt < 10; ++attempt) {
    SCOPED_TRACE(attempt);
    const std::string dir = MakeTempDir();
    WriteFileBytes(dir + "/PAVIX.COL", ColorFile());
    {
      PtySession runs[2];
      for (int r = 0; r < 2; ++r)
        ASSERT_TRUE(AtNameEntryAfterEdit(runs[r], dir, edits[r].keys)) << runs[r].Output();
      runs[0].Send(KeyBytes::Enter);
      runs[1].Send(KeyBytes::Enter);
      for (PtySession& run : runs) ASSERT_TRUE(run.WaitIdle());
      const int saver = Saved(runs[0]) ? 0 : 1;
      PtySession& asker = runs[1 - saver];
      ASSERT_TRUE(Saved(runs[saver])) << runs[0].Picture() << runs[1].Picture();
      ASSERT_TRUE(asker.Running()) << "both saved without the question";
      EXPECT_EQ(PictureDiff(asker, kChangedBox, kPromptLegend), "") << asker.Picture();
      EXPECT_EQ(ReadFileBytes(dir + "/PAVIX.COL"), edits[saver].saved);
      asker.Send("y");  // the other edit written over, seen
      EXPECT_EQ(asker.WaitExit().code, 0);
      EXPECT_EQ(ReadFileBytes(dir + "/PAVIX.COL"), edits[1 - saver].saved);
    }
    EXPECT_EQ(FilesBelow(dir), std::vector<std::string>{"PAVIX.COL"});
    RemoveTree(dir);
  }
}

}  // namespace
