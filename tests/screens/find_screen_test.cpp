/*
 * Compares the find colour screen with a canvas painted here from the row count and the current
 * colours, then checks how keys change slots, labels and single rows. A typical test sets slot
 * values, scripts some keys, runs the screen until the script ends and reads the picture it was
 * then waiting with. The painters share one centre row, (rows - 1) / 2, and the frames must be
 * painted before the texts, which cover parts of them. Slots, pairs, script and grid are shared
 * state, so colours are set before the screen opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_canvas.h"
#include "screen_fixture.h"
#include "screens/screens.h"
#include "textscreen/text.h"

namespace {

// Passive and active differ from their defaults so that a frame in the wrong one shows.
void UseDistinctColors() {
  // A value holds the foreground in its low four bits and the background with the blink bit above
  // them: 0x19 is foreground 9 on background 1. No two values are equal, so a cell painted in a
  // wrong slot fails the comparison.
  const std::pair<Slot, int> colors[] = {
      {color_findpassive, 0x19}, {color_findactive, 0x0B}, {color_findtext, 0x07},
      {color_finddata, 0x03},    {color_findhigh, 0x71},   {color_findaccent, 0x0E},
  };
  for (const auto& [slot, value] : colors) {
    ValueOf(slot) = static_cast<ColorValue>(value);
    // The window colours are edited through their pair, so a value written directly has to be
    // carried into the pair before the screen opens.
    SyncPairFromValue(slot);
  }
}

struct FindField {
  std::string label;
  // At least as long as this label and the one before it in the cycle, so that the blanks after a
  // short label cover the old one: the text field needs 24 for the 24 characters of the active
  // window's label.
  int width;
  Slot slot;
};
const FindField kFindFields[] = {
    {"Find Passive Window Color", 27, color_findpassive},
    {"Find Active Window Color", 25, color_findactive},
    {"Find Text Color", 24, color_findtext},
    {"Find Data Color", 15, color_finddata},
    {"Find Accent Color", 17, color_findaccent},
    {"Find Highlighted Bar Color", 26, color_findhigh},
};

int Attr(Slot slot) { return ValueOf(slot) & 0xFF; }
std::string Rule(int n) { return Repeated(n, '\xC4'); }

// The frames and rules of the passive window, then the frame of the active one.
void PaintFrames(ExpectedCanvas& c, int rows) {
  // At 25 rows the centre h is 12, so the inner panel spans rows 5 to 19 and the active window
  // rows 7 to 17; at 50 rows h is 24 and they span 17 to 31 and 19 to 29.
  const int h = (rows - 1) / 2, passive = Attr(color_findpassive);
  c.Frame(1, 1, 80, rows - 3, kDoubleFrame, passive);
  c.Text(2, 3, Rule(78), passive);
  // Columns 32 to 48 are left out for the 17 characters of the title that PaintTexts writes
  // between the brackets.
  c.Text(2, rows - 6, Rule(29) + "[", passive);
  c.Text(49, rows - 6, "]" + Rule(30), passive);
  c.Text(1, rows - 2, Rule(80), passive);
  // Comes after the bracketed rule because at 25 rows both lie on row 19, where the panel's bottom
  // edge has to hide the brackets.
  c.Frame(22, h - 7, 58, h + 7, kDoubleTopFrame, passive);
  c.Text(23, h - 5, Rule(35), passive);
  c.Text(29, h + 1, Rule(25), passive);
  // Painted last so that its top edge covers columns 28 to 54 of the 35-column rule on the same
  // row.
  c.Frame(28, h - 5, 54, h + 5, kDoubleTopFrame, Attr(color_findactive));
}

// The title line, the blank fills, the labels, the search string, the options and the hint.
void PaintTexts(ExpectedCanvas& c, int rows) {
  const int h = (rows - 1) / 2, text = Attr(color_findtext);
  c.Text(32, rows - 6, " Search options: ", text);
  c.Text(2, 2, Blanks(27) + "\x07 Search configuration manager" + Blanks(21), text);
  c.Text(23, 2, "Pavix", Attr(color_findaccent));
  c.Text(2, 4, "             (----- ---)" + Blanks(54), text);
  // At 25 rows this loop and the next are empty, 5 to 4 and 20 to 18; at 50 rows they fill rows 5
  // to 16 and 32 to 43.
  for (int r = 5; r <= h - 8; ++r) c.Text(2, r, Blanks(78), text);
  for (int r = h + 8; r <= rows - 7; ++r) c.Text(2, r, Blanks(78), text);
  for (int r = h - 7; r <= h + 7; ++r) {
    c.Text(2, r, Blanks(20), text);
    c.Text(59, r, Blanks(21), text);
  }
  for (int r = h - 4; r <= h + 5; ++r) {
    c.Text(23, r, Blanks(5), text);
    c.Text(55, r, Blanks(3), text);
  }
  c.Text(23, h + 6, Blanks(35), text);
  c.Text(2, rows - 5, " Areas : ", text);
  c.Text(2, rows - 4, " Action: ", text);
  c.Text(18, rows - 5, "         Messages: ", text);
  c.Text(40, rows - 5, "             Direction: ", text);
  c.Text(71, rows - 4, Blanks(9), text);
  c.Text(72, rows - 5, Blanks(8), text);
  c.Text(23, h - 6, " String:" + Blanks(16) + "Options:" + Blanks(3), text);
  c.Text(23, h - 4, " Pavi", text);
  c.Text(55, h - 4, "\xC4  ", text);
  const std::pair<int, std::string> options[] = {
      {h - 3, "   Search from: field"},    {h - 2, "   Search to: field"},
      {h - 1, "   Search subject"},        {h, "   Search kludges"},
      {h + 2, "   Whole words only"},      {h + 3, "   Case sensitive search"},
      {h + 4, "   Should NOT be present"},
  };
  // Padded to 25 columns, 29 to 53, which is the inside of the active window; an option must not
  // be longer, or the number of blanks would be negative.
  for (const auto& [row, option] : options)
    c.Text(29, row, option + Blanks(25 - static_cast<int>(option.size())), text);
  c.Text(1, rows - 1, PaddedFrom(1, " Look in the body of the message"), text);
}

// The four setting values and the highlighted option.
void PaintValuesAndBar(ExpectedCanvas& c, int rows) {
  const int h = (rows - 1) / 2, data = Attr(color_finddata);
  c.Text(11, rows - 5, "Current", data);
  c.Text(11, rows - 4, "Read" + Blanks(56), data);
  c.Text(37, rows - 5, "New", data);
  c.Text(64, rows - 5, "Forward ", data);
  c.Text(29, h - 4, " \xFB Search body" + Blanks(11), Attr(color_findhigh));
}

ExpectedCanvas ExpectedFindScreen(int rows, int field) {
  ExpectedCanvas c;
  PaintFrames(c, rows);
  PaintTexts(c, rows);
  PaintValuesAndBar(c, rows);
  const FindField& f = kFindFields[field - 1];
  PaintStatusLine(c, rows, f.label, f.width, Attr(f.slot));
  return c;
}

class FindScreenTest : public ScreenTest {
 protected:
  // The callers' keys hold no Esc, so the run stops where the screen asks for one more key, and
  // later reads see that moment. A failed assertion leaves just this helper, not the calling test.
  static void OpenAndWait(const std::vector<KeyEvent>& keys) {
    Script.keys.assign(keys.begin(), keys.end());
    FindScreen(Inputs);
    ASSERT_TRUE(Script.ShowScreenAtEnd());
  }
  static std::vector<KeyEvent> Spaces(int n) {
    return std::vector<KeyEvent>(static_cast<std::size_t>(n), Keys::Space);
  }
};

class FindLayoutTest : public FindScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(FindLayoutTest, EveryCellAsTheDrawingTableSays) {
  const int rows = GetParam();
  ResetScreenRun(rows);
  UseDistinctColors();
  DrawPatternScreen();
  OpenAndWait({});
  ExpectScreenIs(ExpectedFindScreen(rows, 1), rows);
}

// A key in field 3 draws every text again, so the full drawing is back whatever came before.
TEST_P(FindLayoutTest, TextFieldKeyRestoresTheFullDrawing) {
  const int rows = GetParam();
  ResetScreenRun(rows);
  UseDistinctColors();
  // F2 draws a field's elements again without changing its colour. Fields 1 and 2 repaint their
  // frames first, and field 3 then has to bring back the texts those covered.
  OpenAndWait({Keys::F2, Keys::Space, Keys::F2, Keys::Space, Keys::F2});
  ExpectScreenIs(ExpectedFindScreen(rows, 3), rows);
}

INSTANTIATE_TEST_SUITE_P(Heights, FindLayoutTest, ::testing::Values(25, 43, 50));

TEST_F(FindScreenTest, FiftyRowsPlaceEveryPart) {
  ResetScreenRun(50);
  OpenAndWait({});
  // With h at 24 these corners are the outer frame at row 47, the panel at rows 17 and 31, and the
  // active window at rows 19 and 29. CellAt takes the column first, TextAt the row.
  EXPECT_EQ(CellAt(1, 47).ch, 0xC8);
  EXPECT_EQ(CellAt(22, 17).ch, 0xD5);
  EXPECT_EQ(CellAt(22, 31).ch, 0xD4);
  EXPECT_EQ(CellAt(28, 19).ch, 0xD5);
  EXPECT_EQ(CellAt(54, 29).ch, 0xBE);
  EXPECT_EQ(TextAt(5, 2, 79), Blanks(78));
  EXPECT_EQ(TextAt(16, 2, 79), Blanks(78));
  EXPECT_EQ(TextAt(32, 2, 79), Blanks(78));
  EXPECT_EQ(TextAt(43, 2, 79), Blanks(78));
  EXPECT_EQ(TextAt(44, 31, 49), "[ Search options: ]");
  EXPECT_EQ(TextAt(45, 2, 17), " Areas : Current");
  EXPECT_EQ(TextAt(46, 2, 14), " Action: Read");
  EXPECT_EQ(TextAt(48), Rule(80));
  EXPECT_EQ(TextAt(49, 1, 32), " Look in the body of the message");
}

// On 25 rows the inner panel's bottom edge shares row 19 with the bracketed rule.
struct Row19Case {
  std::vector<KeyEvent> keys;
  std::string shown;
};

class FindRow19Test : public FindScreenTest, public ::testing::WithParamInterface<Row19Case> {};

TEST_P(FindRow19Test, RowNineteenAtTwentyFiveRows) {
  OpenAndWait(GetParam().keys);
  EXPECT_EQ(TextAt(19, 2, 79), GetParam().shown);
}

const std::string kRow19Drawn = Blanks(20) + "\xD4" + Repeated(9, '\xCD') +
                                " Search options: " + Repeated(9, '\xCD') + "\xBE" + Blanks(21);
// What row 19 shows once a window colour has been redrawn: the panel edge covers the title, and
// the rule is back in columns 2 to 21 and 59 to 79, where the full drawing has blanks.
const std::string kRow19Frames = Rule(20) + "\xD4" + Repeated(35, '\xCD') + "\xBE" + Rule(21);

INSTANTIATE_TEST_SUITE_P(
    Keys, FindRow19Test,
    ::testing::Values(Row19Case{{}, kRow19Drawn}, Row19Case{{Keys::F2}, kRow19Frames},
                      Row19Case{{Keys::Up}, kRow19Frames},
                      Row19Case{{Keys::F2, Keys::Space, Keys::F2}, kRow19Frames},
                      Row19Case{{Keys::F2, Keys::Space, Keys::Space, Keys::F2}, kRow19Drawn},
                      Row19Case{{Keys::Space, Keys::Space, Keys::Space, Keys::Space, Keys::Space,
                                 Keys::Space, Keys::F2},
                                kRow19Frames}));

// The rule under "String:" shows only beside the active window, also after it is drawn anew.
class FindRuleTest : public FindScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(FindRuleTest, RulesAroundTheActiveWindow) {
  UseDistinctColors();
  std::vector<KeyEvent> keys = Spaces(GetParam());
  keys.push_back(Keys::F2);
  OpenAndWait(keys);
  // The centre row at 25 rows: row 7 holds the rule with the active window's top edge in it, row
  // 13 the rule between the options.
  const int h = 12;
  EXPECT_EQ(TextAt(h - 5, 23, 57), Rule(5) + "\xD5" + Repeated(25, '\xCD') + "\xB8" + Rule(3));
  EXPECT_EQ(RunAttr(h - 5, 23, 27), 0x19);
  EXPECT_EQ(RunAttr(h - 5, 28, 54), 0x0B);
  EXPECT_EQ(RunAttr(h - 5, 55, 57), 0x19);
  // The options' rule lies inside the active window yet takes the passive colour.
  EXPECT_EQ(TextAt(h + 1, 28, 54), "\xB3" + Rule(25) + "\xB3");
  EXPECT_EQ(RunAttr(h + 1, 29, 53), 0x19);
}

INSTANTIATE_TEST_SUITE_P(Fields, FindRuleTest, ::testing::Values(0, 1, 2, 3, 4, 5));

// What a key in each field changes; the mock-up follows in the new colours.
struct FindKeyCase {
  int spaces;
  KeyEvent key;
  Slot slot;
  int value;
  int column;  // a cell drawn in the slot
  int row;
};

class FindKeyTest : public FindScreenTest, public ::testing::WithParamInterface<FindKeyCase> {};

// Without blink the background steps within 0 to 7: Left takes the text from 0x07 to 0x77, and
// Right takes the bar from 0x71 to 0x01. B flips bit 0x80 alone, as in 0x19 to 0x99.
TEST_P(FindKeyTest, EditsTheSlotAndRedrawsItsSteps) {
  const FindKeyCase& c = GetParam();
  UseDistinctColors();
  std::vector<KeyEvent> keys = Spaces(c.spaces);
  keys.push_back(c.key);
  OpenAndWait(keys);
  EXPECT_EQ(ValueOf(c.slot), c.value);
  // Both pairs are compared whichever field was edited, so a key that changes a value without its
  // pair, or the reverse, fails.
  EXPECT_EQ(PairOf(color_findpassive), PairFromValue(ValueOf(color_findpassive)));
  EXPECT_EQ(PairOf(color_findactive), PairFromValue(ValueOf(color_findactive)));
  EXPECT_EQ(int{CellAt(c.column, c.row).attr}, c.value & 0xFF);
  // Space itself moves on by one field, so five Spaces and then Space give 6 % 6 = 0, the first
  // label again.
  const int shown = (c.spaces + (c.key == Keys::Space ? 1 : 0)) % 6;
  const FindField& f = kFindFields[shown];
  EXPECT_EQ(TextAt(25, 8, 34), PadRight(f.label, 27));
  EXPECT_EQ(TextAt(25, 77, 79), PadLeft(IntToText(ValueOf(f.slot)), 3));
}

// Before the key: passive 0x19, active 0x0B, text 7, data 3, accent 14, high 113.
INSTANTIATE_TEST_SUITE_P(
    Fields, FindKeyTest,
    ::testing::Values(FindKeyCase{0, Keys::Up, color_findpassive, 0x1A, 1, 1},
                      FindKeyCase{0, Letter('b'), color_findpassive, 0x99, 29, 13},
                      FindKeyCase{1, Keys::Right, color_findactive, 0x1B, 28, 7},
                      FindKeyCase{1, Letter('B'), color_findactive, 0x8B, 54, 17},
                      FindKeyCase{2, Keys::Left, color_findtext, 0x77, 2, 2},
                      FindKeyCase{3, Keys::Down, color_finddata, 0x02, 11, 20},
                      FindKeyCase{4, Keys::Up, color_findaccent, 0x0F, 23, 2},
                      FindKeyCase{5, Keys::Right, color_findhigh, 0x01, 29, 8},
                      FindKeyCase{5, Keys::Space, color_findhigh, 0x71, 29, 8}));

// With blink on, the pair fields step their background through 8 to 15.
struct FindBlinkCase {
  int spaces;
  Slot slot;
  KeyEvent key;
  int before;
  int after;
  int column;  // a frame corner
  int row;
};

class FindBlinkTest : public FindScreenTest, public ::testing::WithParamInterface<FindBlinkCase> {};

// The background wraps inside 8 to 15, so Right turns 0xF1 into 0x81 instead of dropping the blink
// bit.
TEST_P(FindBlinkTest, FramesKeepBlinking) {
  const FindBlinkCase& c = GetParam();
  ValueOf(c.slot) = static_cast<ColorValue>(c.before);
  SyncPairFromValue(c.slot);
  std::vector<KeyEvent> keys = Spaces(c.spaces);
  keys.push_back(c.key);
  OpenAndWait(keys);
  EXPECT_EQ(ValueOf(c.slot), c.after);
  EXPECT_EQ(PairOf(c.slot), (ColorPair{c.after % 16, c.after / 16}));
  EXPECT_EQ(int{CellAt(c.column, c.row).attr}, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, FindBlinkTest,
    ::testing::Values(FindBlinkCase{0, color_findpassive, Keys::Right, 0x91, 0xA1, 80, 22},
                      FindBlinkCase{0, color_findpassive, Keys::Right, 0xF1, 0x81, 22, 5},
                      FindBlinkCase{0, color_findpassive, Keys::Left, 0x81, 0xF1, 1, 1},
                      FindBlinkCase{1, color_findactive, Keys::Right, 0xFB, 0x8B, 28, 7},
                      FindBlinkCase{1, color_findactive, Keys::Left, 0x8B, 0xFB, 54, 17},
                      FindBlinkCase{1, color_findactive, Letter('b'), 0x8B, 0x0B, 28, 17}));

// Each label covers what the one before it left, round the cycle and back to field 1.
TEST_F(FindScreenTest, LabelCycleLeavesOnlyTheCurrentLabel) {
  for (int spaces = 0; spaces <= 6; ++spaces) {
    OpenAndWait(Spaces(spaces));
    const FindField& f = kFindFields[spaces % 6];
    EXPECT_EQ(TextAt(25, 8, 34), PadRight(f.label, 27)) << spaces << " spaces";
  }
}

TEST_F(FindScreenTest, EscGivesTheScreenBeneathBack) {
  DrawPatternScreen();
  const CellGrid beneath = Screen.cells;
  ScriptKeys({Keys::Up, Keys::Space, Keys::Right, Keys::Esc});
  EXPECT_EQ(FindScreen(Inputs), Keys::Esc);
  EXPECT_EQ(Screen.cells, beneath);
  EXPECT_FALSE(CursorVisible());
  // Leaving undoes neither edit: Up brought the passive colour to 2, and Right the active one to
  // 16 + 11 = 27.
  EXPECT_EQ(ValueOf(color_findpassive), 2);
  EXPECT_EQ(ValueOf(color_findactive), 27);
}

}  // namespace
