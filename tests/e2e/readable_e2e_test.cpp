// Readable by design in the built program: C on a colour screen, G's built-in schemes, --scheme,
// --schemes, --fix, and the png picture and the sheet of --render.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace {

const std::vector<std::string> kSchemeNames = {"built-in", "high-contrast", "amber",
                                               "green",    "calm",          "colour-safe"};

// The characters of cells first to first + length - 1 of a row, "?" for any beyond ASCII.
std::string CellsText(const PtySession& s, int first, int row, int length) {
  std::string text;
  for (int column = first; column < first + length; ++column) {
    const char32_t ch = s.Cell(column, row).ch;
    text += ch < 0x80 ? static_cast<char>(ch) : '?';
  }
  return text;
}

std::string NoteOf(const PtySession& s) { return CellsText(s, 48, 25, 15); }
std::string CodeOf(const PtySession& s) { return CellsText(s, 65, 25, 15); }

void Keys(PtySession& s, std::string_view keys) {
  s.Send(keys);
  ASSERT_TRUE(s.WaitIdle()) << s.Picture();
}

void QuitAndSave(PtySession& s) {
  Keys(s, "q");
  Keys(s, "y");
  s.Send(KeyBytes::Enter);
  EXPECT_EQ(s.WaitExit().code, 0);
}

class ReadableE2E : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }
  bool Start(PtySession& s, std::vector<std::string> args = {}) {
    PtyOptions options;
    options.workDir = dir_;
    options.argv = {HueforgeProgram()};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    return s.Start(options) && s.WaitIdle() && s.Running();
  }
  std::string Printed(const std::string& scheme) const {
    return RunOffTerminal({"--print", "--scheme", scheme}, dir_).out;
  }
  std::string dir_;
};

// Light grey on blue reads at 5.7:1, so C leaves it; through protan it is 4.1:1, and C there
// makes it white on blue. Undo and redo take it back and forth; the save keeps the fix.
TEST_F(ReadableE2E, JourneyTheColourVisionViewsAndTheContrastNoteWhileEditingWithC) {
  WriteFileBytes(dir_ + "/PAVIX.COL", "color_msgtext 23\r\n");
  PtySession s;
  ASSERT_TRUE(Start(s)) << s.Output();
  Keys(s, "m");
  EXPECT_EQ(NoteOf(s), "contrast  5.7:1");
  Keys(s, "c");
  EXPECT_EQ(NoteOf(s), "readable as is ");
  EXPECT_EQ(CodeOf(s), "color-code:  23");
  Keys(s, "v");
  EXPECT_EQ(NoteOf(s), "view: protan ~ ");  // the terminal shows the nearest of its colours
  Keys(s, "c");
  EXPECT_EQ(CodeOf(s), "color-code:  31");
  Keys(s, "u");
  EXPECT_EQ(CodeOf(s), "color-code:  23");
  Keys(s, "r");
  EXPECT_EQ(CodeOf(s), "color-code:  31");
  Keys(s, "vvvv");  // normal again: the fix reads 13.2:1 there too
  EXPECT_EQ(NoteOf(s), "contrast 13.2:1");
  ExpectCells(s, {{1, 8, s.Cell(1, 8).ch, 15, 1}});  // the body, white on blue
  ExpectMenuBack(s);
  QuitAndSave(s);
  EXPECT_NE(ReadFileBytes(dir_ + "/PAVIX.COL").find("\r\ncolor_msgtext       31\r\n"),
            std::string::npos);
}

// The find dialog's frame is blue on black, 1.5:1; a frame needs 3.0:1, and light blue gives
// 4.1:1 with the least change.
TEST_F(ReadableE2E, CMakesTheFindFrameLightBlue) {
  PtySession s;
  ASSERT_TRUE(Start(s)) << s.Output();
  Keys(s, "f");
  EXPECT_EQ(CodeOf(s), "color-code:   1");
  Keys(s, "c");
  EXPECT_EQ(CodeOf(s), "color-code:   9");
  EXPECT_EQ(NoteOf(s), "contrast  4.1:1");
  ExpectMenuBack(s);
  QuitWithoutSaving(s);
}

// G lists the schemes beside the message screen in the colours of the one the bar is on; Enter
// takes it, and the save writes exactly what --print --scheme writes.
TEST_F(ReadableE2E, GTakesABuiltInSchemeAsALoadWould) {
  PtySession s;
  ASSERT_TRUE(Start(s)) << s.Output();
  Keys(s, "g");
  for (std::size_t i = 0; i < kSchemeNames.size(); ++i)
    EXPECT_EQ(CellsText(s, 3, 3 + static_cast<int>(i), static_cast<int>(kSchemeNames[i].size())),
              kSchemeNames[i])
        << s.Picture();
  EXPECT_EQ(CellsText(s, 21, 1, 4), "Date");  // the message screen, right of the list
  ExpectCells(s, {{3, 3, U'b', 15, 1}, {21, 1, U'D', 15, 0}});  // the labels in white
  Keys(s, std::string(KeyBytes::Down) + std::string(KeyBytes::Down));
  ExpectCells(s, {{3, 5, U'a', 15, 1}, {21, 1, U'D', 14, 0}});  // amber's labels: yellow
  Keys(s, KeyBytes::Enter);
  Keys(s, "m");
  EXPECT_EQ(CodeOf(s), "color-code:  14");
  ExpectMenuBack(s);
  QuitAndSave(s);
  EXPECT_EQ(ReadFileBytes(dir_ + "/PAVIX.COL"), Printed("amber"));
}

TEST_F(ReadableE2E, EscInGKeepsTheColours) {
  WriteFileBytes(dir_ + "/PAVIX.COL", "color_msgtext 5\r\n");
  PtySession s;
  ASSERT_TRUE(Start(s)) << s.Output();
  Keys(s, "g");
  Keys(s, KeyBytes::Down);
  Keys(s, KeyBytes::Esc);
  Keys(s, "m");
  EXPECT_EQ(CodeOf(s), "color-code:   5");
  ExpectMenuBack(s);
  QuitWithoutSaving(s);
}

// --scheme starts from the scheme; the file named is the one the save writes.
TEST_F(ReadableE2E, SchemeOnTheCommandLineStartsFromItAndSavesToTheFile) {
  WriteFileBytes(dir_ + "/PAVIX.COL", "color_msgtext 5\r\n");
  PtySession s;
  ASSERT_TRUE(Start(s, {"--scheme", "green", "mine.col"})) << s.Output();
  Keys(s, "m");
  EXPECT_EQ(CodeOf(s), "color-code:   2");
  ExpectMenuBack(s);
  QuitAndSave(s);
  EXPECT_EQ(ReadFileBytes(dir_ + "/mine.col"), Printed("green"));
  EXPECT_EQ(ReadFileBytes(dir_ + "/PAVIX.COL"), "color_msgtext 5\r\n");
}

TEST_F(ReadableE2E, SchemesListsEveryNameAndEachPassesContrast) {
  const OffTerminalRun list = RunOffTerminal({"--schemes"}, dir_);
  EXPECT_EQ(list.status, 0);
  std::string names;
  for (std::size_t start = 0; start < list.out.size();) {
    const std::size_t end = list.out.find('\n', start);
    names += list.out.substr(start, list.out.find(' ', start) - start) + ",";
    start = end + 1;
  }
  EXPECT_EQ(names, "built-in,high-contrast,amber,green,calm,colour-safe,");
  for (const std::string& name : kSchemeNames) {
    SCOPED_TRACE(name);
    const OffTerminalRun contrast = RunOffTerminal({"--contrast", "--scheme", name}, dir_);
    EXPECT_EQ(contrast.status, 0) << contrast.out;
    const std::string printed = Printed(name);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 36);
  }
  for (const char* view : {"protan", "deutan", "tritan", "achroma"})
    EXPECT_EQ(
        RunOffTerminal({"--contrast", "--scheme", "colour-safe", "--view", view}, dir_).status, 0)
        << view;
  const OffTerminalRun unknown = RunOffTerminal({"--print", "--scheme", "sepia"}, dir_);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
}

// --fix on the built-in colours: the six fields below their targets, each on a line of its own;
// the scheme it writes has none below 3.0:1.
TEST_F(ReadableE2E, FixOfTheBuiltInColoursListsEachChange) {
  const OffTerminalRun fix = RunOffTerminal({"--fix"}, dir_);
  EXPECT_EQ(fix.status, 0);
  EXPECT_EQ(fix.err,
            "color_editcurquote: brown on black \u2192 light red on black, 4.0:1 \u2192 6.6:1\n"
            "color_edithcr: dark grey on black \u2192 light grey on black, 2.8:1 \u2192 9.0:1\n"
            "color_asframe: red on black \u2192 brown on black, 2.7:1 \u2192 4.0:1\n"
            "color_ashighaccent: yellow on light grey \u2192 black on light grey, 2.1:1 \u2192 "
            "9.0:1\n"
            "color_findpassive: blue on black \u2192 light blue on black, 1.5:1 \u2192 4.1:1\n"
            "color_popframe: light blue on light grey \u2192 blue on light grey, 2.1:1 \u2192 "
            "5.7:1\n");
  WriteFileBytes(dir_ + "/fixed.col", fix.out);
  EXPECT_EQ(RunOffTerminal({"--print", "fixed.col"}, dir_).out, fix.out);  // the save's form
  EXPECT_EQ(RunOffTerminal({"--contrast", "fixed.col"}, dir_).status, 0);
  const OffTerminalRun again = RunOffTerminal({"--fix", "fixed.col"}, dir_);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(again.out, fix.out);
  const OffTerminalRun missing = RunOffTerminal({"--fix", "missing.col"}, dir_);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
}

// The width and height of a PNG from its header.
std::pair<int, int> PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    return static_cast<int>(
        static_cast<std::uint8_t>(png[at]) << 24 | static_cast<std::uint8_t>(png[at + 1]) << 16 |
        static_cast<std::uint8_t>(png[at + 2]) << 8 | static_cast<std::uint8_t>(png[at + 3]));
  };
  return {word(16), word(20)};
}

TEST_F(ReadableE2E, ThePngPictureAndTheSheet) {
  const OffTerminalRun one = RunOffTerminal({"--render", "message", "--format", "png"}, dir_);
  if (one.status == 2 && one.err.find("not built in") != std::string::npos) GTEST_SKIP() << one.err;
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(PngSize(one.out), std::make_pair(640, 400));
  const OffTerminalRun sheet = RunOffTerminal({"--render", "all", "--format", "png"}, dir_);
  EXPECT_EQ(PngSize(sheet.out), std::make_pair(640, 2400));
  const OffTerminalRun tall =
      RunOffTerminal({"--render", "all", "--rows", "50", "--format", "png"}, dir_);
  EXPECT_EQ(PngSize(tall.out), std::make_pair(640, 4800));
  const OffTerminalRun svg = RunOffTerminal({"--render", "all", "--format", "svg"}, dir_);
  EXPECT_NE(svg.out.find(" height=\"2400\""), std::string::npos);
  const OffTerminalRun ansi = RunOffTerminal({"--render", "all"}, dir_);
  EXPECT_EQ(std::count(ansi.out.begin(), ansi.out.end(), '\n'), 6 * 25);
}

}  // namespace
