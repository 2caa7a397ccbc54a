// --contrast: every slot, as a field of the colour screens, by the contrast of its colours.
#include "app/contrast_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/color_table.h"
#include "program_state.h"

namespace {

// The text is cut at newlines, and a newline at the very end adds no empty element, so the last
// element is the report's closing summary line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The columns of a field's line: the blanks that align them are two or more.
std::vector<std::string> Columns(const std::string& line) {
  // Single blanks stay inside a column, so "Find Passive Window Color" comes out as one entry.
  // Blanks before the first column are skipped, which lets a right-aligned ratio such as " 9.0:1"
  // compare equal to "9.0:1".
  std::vector<std::string> columns;
  std::size_t at = line.find_first_not_of(' ');
  while (at != std::string::npos) {
    std::size_t end = line.find("  ", at);
    // With no further gap, end is npos: substr then takes the rest of the line and at becomes
    // npos, which ends the loop.
    columns.push_back(line.substr(at, end == std::string::npos ? end : end - at));
    at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
  }
  return columns;
}

using Row = std::vector<std::string>;

struct ReportRun {
  std::vector<std::string> lines;
  int status;
};

// The report is built from the current slot values in the shared program state, so a test sets its
// colours through ValueOf before calling this.
ReportRun Report() {
  std::string out;
  const int status = ContrastReport(out);
  return {Lines(out), status};
}

class ContrastCommandTest : public ::testing::Test {
 protected:
  // The tests overwrite slots that outlive them, so each one starts again from a reset state with
  // the default colours.
  void SetUp() override {
    ResetProgramState();
    ApplyAllDefaults();
  }
};

TEST_F(ContrastCommandTest, DefaultsLowestFirstTiesInScreenAndFieldOrder) {
  const ReportRun run = Report();
  EXPECT_EQ(run.status, kContrastLowStatus);
  ASSERT_EQ(run.lines.size(), 36u);
  const std::vector<Row> lowest{
      {"1.5:1", "find", "Find Passive Window Color", "color_findpassive", "blue on black"},
      {"2.1:1", "area", "Area Selection High Accent Color", "color_ashighaccent",
       "yellow on light grey"},
      {"2.1:1", "boxes", "Boxframe Colors", "color_popframe", "light blue on light grey"},
      {"2.7:1", "area", "Area Selection Frame Color", "color_asframe", "red on black"},
      {"2.8:1", "editor", "Hard Return Colors", "color_edithcr", "dark grey on black"},
  };
  for (std::size_t i = 0; i < lowest.size(); ++i) EXPECT_EQ(Columns(run.lines[i]), lowest[i]);
  // The seven fields at 9.0:1 in the order of the menu's screens and of their fields.
  std::vector<std::string> nines;
  for (const std::string& line : run.lines)
    if (Columns(line)[0] == "9.0:1") nines.push_back(Columns(line)[1] + " " + Columns(line)[3]);
  EXPECT_EQ(nines, (std::vector<std::string>{"message color_msgtext", "message color_msgheader",
                                             "editor color_editblock", "area color_astext",
                                             "area color_asbar", "find color_findtext",
                                             "boxes color_poptext"}));
  EXPECT_EQ(Columns(run.lines[34]),
            (Row{"21.0:1", "message", "Data", "color_msgdata", "white on black"}));
  // The one slot no mock-up edits comes in from the keys screen.
  EXPECT_EQ(Columns(run.lines[24]),
            (Row{"12.4:1", "keys", "color_msgbaraccent", "color_msgbaraccent", "yellow on blue"}));
  EXPECT_EQ(run.lines.back(), "35 fields: 7 below 4.5:1, 5 below 3.0:1");
}

TEST_F(ContrastCommandTest, ColumnsLineUp) {
  const ReportRun run = Report();
  const std::size_t keyAt = run.lines.front().rfind("color_");
  for (std::size_t i = 0; i + 1 < run.lines.size(); ++i) {
    EXPECT_EQ(run.lines[i].rfind("color_"), keyAt) << run.lines[i];
    EXPECT_EQ(run.lines[i].find(":1"), 4u) << run.lines[i];
    EXPECT_FALSE(run.lines[i].ends_with(" ")) << run.lines[i];
  }
}

TEST_F(ContrastCommandTest, AnInvisibleFieldComesFirst) {
  ValueOf(color_msgquote) = 0x77;
  const ReportRun run = Report();
  EXPECT_EQ(run.status, kContrastLowStatus);
  EXPECT_EQ(Columns(run.lines.front()), (Row{"1.0:1", "message", "Quoted Text Colors",
                                             "color_msgquote", "light grey on light grey"}));
  EXPECT_EQ(run.lines.back(), "35 fields: 8 below 4.5:1, 6 below 3.0:1");
}

// Blinking changes no ratio, and a file's value beyond a byte is seen as the screen draws it.
TEST_F(ContrastCommandTest, AllReadableGivesStatusZero) {
  for (int s = 0; s < kSlotCount; ++s) ValueOf(static_cast<Slot>(s)) = 0x0F;
  ValueOf(color_msgtext) = 0x9F;    // white on blue, blinking
  ValueOf(color_msgquote) = 0x170;  // black on light grey
  const ReportRun run = Report();
  EXPECT_EQ(run.status, kContrastReadableStatus);
  EXPECT_EQ(Columns(run.lines[0]), (Row{"9.0:1", "message", "Quoted Text Colors", "color_msgquote",
                                        "black on light grey"}));
  EXPECT_EQ(Columns(run.lines[1]),
            (Row{"13.2:1", "message", "Text Colors", "color_msgtext", "white on blue"}));
  EXPECT_EQ(Columns(run.lines[2])[2], "Kludges Colors");
  EXPECT_EQ(run.lines.back(), "35 fields: 0 below 4.5:1, 0 below 3.0:1");
}

TEST_F(ContrastCommandTest, OneFieldBelowLargeTextIsEnough) {
  for (int s = 0; s < kSlotCount; ++s) ValueOf(static_cast<Slot>(s)) = 0x0F;
  ValueOf(color_findtext) = 0x06;  // brown on black, 4.0: below text only
  EXPECT_EQ(Report().status, kContrastReadableStatus);
  EXPECT_EQ(Report().lines.back(), "35 fields: 1 below 4.5:1, 0 below 3.0:1");
  ValueOf(color_findtext) = 0x08;  // dark grey on black, 2.8
  EXPECT_EQ(Report().status, kContrastLowStatus);
  EXPECT_EQ(Report().lines.back(), "35 fields: 1 below 4.5:1, 1 below 3.0:1");
}

}  // namespace
