// Readability in the built program: the contrast on the status line, the colour vision views
// of V as a 24-bit and a 16-colour terminal shows them, and --contrast.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace {

constexpr int kWhite = 15, kBlue = 1, kYellow = 14;

std::string NoteOf(const PtySession& s) {
  std::string note;
  for (int column = 48; column <= 62; ++column) {
    const char32_t ch = s.Cell(column, 25).ch;
    note += ch < 0x80 ? static_cast<char>(ch) : '?';
  }
  return note;
}

// Every cell of columns first to last on the bottom row in one PC colour pair.
void ExpectNoteColors(const PtySession& s, int first, int last, int fg, int bg) {
  for (int column = first; column <= last; ++column) {
    SCOPED_TRACE(column);
    const char32_t ch = s.Cell(column, 25).ch;
    ExpectCells(s, {{column, 25, ch, fg, bg}});
  }
}

bool OpenMessageScreen(PtySession& s, std::vector<std::string> env = {},
                       const std::string& workDir = "") {
  PtyOptions options;
  options.env = std::move(env);
  options.workDir = workDir;
  if (!s.Start(options) || !s.WaitIdle() || !s.Running()) return false;
  s.Send("m");
  return s.WaitIdle();
}

TEST(ContrastE2E, StatusLineShowsTheContrastAndWarnsBelowTheLevelForText) {
  PtySession s;
  ASSERT_TRUE(OpenMessageScreen(s)) << s.Output();
  EXPECT_EQ(NoteOf(s), "contrast  9.0:1");  // light grey on black
  ExpectNoteColors(s, 48, 62, kWhite, kBlue);
  s.Send(KeyBytes::Up);  // dark grey on black
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(NoteOf(s), "contrast  2.8:1");
  ExpectNoteColors(s, 48, 62, kYellow, kBlue);
  ExpectMenuBack(s);
  QuitWithoutSaving(s);
}

TEST(ContrastE2E, InvisibleInPlaceOfTheContrast) {
  const std::string dir = MakeTempDir();
  WriteFileBytes(dir + "/PAVIX.COL", "color_msgtext       119\r\n");  // light grey on light grey
  PtySession s;
  ASSERT_TRUE(OpenMessageScreen(s, {}, dir)) << s.Output();
  EXPECT_EQ(NoteOf(s), "  invisible    ");
  ExpectNoteColors(s, 50, 58, kYellow, kBlue);
  ExpectNoteColors(s, 48, 49, kWhite, kBlue);
  s.Send(KeyBytes::Up);
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(NoteOf(s), "contrast  3.2:1");  // dark grey on light grey
  ExpectMenuBack(s);
  QuitWithoutSaving(s);
  RemoveTree(dir);
}

// A value of 0, which the colour file cannot keep, is said where the contrast stood before it is
// saved; the file then holds the 0, and --check says what a reader makes of it.
struct ZeroCase {
  const char* name;
  const char* screen;     // the menu key
  std::string_view step;  // the key that, seven times, brings its first field to 0
  std::string label;
  std::string line;  // the saved file's line
  std::string check;
};

const ZeroCase kZeroCases[] = {
    {"message text down to black", "m", KeyBytes::Down, "Change Text Colors",
     "color_msgtext       0", "PAVIX.COL:16: color_msgtext: a value of 0 means not set; it gets 7"},
    {"area bar on the keys screen", "k", KeyBytes::Left, "Change color_asbar",
     "color_asbar         0", "PAVIX.COL:2: color_asbar: a value of 0 means not set; it gets 112"},
};

TEST(ContrastE2E, AZeroIsSaidBeforeItIsSaved) {
  for (const ZeroCase& c : kZeroCases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s)) << s.Output();
    std::string keys = c.screen;
    for (int i = 0; i < 7; ++i) keys += c.step;
    s.Send(keys);
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(s.RowText(25).substr(0, c.label.size()), c.label) << s.Picture();
    EXPECT_EQ(NoteOf(s), "0 read as unset");
    ExpectNoteColors(s, 48, 62, kYellow, kBlue);
    EXPECT_EQ(s.RowText(25).substr(76), "  0");
    ExpectMenuBack(s);
    s.Send("qy\r");
    ASSERT_EQ(s.WaitExit().code, 0);
    const std::string file = ReadFileBytes(s.WorkDir() + "/PAVIX.COL");
    EXPECT_NE(file.find("\r\n" + c.line + "\r\n"), std::string::npos) << file;

    PtySession check;
    PtyOptions options;
    options.workDir = s.WorkDir();
    options.argv = {HueforgeProgram(), "--check", "PAVIX.COL"};
    ASSERT_TRUE(check.Start(options));
    EXPECT_EQ(check.WaitExit().code, 1);
    EXPECT_EQ(check.Lines(), std::vector<std::string>{c.check});
  }
}

// The simulated colours, worked out beforehand from the matrices: the status line's blue, the
// quoted lines' yellow and the addressee's light red; grey stays grey.
struct ViewColors {
  const char* note;
  int blue;
  int yellow;
  int lightRed;
};

constexpr std::array<ViewColors, 5> kViews{{
    {"view: protan   ", 0x0038AE, 0xFFF53B, 0x847A53},
    {"view: deutan   ", 0x0026A8, 0xFFFA61, 0xAE9F50},
    {"view: tritan   ", 0x004562, 0xFFEFDD, 0xFF2657},
    {"view: achroma  ", 0x303030, 0xF7F7F7, 0x919191},
    {"contrast  9.0:1", 0x0000AA, 0xFFFF55, 0xFF5555},
}};

TEST(ContrastE2E, VCyclesThroughTheViewsInExactColors) {
  PtySession s;
  ASSERT_TRUE(OpenMessageScreen(s, {"COLORTERM=truecolor"})) << s.Output();
  for (const ViewColors& view : kViews) {
    SCOPED_TRACE(view.note);
    s.Send("v");
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(NoteOf(s), view.note);
    EXPECT_EQ(s.Cell(1, 25).bgRgb, view.blue);  // the status line
    EXPECT_EQ(s.Cell(1, 25).fgRgb, 0xFFFFFF);
    EXPECT_EQ(s.Cell(2, 10).fgRgb, view.yellow);   // "HtM>" of the first quoted line
    EXPECT_EQ(s.Cell(8, 3).fgRgb, view.lightRed);  // the addressee
    EXPECT_EQ(s.Cell(1, 8).fgRgb, 0xAAAAAA);       // the salutation
  }
  // Editing goes on in a view, the contrast stays that of the normal view, and the screen is
  // left in the normal view.
  s.Send("vv");
  s.Send(KeyBytes::Up);
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(NoteOf(s), "view: deutan   ");
  EXPECT_EQ(s.Cell(1, 8).fgRgb, 0x555555);  // the body now dark grey
  s.Send("vvv");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(NoteOf(s), "contrast  2.8:1");
  s.Send("v");
  s.Send(KeyBytes::Esc);
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.Cell(1, 1).fgRgb, 0x00AAAA);  // the menu's frame in its own cyan
  s.Send("m");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(NoteOf(s), "contrast  2.8:1");
  EXPECT_EQ(s.Cell(1, 25).bgRgb, 0x0000AA);
  s.Send(KeyBytes::Esc);
  ASSERT_TRUE(s.WaitIdle());
  QuitWithoutSaving(s);
}

// Without 24-bit colour each simulated colour is the nearest of the sixteen, and "~" says so:
// the deuteranope's light red is nearest brown, the status line's blue stays blue.
TEST(ContrastE2E, WithoutTrueColorTheNearestOfTheSixteen) {
  PtySession s;
  ASSERT_TRUE(OpenMessageScreen(s)) << s.Output();
  s.Send("vv");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(NoteOf(s), "view: deutan ~ ");
  ExpectCells(s, {{8, 3, U'H', 6, 0}, {1, 25, U'C', kWhite, kBlue}, {2, 10, U'H', kYellow, 0}});
  EXPECT_EQ(s.Output().find("38;2;"), std::string::npos);
  ExpectMenuBack(s);
  QuitWithoutSaving(s);
}

struct ContrastRun {
  ExitStatus end;
  std::vector<std::string> lines;
};

// The lines are wider than 80 columns where a label and the colours' names are long.
ContrastRun RunContrast(const std::string& dir, std::vector<std::string> args) {
  PtyOptions options;
  options.columns = 132;
  options.rows = 50;
  options.workDir = dir;
  options.argv = {HueforgeProgram(), "--contrast"};
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  PtySession s;
  if (!s.Start(options)) return {};
  ContrastRun run{s.WaitExit(), {}};
  run.lines = s.Lines();
  return run;
}

class ContrastCommandE2E : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }
  std::string dir_;
};

TEST_F(ContrastCommandE2E, TheDefaultsHaveFieldsBelowTheLevelForLargeText) {
  const ContrastRun run = RunContrast(dir_, {});
  EXPECT_EQ(run.end.code, 1);
  ASSERT_EQ(run.lines.size(), 36u);
  EXPECT_TRUE(run.lines.front().starts_with(" 1.5:1  find     Find Passive Window Color  "))
      << run.lines.front();
  EXPECT_TRUE(run.lines.front().ends_with("  color_findpassive    blue on black"))
      << run.lines.front();
  // The slot on no mock-up is there too, from the keys screen.
  EXPECT_TRUE(run.lines[24].starts_with("12.4:1  keys     color_msgbaraccent  ")) << run.lines[24];
  EXPECT_TRUE(run.lines[24].ends_with("  color_msgbaraccent   yellow on blue")) << run.lines[24];
  EXPECT_EQ(run.lines.back(), "35 fields: 7 below 4.5:1, 5 below 3.0:1");
}

TEST_F(ContrastCommandE2E, AnInvisibleFieldLeadsTheList) {
  WriteFileBytes(dir_ + "/grey.col", "color_msgtext       119\r\n");
  const ContrastRun run = RunContrast(dir_, {"grey.col"});
  EXPECT_EQ(run.end.code, 1);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_TRUE(run.lines.front().starts_with(" 1.0:1  message  Text Colors  ")) << run.lines.front();
  EXPECT_TRUE(run.lines.front().ends_with("  color_msgtext        light grey on light grey"))
      << run.lines.front();
}

// The five default fields below 3.0:1 made readable; two stay below 4.5:1.
TEST_F(ContrastCommandE2E, NoneBelowTheLevelForLargeTextEndsWithStatusZero) {
  WriteFileBytes(dir_ + "/fixed.col",
                 "color_findpassive   15\r\ncolor_ashighaccent  112\r\n"
                 "color_popframe      113\r\ncolor_asframe       12\r\n"
                 "color_edithcr       7\r\n");
  const ContrastRun run = RunContrast(dir_, {"fixed.col"});
  EXPECT_EQ(run.end.code, 0);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_TRUE(run.lines.front().starts_with(" 4.0:1  editor   Current Quote-line Colors  "))
      << run.lines.front();
  EXPECT_EQ(run.lines.back(), "35 fields: 2 below 4.5:1, 0 below 3.0:1");
}

TEST_F(ContrastCommandE2E, AFileThatCannotBeReadIsStatusTwo) {
  const ContrastRun run = RunContrast(dir_, {"missing.col"});
  EXPECT_EQ(run.end.code, 2);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(run.lines.front().starts_with("hueforge: cannot read 'missing.col'"))
      << run.lines.front();
}

}  // namespace
