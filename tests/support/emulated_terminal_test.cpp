// The emulated terminal read back without a program: what comes in as bytes comes out as cells.
#include "support/emulated_terminal.h"

#include <gtest/gtest.h>

namespace {

// PC colours and terminal indices have the red and blue bits exchanged, so 1 and 4 swap, as do 3
// and 6, while 0, 2, 5 and 7 stay. The bright half repeats this plus 8.
TEST(EmulatedTerminal, PcColorsMapToTerminalIndices) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToPalette(pc), expected[pc]) << "PC colour " << pc;
}

struct FedCell {
  const char* name;
  const char* bytes;
  TermCell cell;
};

// Fields left out keep the TermCell defaults, so the comparison also proves that nothing else was
// switched on.
const FedCell kFedCells[] = {
    {"reverse", "\x1b[7mR", {.ch = U'R', .reverse = true}},
    {"direct colours",
     "\x1b[38;2;170;85;0;48;2;0;0;170mD",
     {.ch = U'D', .fg = -2, .bg = -2, .fgRgb = 0xAA5500, .bgRgb = 0x0000AA}},
    {"four-byte character", "\xF0\x9F\x82\xA1", {.ch = U'\U0001F0A1'}},
};

TEST(EmulatedTerminal, CellsReadBackAsFed) {
  for (const FedCell& c : kFedCells) {
    SCOPED_TRACE(c.name);
    // A new terminal for each case, so that no attribute carries over.
    EmulatedTerminal term(25, 80);
    EmulatorFeed(term, c.bytes);
    EXPECT_EQ(EmulatorCell(term, 1, 1), c.cell) << DescribeCell(EmulatorCell(term, 1, 1));
  }
}

TEST(EmulatedTerminal, RowTextIsUtf8AndDecodesBack) {
  // Four columns for four characters of one, three, four and two bytes: the row ends without
  // padding blanks.
  EmulatedTerminal term(2, 4);
  EmulatorFeed(term, "a\xE2\x96\x92\xF0\x9F\x82\xA1\xC3\xA9");
  const std::string row = EmulatorRowText(term, 1);
  EXPECT_EQ(row, "a\xE2\x96\x92\xF0\x9F\x82\xA1\xC3\xA9");
  EXPECT_EQ(DecodeUtf8(row), U"a\u2592\U0001F0A1\u00E9");
}

TEST(EmulatedTerminal, QueriesAreAnsweredAndTakenOnce) {
  EmulatedTerminal term(25, 80);
  EmulatorFeed(term, "\x1b[5;7H\x1b[6n");
  // The report names the row first, then the column.
  EXPECT_EQ(TakeAnswers(term), "\x1b[5;7R");
  EXPECT_EQ(TakeAnswers(term), "");
  EXPECT_EQ(EmulatorCursor(term).column, 7);
  EXPECT_EQ(EmulatorCursor(term).row, 5);
}

}  // namespace
