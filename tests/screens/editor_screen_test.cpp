/*
 * Feeds scripted keys to EditorScreen and compares the in-memory screen with expected text,
 * colours and hard-return marks. The layout test paints a full ExpectedCanvas and compares it cell
 * by cell at three heights; the others read single rows or cells at 25 rows. OpenAndWait leaves
 * the screen at its wait for a key so that it can be inspected, while OpenAndLeave adds Esc so
 * that the visit ends. The position and line numbers are random, so the tests read them back from
 * the screen or check their range over many seeds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_canvas.h"
#include "screen_fixture.h"
#include "screens/sample_message.h"
#include "screens/screens.h"
#include "textscreen/text.h"

namespace {

// Every slot the editor draws in a colour of its own.
struct SlotColor {
  Slot slot;
  int value;
};
// No two values are equal, so a cell drawn from the wrong one of these slots shows up as a colour
// difference.
constexpr SlotColor kDistinct[] = {
    {color_msgbar, 0x70},        {color_msgtext, 0x07},      {color_msgquote, 0x0E},
    {color_editcurnormal, 0x1F}, {color_editcurquote, 0x16}, {color_editblock, 0x2A},
    {color_editcurblock, 0x71},  {color_edithcr, 0x08},
};
// The same values as in kDistinct, as plain numbers for the expected canvas; a change in one list
// must be made in the other.
constexpr int kBar = 0x70, kText = 0x07, kQuote = 0x0E, kCurNormal = 0x1F, kCurQuote = 0x16,
              kBlock = 0x2A, kCurBlock = 0x71, kMarkColor = 0x08;

void UseDistinctColors() {
  for (const SlotColor& c : kDistinct) ValueOf(c.slot) = static_cast<ColorValue>(c.value);
}

// In field order and parallel to kFieldSlots: the number of Space presses modulo 5 is the index
// into both.
constexpr const char* kLabels[] = {"Current Line Colors", "Current Quote-line Colors",
                                   "Block Colors", "Current Block Colors", "Hard Return Colors"};
constexpr Slot kFieldSlots[] = {color_editcurnormal, color_editcurquote, color_editblock,
                                color_editcurblock, color_edithcr};

struct Mark {
  int column;
  int row;
};
// The origin line carries a ten-character node address, so its mark stands at 74.
constexpr Mark kMarks[] = {{14, 2}, {1, 3},   {48, 4}, {79, 5},  {43, 6}, {1, 7},
                           {71, 8}, {16, 10}, {1, 11}, {15, 12}, {74, 13}};

struct Line {
  int row;
  std::string text;
  int attr;
};
// Rows 1 to 13 of the sample message without the marks. An empty text still matters: row 7 must be
// blank in the block colour, not in the plain text colour.
std::vector<Line> EditorLines() {
  return {
      {1, "Area: Pavix.028       To: Hendro ter Malve (What the heck is this?)", kBar},
      {2, std::string(SampleMessage::Salutation), kCurNormal},
      {3, "", kText},
      {4, std::string(SampleMessage::FirstQuote), kQuote},
      {5, std::string(SampleMessage::SecondQuote), kCurQuote},
      {6, std::string(SampleMessage::ThirdQuote), kBlock},
      {7, "", kBlock},
      {8, std::string(SampleMessage::Answer), kCurBlock},
      {9, "", kText},
      {10, std::string(SampleMessage::Signature), kText},
      {11, "", kText},
      {12, std::string(SampleMessage::Tearline), kText},
      {13, std::string(SampleMessage::Origin), kText},
  };
}

// The digits that start at the column, and the cell after them.
struct NumberAt {
  std::string digits;
  int value = -1;
};
// Both coordinates count from 1. The column is tested before the cell is read, so a number
// reaching the right edge stops at 80. Without a digit at the start, digits stays empty and value
// stays -1, as std::stoi would throw on an empty string.
NumberAt ReadNumber(int column, int row) {
  NumberAt n;
  while (column <= 80 && CellAt(column, row).ch >= '0' && CellAt(column, row).ch <= '9')
    n.digits += static_cast<char>(CellAt(column++, row).ch);
  if (!n.digits.empty()) n.value = std::stoi(n.digits);
  return n;
}

class EditorScreenTest : public ScreenTest {
 protected:
  // Opens the screen from the menu key E and stops where it waits for the key after these.
  static void OpenAndWait(const std::vector<KeyEvent>& keys) {
    Script.keys.assign(keys.begin(), keys.end());
    EditorScreen(Inputs);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(Script.ShowScreenAtEnd());
  }
  static void OpenAndLeave(const std::vector<KeyEvent>& keys) {
    Script.keys.assign(keys.begin(), keys.end());
    Script.keys.push_back(Keys::Esc);
    EXPECT_EQ(EditorScreen(Inputs), Keys::Esc);
  }
  static std::string BarRow() { return TextAt(Screen.rows - 1); }
  // Both words fill eight columns: "Insert" needs two trailing blanks to cover the end of
  // "TypeOver".
  static std::string InsertMode() { return TextAt(Screen.rows - 1, 61, 68); }
  static void ExpectEveryMark() {
    // The colour is read from the slot at the time of the check, so this also holds after a key
    // has changed the hard-return field itself.
    for (const Mark& m : kMarks)
      EXPECT_EQ(CellAt(m.column, m.row),
                (Cell{0x14, static_cast<std::uint8_t>(ValueOf(color_edithcr))}))
          << "mark at (" << m.column << ", " << m.row << ")";
  }
};

class EditorLayoutTest : public EditorScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditorLayoutTest, EveryCellAsTheDrawingTableSays) {
  const int rows = GetParam();
  ResetScreenRun(rows);
  UseDistinctColors();
  // With a pattern beneath, a cell the editor leaves undrawn does not pass for a blank one.
  DrawPatternScreen();
  OpenAndWait({});
  // The numbers differ from run to run, so they are copied from the screen into the canvas; their
  // range is checked in a test of its own.
  const NumberAt position = ReadNumber(6, rows - 1);
  const NumberAt line = ReadNumber(15, rows - 1);
  ASSERT_FALSE(position.digits.empty());
  ASSERT_FALSE(line.digits.empty());

  ExpectedCanvas canvas;
  // Each text is padded to column 80, and the marks go on last because Put replaces both the
  // character and the colour of a cell.
  for (const Line& l : EditorLines()) canvas.Text(1, l.row, PaddedFrom(1, l.text), l.attr);
  for (int row = 14; row <= rows - 2; ++row) canvas.Text(1, row, Blanks(80), kText);
  canvas.Text(1, rows - 1, PaddedFrom(1, "Pos:    Line:"), kBar);
  canvas.Text(6, rows - 1, position.digits, kBar);
  canvas.Text(15, rows - 1, line.digits, kBar);
  canvas.Text(61, rows - 1, "Insert  ", kBar);
  for (const Mark& m : kMarks) canvas.Put(m.column, m.row, 0x14, kMarkColor);
  PaintStatusLine(canvas, rows, "Current Line Colors", 20, kCurNormal);
  ExpectScreenIs(canvas, rows);
}

INSTANTIATE_TEST_SUITE_P(Heights, EditorLayoutTest, ::testing::Values(25, 43, 50));

TEST_F(EditorScreenTest, SampleNumbersStayInRangeAndFollowTheirLabels) {
  // The starting values lie at or beyond the ends of what two digits can show, so the first number
  // read replaces them.
  int lowestPosition = 99, highestPosition = -1, lowestLine = 99, highestLine = -1;
  for (std::uint32_t seed = 0; seed < 1000; ++seed) {
    ResetScreenRun(25);
    Inputs.random.seed(seed);
    OpenAndWait({});
    const NumberAt position = ReadNumber(6, 24);
    const NumberAt line = ReadNumber(15, 24);
    ASSERT_EQ(TextAt(24, 1, 5), "Pos: ");
    ASSERT_EQ(TextAt(24, 9, 14), "Line: ");
    ASSERT_TRUE(position.digits.size() == 1 || position.digits.size() == 2) << seed;
    ASSERT_TRUE(line.digits.size() == 1 || line.digits.size() == 2) << seed;
    // A lone 0 is a valid position, but a two-digit one must not start with 0. The line number
    // starts at 1, so there a leading 0 is refused at either length.
    ASSERT_TRUE(position.digits.size() == 1 || position.digits[0] != '0') << seed;
    ASSERT_TRUE(line.digits[0] != '0') << seed;
    lowestPosition = std::min(lowestPosition, position.value);
    highestPosition = std::max(highestPosition, position.value);
    lowestLine = std::min(lowestLine, line.value);
    highestLine = std::max(highestLine, line.value);
  }
  EXPECT_EQ(lowestPosition, 0);
  EXPECT_EQ(highestPosition, 78);
  EXPECT_EQ(lowestLine, 1);
  EXPECT_EQ(highestLine, 23);
}

TEST_F(EditorScreenTest, SampleNumbersAreChosenAgainAtEveryEntry) {
  // Seeded once, before the loop: seeding inside it would restart the sequence at each entry.
  Inputs.random.seed(7);
  std::vector<std::string> numbers;
  for (int entry = 0; entry < 6; ++entry) {
    OpenAndWait({});
    numbers.push_back(TextAt(24, 6, 16));
  }
  bool differ = false;
  // One entry that differs from the first is enough, since single repeats can happen by chance.
  for (const std::string& n : numbers) differ = differ || n != numbers.front();
  EXPECT_TRUE(differ) << "the same numbers at six entries";
}

// Each key in each field: every mark is back afterwards, the field's rows are in its colour.
struct KeyCase {
  int spaces;  // Space presses from field 1 before the key
  KeyEvent key;
  Slot slot;
  int value;              // the slot after the key (defaults before)
  std::vector<int> rows;  // the rows drawn in the slot, marks aside
};

class EditorKeyTest : public EditorScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeyTest, RedrawsTheFieldAndPutsEveryMarkBack) {
  const KeyCase& c = GetParam();
  std::vector<KeyEvent> keys(static_cast<std::size_t>(c.spaces), Keys::Space);
  keys.push_back(c.key);
  OpenAndWait(keys);
  EXPECT_EQ(ValueOf(c.slot), c.value);
  ExpectEveryMark();
  for (int row : c.rows)
    for (int column = 1; column <= 80; ++column)
      if (CellAt(column, row).ch != 0x14) {
        ASSERT_EQ(int{CellAt(column, row).attr}, c.value) << "(" << column << ", " << row << ")";
      }
  // Space as the tested key moves on one field, and the last wraps to the first: four presses and
  // a Space give 5 % 5 = 0, the label "Current Line Colors", while c.slot is still the field just
  // left.
  const int shown = (c.spaces + (c.key == Keys::Space ? 1 : 0)) % 5;
  EXPECT_EQ(TextAt(25, 8, 32), PadRight(kLabels[shown], 25));
  EXPECT_EQ(TextAt(25, 77, 79), PadLeft(IntToText(ValueOf(kFieldSlots[shown])), 3));
}

// Up and Down step the foreground and wrap within 16 colours: 31 goes to 16, 112 to 127. Left and
// Right step the background and wrap within 8: 8 goes to 120. The blink key adds 128, from 113 to
// 241. F2 and Insert leave the value alone.
INSTANTIATE_TEST_SUITE_P(Fields, EditorKeyTest,
                         ::testing::Values(KeyCase{0, Keys::Up, color_editcurnormal, 16, {2}},
                                           KeyCase{1, Keys::Right, color_editcurquote, 22, {5}},
                                           KeyCase{2, Keys::Down, color_editblock, 127, {6, 7}},
                                           KeyCase{3, Letter('b'), color_editcurblock, 241, {8}},
                                           KeyCase{4, Keys::Left, color_edithcr, 120, {}},
                                           KeyCase{0, Keys::F2, color_editcurnormal, 31, {2}},
                                           KeyCase{2, Keys::Insert, color_editblock, 112, {6, 7}},
                                           KeyCase{4, Keys::Space, color_edithcr, 8, {}}));

// The editing-mode text toggles on Insert in any field, changes no colour and outlives the visit.
struct InsertCase {
  std::vector<std::vector<KeyEvent>> visits;  // the keys of each visit; all but the last left
  std::string shown;
};

class InsertModeTest : public EditorScreenTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertModeTest, TogglesAndPersistsAcrossVisits) {
  const InsertCase& c = GetParam();
  const ColorTable before = ColorConfig;
  // All visits but the last end with Esc; the last stays open to be read. The list must hold at
  // least one visit, because back() needs an element.
  for (std::size_t v = 0; v + 1 < c.visits.size(); ++v) OpenAndLeave(c.visits[v]);
  OpenAndWait(c.visits.back());
  EXPECT_EQ(InsertMode(), c.shown);
  EXPECT_EQ(RunAttr(24, 61, 68), ValueOf(color_msgbar));
  EXPECT_EQ(ColorConfig.value, before.value);
  ExpectEveryMark();
}

// An odd number of Insert presses, counted over all visits together, shows "TypeOver", an even
// number "Insert".
INSTANTIATE_TEST_SUITE_P(
    Keys, InsertModeTest,
    ::testing::Values(InsertCase{{{}}, "Insert  "}, InsertCase{{{Keys::Insert}}, "TypeOver"},
                      InsertCase{{{Keys::Insert, Keys::Insert}}, "Insert  "},
                      InsertCase{
                          {{Keys::Space, Keys::Space, Keys::Space, Keys::Space, Keys::Insert}},
                          "TypeOver"},
                      InsertCase{{{Keys::Insert}, {}}, "TypeOver"},
                      InsertCase{{{Keys::Insert}, {Keys::Insert}}, "Insert  "},
                      InsertCase{{{Keys::Insert}, {}, {Keys::Space}}, "TypeOver"}));

// Each label, padded to its width, covers what the one before it left.
class EditorLabelTest : public EditorScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditorLabelTest, ShowsOnlyTheCurrentLabelAndValue) {
  const int spaces = GetParam();
  OpenAndWait(std::vector<KeyEvent>(static_cast<std::size_t>(spaces), Keys::Space));
  // The width of 25 is that of the longest label, "Current Quote-line Colors".
  EXPECT_EQ(TextAt(25, 8, 32), PadRight(kLabels[spaces % 5], 25));
  EXPECT_EQ(TextAt(25, 77, 79), PadLeft(IntToText(ValueOf(kFieldSlots[spaces % 5])), 3));
  EXPECT_EQ(CellAt(80, 25), (Cell{' ', 0x1F}));
}

// 5 wraps round to the first field, and 9 reaches the last one on the second round.
INSTANTIATE_TEST_SUITE_P(Cycle, EditorLabelTest, ::testing::Values(0, 1, 2, 3, 4, 5, 9));

TEST_F(EditorScreenTest, EscGivesTheScreenBeneathBack) {
  DrawPatternScreen();
  // A copy taken before the visit; the keys then change a colour and the insert mode, neither of
  // which may alter what Esc restores.
  const CellGrid beneath = Screen.cells;
  OpenAndLeave({Keys::Up, Keys::Insert});
  EXPECT_EQ(Screen.cells, beneath);
  EXPECT_FALSE(CursorVisible());
}

}  // namespace
