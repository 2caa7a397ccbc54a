/*
 * Compares the message colour screen cell by cell with a table of text elements, their positions
 * and colours, and then checks what keys, the help box and Esc change. The fixture fixes the date
 * shown in row 1; a test scripts its keys, runs the screen and reads either the picture left when
 * the script ran out or, after Esc, the screen beneath. The expected picture is painted over a
 * copy of the grid taken before the screen opens. Slots, pairs, inputs, script and grid are shared
 * state, so a test that resets the run and compares the whole picture sets the date again after
 * the reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screen_fixture.h"
#include "screens/sample_message.h"
#include "screens/screens.h"
#include "textscreen/text.h"

namespace {

// Every message slot in a colour of its own, so that a cell in the wrong slot shows.
struct SlotColor {
  Slot slot;
  int value;
};
// No value occurs twice, and none is the status line's 0x1F.
constexpr SlotColor kDistinct[] = {
    {color_msgtext, 0x07},   {color_msgquote, 0x0E},  {color_msgkludge, 0x03},
    {color_msgorigin, 0x0F}, {color_msgheader, 0x17}, {color_msgdate, 0x1E},
    {color_msgdata, 0x2F},   {color_msglinks, 0x33},  {color_msgattribs, 0x43},
    {color_msgline, 0x59},   {color_msgbar, 0x70},    {color_msgspecial, 0x4C},
    {color_entry, 0x3E},
};
constexpr int kStatusAttr = 0x1F;  // white on blue

void UseDistinctColors() {
  for (const SlotColor& c : kDistinct) {
    ValueOf(c.slot) = static_cast<ColorValue>(c.value);
    SyncPairFromValue(c.slot);
  }
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Fills from the given column to column 80: the room is 81 - column, which is 80 from column 1.
// The text must fit, because a negative count turned into an unsigned size makes the string
// constructor throw.
std::string Padded(int column, std::string_view text) {
  return std::string(text) + Blanks(81 - column - static_cast<int>(text.size()));
}

// One element of the mock-up: a row of 0 or less counts from the bottom row.
struct Element {
  int column;
  int row;
  std::string text;
  int attr;
};

// The pieces of a row meet without gaps or overlaps. In row 1 the date takes columns 7 to 26, the
// next piece 27 to 34 and the attributes 35 to 80, so a piece that changes its length has to be
// balanced by its neighbour.
std::vector<Element> MessageLayout() {
  // The first 73 characters bring the separator to column 74, and a three-digit memory figure then
  // ends exactly at column 80.
  const std::string bar =
      "Area: [FIDO] PAVIX.028                 100%  Current:     3, high:     3 "
      "\xB3 123K ";
  // The third element's text is split after \x10 because a hex escape takes in as many hex digits
  // as follow, and a 5 right behind it would become part of the number.
  return {
      {1, 1, "Date :", 0x2F},
      {7, 1, " Mar 07 '24 09:05   ", 0x1E},
      {27, 1,
       "  2\x11\x10"
       "5  ",
       0x33},
      {35, 1, Blanks(38) + "Snt Loc ", 0x43},
      {1, 2, "From :", 0x2F},
      {7, 2, " Rolf Varne" + Blanks(34) + "2:280/1017" + Blanks(19), 0x17},
      {1, 3, "To   :", 0x2F},
      {7, 3, " Hendro ter Malve", 0x4C},
      {24, 3, Blanks(57), 0x17},
      {1, 4, "Subj :", 0x2F},
      {7, 4, " ", 0x17},
      {8, 4, "What the heck is this?" + std::string(49, '\xB1'), 0x3E},
      {79, 4, "  ", 0x17},
      {1, 5, std::string(80, '\xC4'), 0x59},
      {1, 6, Padded(1, "\x01MSGID: 2:280/1017 d44d4991"), 0x03},
      {1, 7, Padded(1, "\x01REPLY: 2:280/2204 2d41998c"), 0x03},
      {1, 8, Padded(1, SampleMessage::Salutation), 0x07},
      {1, 9, Blanks(80), 0x07},
      {1, 10, Padded(1, SampleMessage::FirstQuote), 0x0E},
      {1, 11, Padded(1, SampleMessage::SecondQuote), 0x0E},
      {1, 12, Padded(1, SampleMessage::ThirdQuote), 0x0E},
      {1, 13, Blanks(80), 0x07},
      {1, 14, Padded(1, SampleMessage::Answer), 0x07},
      {1, 15, Blanks(80), 0x07},
      {1, 16, Padded(1, SampleMessage::Signature), 0x07},
      {1, 17, Blanks(80), 0x07},
      {1, 18, Padded(1, SampleMessage::Tearline), 0x0F},
      {1, 19, Padded(1, SampleMessage::Origin), 0x0F},
      {1, 20, Padded(1, "SEEN-BY: 280/1017 2204 2210 281/100 514"), 0x03},
      {1, -1, bar, 0x70},
      {1, 0,
       std::string("Change ") + "Text Colors" + Blanks(29) + "contrast  9.0:1" + Blanks(2) +
           "color-code:   7 ",
       kStatusAttr},
  };
}

// The screen beneath with the elements painted over it; the blank body rows follow ScreenRows.
CellGrid ExpectedMessageScreen(const CellGrid& beneath) {
  CellGrid expected = beneath;
  auto paint = [&](int column, int row, const std::string& text, int attr) {
    // The text runs on through the flat grid, 80 cells to a row, so an element has to end by
    // column 80 or it would spill into the next row.
    for (std::size_t i = 0; i < text.size(); ++i)
      expected[static_cast<std::size_t>((row - 1) * 80 + column - 1) + i] =
          Cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(attr)};
  };
  // Rows 21 to 23 at 25 rows, 21 to 48 at 50; the two rows below them belong to the bar and the
  // status line.
  for (int row = 21; row <= Screen.rows - 2; ++row) paint(1, row, Blanks(80), 0x07);
  for (const Element& e : MessageLayout())
    paint(e.column, e.row > 0 ? e.row : Screen.rows + e.row, e.text, e.attr);
  return expected;
}

class MessageScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetDate();
  }
  // Called again by tests that reset the run and then compare row 1, whose date text comes from
  // these inputs; month 3 shows as Mar.
  void SetDate() {
    Inputs.dateTexts = {
        .dayText = "07", .monthNumber = 3, .yearText = "24", .hourText = "09", .minuteText = "05"};
  }
  // Opens the screen from the menu key M and stops where it waits for the key after these.
  void OpenAndWait(std::initializer_list<KeyEvent> keys) {
    ScriptKeys(keys);
    MessageScreen(Inputs);
    ASSERT_TRUE(Script.ShowScreenAtEnd());
  }
  std::string StatusLabel(int first = 8, int last = 43) { return TextAt(Screen.rows, first, last); }
  std::string StatusValue() { return TextAt(Screen.rows, 77, 79); }
};

class MessageLayoutTest : public MessageScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(MessageLayoutTest, EveryCellAsTheLayoutSays) {
  ResetScreenRun(GetParam());
  SetDate();
  UseDistinctColors();
  DrawPatternScreen();
  const CellGrid beneath = Screen.cells;
  OpenAndWait({});
  const CellGrid expected = ExpectedMessageScreen(beneath);
  for (int row = 1; row <= Screen.rows; ++row)
    for (int column = 1; column <= 80; ++column) {
      const Cell want = expected[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
      const Cell got = CellAt(column, row);
      ASSERT_EQ(got.ch, want.ch) << "character at (" << column << ", " << row << ")";
      ASSERT_EQ(got.attr, want.attr) << "colour at (" << column << ", " << row << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, MessageLayoutTest, ::testing::Values(25, 43, 50));

TEST_F(MessageScreenTest, TwoDigitFreeMemoryLeavesTheLastCellOfTheBar) {
  // The thousands are cut off, not rounded: 99999 shows as 99K. The bar's text is then one
  // character shorter and ends at column 79.
  Inputs.freeBytes = [] { return std::size_t{99999}; };
  DrawPatternScreen();
  const Cell beneath = CellAt(80, 24);
  OpenAndWait({});
  EXPECT_EQ(TextAt(24, 74, 79), "\xB3 99K ");
  EXPECT_EQ(CellAt(80, 24), beneath);
}

// The heap shrinks by 1000 bytes with every key read. Ten Spaces lead to field 11, the status
// bar, without drawing it: it still shows the figure of the entry. F2 there changes nothing but
// redraws the bar, which then shows the figure of that drawing.
TEST_F(MessageScreenTest, FreeMemoryIsReadAtEveryDrawingOfTheBar) {
  static std::size_t scripted = 0;
  const std::vector<KeyEvent> toTheBar(10, Keys::Space);
  const std::pair<bool, std::string_view> cases[] = {{false, "\xB3 200K "}, {true, "\xB3 189K "}};
  for (const auto& [f2, shown] : cases) {
    ResetScreenRun(25);
    Script.keys.assign(toTheBar.begin(), toTheBar.end());
    if (f2) Script.keys.push_back(Keys::F2);
    // Counted before the run because the screen takes its keys out of the same list. With none
    // read the heap is 200000; after ten Spaces and F2 it is 200000 - 11000 = 189000.
    scripted = Script.keys.size();
    Inputs.freeBytes = [] { return std::size_t{200000} - 1000 * (scripted - Script.keys.size()); };
    MessageScreen(Inputs);
    ASSERT_TRUE(Script.ShowScreenAtEnd());
    EXPECT_EQ(TextAt(24, 74, 80), shown) << (f2 ? "after F2" : "before F2");
    EXPECT_EQ(StatusLabel(8, 29), "Statusbar Colors      ");
  }
}

// Labels are written over the previous one without clearing it.
struct LabelCase {
  int spaces;  // Space presses from field 1
  std::string shown;
  Slot slot;
};

class StatusLabelTest : public MessageScreenTest,
                        public ::testing::WithParamInterface<LabelCase> {};

// Thirteen fields make the cycle, so 13 and 26 Spaces end at field 1 again. After 13 the short
// label follows the 35-character one, and the 25 blanks expected behind it show that nothing of
// that is left.
TEST_P(StatusLabelTest, ShowsTheLabelOverTheOneBefore) {
  const LabelCase& c = GetParam();
  std::vector<KeyEvent> keys(static_cast<std::size_t>(c.spaces), Keys::Space);
  Script.keys.assign(keys.begin(), keys.end());
  MessageScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(StatusLabel(), c.shown + Blanks(36 - static_cast<int>(c.shown.size())));
  EXPECT_EQ(StatusValue(), PadLeft(IntToText(ValueOf(c.slot)), 3));
}

INSTANTIATE_TEST_SUITE_P(Cycle, StatusLabelTest,
                         ::testing::Values(LabelCase{0, "Text Colors", color_msgtext},
                                           LabelCase{4, "Header Colors", color_msgheader},
                                           LabelCase{6, "Data Colors", color_msgdata},
                                           LabelCase{12, "Entry Fields Colors (while editing)",
                                                     color_entry},
                                           LabelCase{13, "Text Colors", color_msgtext},
                                           LabelCase{26, "Text Colors", color_msgtext}));

TEST_F(MessageScreenTest, WrapFromTheLastFieldEditsFieldOneAgain) {
  OpenAndWait({Keys::Space, Keys::Space, Keys::Space, Keys::Space, Keys::Space, Keys::Space,
               Keys::Space, Keys::Space, Keys::Space, Keys::Space, Keys::Space, Keys::Space,
               Keys::Space, Keys::Up});
  EXPECT_EQ(ValueOf(color_msgtext), 8);
  EXPECT_EQ(ValueOf(color_entry), 30);
  EXPECT_EQ(RunAttr(8, 1, 80), 8);
  EXPECT_EQ(StatusValue(), "  8");
}

TEST_F(MessageScreenTest, AKeyRedrawsOnlyItsFieldsElementsAndTheStatusLine) {
  OpenAndWait({Keys::Space});
  const CellGrid before = Screen.cells;
  // The second run repeats the first with one key more, so a difference between the two pictures
  // comes from Up.
  ResetScreenRun(25);
  SetDate();
  OpenAndWait({Keys::Space, Keys::Up});
  EXPECT_EQ(ValueOf(color_msgquote), 15);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const bool changed =
          !(CellAt(column, row) == before[static_cast<std::size_t>((row - 1) * 80 + column - 1)]);
      const bool quoted = row >= 10 && row <= 12;
      const bool note = column >= 48 && column <= 62;  // the field's contrast
      const bool mayChange = quoted || (row == 25 && (column >= 77 || note));
      // The quoted rows have to change in all 80 columns, padding included. On the status line a
      // digit may happen to stay the same, so a change is allowed there but not demanded.
      EXPECT_TRUE(changed || !quoted) << "(" << column << ", " << row << ")";
      EXPECT_TRUE(mayChange || !changed) << "(" << column << ", " << row << ")";
    }
}

TEST_F(MessageScreenTest, HeaderFieldRepaintsTheSharedCell) {
  OpenAndWait({Keys::Space, Keys::Space, Keys::Space, Keys::Space, Keys::Up});
  // Column 7 is shared: the entry drawing gives it the addressee's colour, but a redraw of the
  // header field paints it in the header's, while the name from column 8 on keeps 12.
  EXPECT_EQ(CellAt(7, 3), (Cell{' ', 8}));
  EXPECT_EQ(TextAt(3, 8, 23), "Hendro ter Malve");
  EXPECT_EQ(RunAttr(3, 8, 23), 12);
}

// Field 10 edits the line through its pair; the blink survives background steps.
struct LineCase {
  std::vector<KeyEvent> keys;  // after the Space presses that reach field 10
  int value;
};

class LineFieldTest : public MessageScreenTest, public ::testing::WithParamInterface<LineCase> {};

// The starting 158 is 0x9E, background 9 with foreground 14. While blinking, the background wraps
// within 8 to 15, so two Lefts give 254 and seven Rights 142. Once B has cleared the bit it wraps
// within 0 to 7, and seven Rights from 30 end at 14.
TEST_P(LineFieldTest, PairKeepsTheLineInStep) {
  ValueOf(color_msgline) = 158;  // yellow on blue, blinking
  SyncPairFromValue(color_msgline);
  Script.keys.assign(9, Keys::Space);
  for (const KeyEvent& k : GetParam().keys) Script.keys.push_back(k);
  MessageScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(ValueOf(color_msgline), GetParam().value);
  EXPECT_EQ(PairOf(color_msgline), (ColorPair{GetParam().value % 16, GetParam().value / 16}));
  EXPECT_EQ(RunAttr(5, 1, 80), GetParam().value);
  EXPECT_EQ(TextAt(5), std::string(80, '\xC4'));
}

INSTANTIATE_TEST_SUITE_P(
    Blink, LineFieldTest,
    ::testing::Values(LineCase{{Keys::Right}, 174}, LineCase{{Keys::Left}, 142},
                      LineCase{{Keys::Left, Keys::Left}, 254},
                      LineCase{{Keys::Right, Keys::Right, Keys::Right, Keys::Right, Keys::Right,
                                Keys::Right, Keys::Right},
                               142},
                      LineCase{{Letter('b')}, 30},
                      LineCase{{Letter('b'), Keys::Right, Keys::Right, Keys::Right, Keys::Right,
                                Keys::Right, Keys::Right, Keys::Right},
                               14},
                      // The help box closed with B toggles the line's blink as well.
                      LineCase{{Keys::F1, Letter('B')}, 30},
                      LineCase{{Keys::F1, Keys::Space}, 158}));

TEST_F(MessageScreenTest, HelpBoxClosedWithBTogglesOnlyInThePairField) {
  OpenAndWait({Keys::F1, Letter('b')});
  // The key that closes the box still reaches the field, but the body text is no pair field; a
  // toggled blink bit would show here as 7 + 128 = 135.
  EXPECT_EQ(ValueOf(color_msgtext), 7);
}

TEST_F(MessageScreenTest, HelpBoxOpensOverTheMockUp) {
  OpenAndWait({Keys::F1});
  EXPECT_EQ(TextAt(7, 24, 58),
            "\xDA" + std::string(13, '\xC4') + "\xB4Help\xC3" + std::string(14, '\xC4') + "\xBF");
  EXPECT_EQ(TextAt(9, 25, 57), "  \x18 \x19   Change foreground color  ");
  EXPECT_EQ(TextAt(6), Padded(1, "\x01MSGID: 2:280/1017 d44d4991"));
  EXPECT_EQ(TextAt(15, 1, 23), Blanks(23));
}

// One Esc closes the box and the screen together, so the script holds no second one.
TEST_F(MessageScreenTest, EscClosingTheHelpBoxEndsTheScreen) {
  DrawPatternScreen();
  const ScreenState beneath = Screen;
  ScriptKeys({Keys::F1, Keys::Esc});
  EXPECT_EQ(MessageScreen(Inputs), Keys::Esc);
  EXPECT_TRUE(Script.Used());
  EXPECT_TRUE(Screen.cells == beneath.cells);
}

TEST_F(MessageScreenTest, EscRestoresTheScreenBeneathExactly) {
  DrawPatternScreen();
  // A known position set beforehand lets the checks below tell a restored cursor from one left
  // where the screen last put it.
  PlaceCursor(33, 12);
  const ScreenState beneath = Screen;
  ScriptKeys({Keys::Up, Keys::Space, Keys::Right, Keys::Esc});
  EXPECT_EQ(MessageScreen(Inputs), Keys::Esc);
  EXPECT_TRUE(Screen.cells == beneath.cells);
  EXPECT_EQ(Screen.cursor.column, 33);
  EXPECT_EQ(Screen.cursor.row, 12);
  EXPECT_FALSE(CursorVisible());
  // Nothing is undone on leaving: the colours stay changed.
  EXPECT_EQ(ValueOf(color_msgtext), 8);
  EXPECT_EQ(ValueOf(color_msgquote), 30);
}

}  // namespace
