// The mouse on the colour screens: the slot each cell was drawn in, clicks and the wheel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/cell_slots.h"
#include "screens/screen_tables.h"

namespace {

struct NamedScreen {
  const char* name;
  const ScreenTable* table;
};

struct MapCase {
  NamedScreen screen;
  int rows;
};

class CellSlotMapTest : public ScreenTest, public ::testing::WithParamInterface<MapCase> {};

// Draws the screen's entry picture and shows it as it waits for the first key.
void Open(const ScreenTable& table) {
  Script.keys.clear();
  // Takes the table directly, so one helper serves the five screens without going through their
  // own functions.
  FieldEditLoop(table, Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
}

std::set<int> AttrsOnScreen() {
  std::set<int> attrs;
  for (int row = 1; row <= Screen.rows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) attrs.insert(CellAt(column, row).attr);
  return attrs;
}

// A colour no cell has: cells drawn in it afterwards are drawn by the slot given it.
int UnusedAttr() {
  // A grid of thousands of cells could hold all 256 attributes; -1 then tells the caller that no
  // marker is left.
  const std::set<int> used = AttrsOnScreen();
  for (int attr = 0; attr < 256; ++attr)
    if (used.count(attr) == 0) return attr;
  return -1;
}

// Every cell a field colours maps to the field's slot: the field's slot is given a marker
// colour, and every cell in that colour must say the slot drew it.
TEST_P(CellSlotMapTest, EveryCellAFieldColorsMapsToItsSlot) {
  const MapCase& c = GetParam();
  for (const ColorField& field : c.screen.table->fields) {
    SCOPED_TRACE(std::string(field.label));
    ResetScreenRun(c.rows);
    Open(*c.screen.table);
    // The first drawing, in unchanged colours, supplies the marker, and the second gives it to a
    // single slot. Both follow a reset, so that the slot's colour is the one difference between
    // them.
    const int marker = UnusedAttr();
    ASSERT_GE(marker, 0);
    ResetScreenRun(c.rows);
    ValueOf(field.slot) = static_cast<ColorValue>(marker);
    SyncPairFromValue(field.slot);
    Open(*c.screen.table);
    // Without this flag a field whose slot is drawn nowhere would pass, because the loops would
    // find no cell to compare.
    bool seen = false;
    for (int row = 1; row <= c.rows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (CellAt(column, row).attr != marker) continue;
        seen = true;
        ASSERT_EQ(SlotAtCell(column, row), field.slot) << "(" << column << ", " << row << ")";
      }
    EXPECT_TRUE(seen) << "the field colours no cell";
  }
}

const NamedScreen kScreens[] = {
    {"Message", &MessageScreenTable}, {"Editor", &EditorScreenTable}, {"Area", &AreaScreenTable},
    {"Find", &FindScreenTable},       {"Boxes", &BoxesScreenTable},   {"Keys", &KeysScreenTable},
};

// Two heights and five screens give ten cases. The suite names them from both parts, as in Find50,
// because test names within a suite have to differ.
std::vector<MapCase> MapCases() {
  std::vector<MapCase> cases;
  for (int rows : {25, 50})
    for (const NamedScreen& screen : kScreens) cases.push_back({screen, rows});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, CellSlotMapTest, ::testing::ValuesIn(MapCases()),
                         [](const auto& p) {
                           return std::string(p.param.screen.name) + std::to_string(p.param.rows);
                         });

MouseEvent Press(MouseButton button, int column, int row) {
  return MouseEvent{button, MouseKind::Press, column, row};
}
MouseEvent LeftPress(int column, int row) { return Press(MouseButton::Left, column, row); }

struct ClickCase {
  const char* name;
  std::vector<KeyOrMouse> events;
  // Counted from 1, as Editing.currentField is.
  int field;     // current afterwards
  int msgtext;   // field 1, 7 at first
  int msgquote;  // field 2, 14 at first
};

class MessageMouseTest : public ScreenTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MessageMouseTest, FieldAndValues) {
  const ClickCase& c = GetParam();
  Script.keys.assign(c.events.begin(), c.events.end());
  MessageScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(Editing.currentField, c.field);
  EXPECT_EQ(ValueOf(color_msgtext), c.msgtext);
  EXPECT_EQ(ValueOf(color_msgquote), c.msgquote);
  // Row 10 is the first quoted line; the picture has to follow the value, not just the slot.
  EXPECT_EQ(RunAttr(10, 1, 80), c.msgquote);
}

// The wheel edits the current field whatever lies under the pointer: this position is on a quoted
// row, yet with field 1 current it changes the body text.
const MouseEvent kWheelUp = Press(MouseButton::WheelUp, 40, 12);
const MouseEvent kWheelDown = Press(MouseButton::WheelDown, 1, 1);

// A left press makes the field that drew the cell current and changes no colour; on the status
// line it leaves the current field as it was. A wheel step then edits that field and can be undone
// like a key: 14 goes to 15, and u brings back 14.
INSTANTIATE_TEST_SUITE_P(
    Events, MessageMouseTest,
    ::testing::Values(
        ClickCase{"ClickOnAQuotedLine", {LeftPress(20, 11)}, 2, 7, 14},
        ClickCase{"ClickBeyondTheQuoteTextStillInItsRow", {LeftPress(80, 12)}, 2, 7, 14},
        ClickCase{"ClickOnTheLine", {LeftPress(40, 5)}, 10, 7, 14},
        ClickCase{"ClickOnTheAddressee", {LeftPress(10, 3)}, 12, 7, 14},
        ClickCase{"ClickOnTheStatusLineChangesNothing", {Keys::Space, LeftPress(10, 25)}, 2, 7, 14},
        ClickCase{"ReleaseAndMotionChangeNothing",
                  {MouseEvent{MouseButton::Left, MouseKind::Release, 20, 11},
                   MouseEvent{MouseButton::Left, MouseKind::Motion, 20, 11}},
                  1,
                  7,
                  14},
        ClickCase{"RightPressChangesNothing", {Press(MouseButton::Right, 20, 11)}, 1, 7, 14},
        ClickCase{"WheelAwayIsUp", {kWheelUp}, 1, 8, 14},
        ClickCase{"WheelTowardsIsDown", {kWheelDown, kWheelDown}, 1, 5, 14},
        ClickCase{"ClickThenWheel", {LeftPress(20, 11), kWheelUp}, 2, 7, 15},
        ClickCase{"WheelStepIsUndone", {LeftPress(20, 11), kWheelUp, Letter('u')}, 2, 7, 14},
        ClickCase{"ClickBackToTheBody", {LeftPress(20, 11), LeftPress(1, 8), kWheelUp}, 1, 8, 14}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScreenTest, MouseReportingIsHeldOnlyWhileTheScreenIsOpen) {
  bool heldWhileOpen = false;
  Inputs.keys.next = [&heldWhileOpen](bool) -> std::optional<KeyOrMouse> {
    heldWhileOpen = Script.mouseHeld;
    return Keys::Esc;
  };
  MessageScreen(Inputs);
  EXPECT_TRUE(heldWhileOpen);
  EXPECT_FALSE(Script.mouseHeld);
}

TEST_F(ScreenTest, ClickShowsTheFieldOnTheStatusLine) {
  Script.keys = {LeftPress(20, 11)};
  MessageScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  // The label and the value move together with the click: field 2 holds 14.
  EXPECT_EQ(TextAt(25, 8, 25), "Quoted Text Colors");
  EXPECT_EQ(TextAt(25, 77, 79), " 14");
}

// The palette on the body text; the sample of foreground f on background b is at column
// 25 + 2f, row 9 + b.
struct PaletteClickCase {
  const char* name;
  std::vector<KeyOrMouse> events;  // after P
  int msgtext;
  bool open;  // the palette still waits for a key
};

class PaletteMouseTest : public ScreenTest,
                         public ::testing::WithParamInterface<PaletteClickCase> {};

TEST_P(PaletteMouseTest, ClicksChooseOrClose) {
  const PaletteClickCase& c = GetParam();
  // The screen starts in field 1, so P opens the palette on the body text, whose value is 7.
  Script.keys = {Letter('p')};
  Script.keys.insert(Script.keys.end(), c.events.begin(), c.events.end());
  MessageScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(ValueOf(color_msgtext), c.msgtext);
  // The title's cells tell whether the palette is still drawn; the value cannot, since a press
  // that does nothing and one that closes the palette both leave 7.
  EXPECT_EQ(TextAt(8, 37, 43) == "Palette", c.open);
}

// A sample is two columns wide, so column 25 + 6 + 1 still means foreground 3, and row 11 means
// background 2: 2 * 16 + 3 = 35. After B the first sample gives 128, the blink bit alone. The
// samples end at column 25 + 30 + 1 = 56, so a press at 57 chooses nothing. A choice is undone in
// one step: 7 becomes 1, and u brings 7 back.
INSTANTIATE_TEST_SUITE_P(
    Events, PaletteMouseTest,
    ::testing::Values(
        PaletteClickCase{"LeftPressOnASample", {LeftPress(25 + 2 * 3 + 1, 9 + 2)}, 35, false},
        PaletteClickCase{"InTheBlinkStateShown", {Letter('b'), LeftPress(25, 9)}, 128, false},
        PaletteClickCase{
            "RightPressCloses", {Keys::Right, Press(MouseButton::Right, 1, 1)}, 7, false},
        PaletteClickCase{
            "PressOnTheFrameDoesNothing", {LeftPress(22, 9), LeftPress(57, 9)}, 7, true},
        PaletteClickCase{"PressOutsideDoesNothing", {LeftPress(1, 1)}, 7, true},
        PaletteClickCase{"ChoiceIsOneStep", {LeftPress(27, 9), Letter('u')}, 7, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
