// The keys screen: every slot of the file as an entry, laid out for the height, edited through
// the one field loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_canvas.h"
#include "screen_fixture.h"
#include "screens/screens.h"
#include "textscreen/text.h"

namespace {

constexpr int kList = 0x07, kBar = 0x1F;

// Every slot a colour of its own, none of them 0, so that a sample in the wrong colour shows.
void UseDistinctColors() {
  for (int s = 0; s < kSlotCount; ++s) {
    const auto slot = static_cast<Slot>(s);
    ValueOf(slot) = static_cast<ColorValue>(0x21 + 5 * s);
    SyncPairFromValue(slot);
  }
}

struct Place {
  int left, row, width;
};

// Two columns of 40 from row 3, 18 entries in the first; one of 80 when 35 rows are free below
// the title and the blank row, that is from 38 rows up.
Place EntryPlace(int rows, int entry) {
  if (rows >= 38) return {1, 2 + entry, 80};
  return entry <= 18 ? Place{1, 2 + entry, 40} : Place{41, entry - 16, 40};
}

std::string KeyOf(int entry) { return std::string(InfoOf(static_cast<Slot>(entry - 1)).key); }
int AttrOf(int entry) { return ValueOf(static_cast<Slot>(entry - 1)) & 0xFF; }

ExpectedCanvas ExpectedKeysScreen(int rows, int current) {
  ExpectedCanvas c;
  c.Text(1, 1, PaddedFrom(1, " All 35 colors in the order of the color file"), kBar);
  for (int row = 2; row < rows; ++row) c.Text(1, row, Blanks(80), kList);
  for (int entry = 1; entry <= kSlotCount; ++entry) {
    const Place p = EntryPlace(rows, entry);
    const std::string value = PadLeft(std::to_string(AttrOf(entry)), 3);
    c.Text(p.left, p.row, " " + PadRight(KeyOf(entry), 19) + " " + value + " ",
           entry == current ? kBar : kList);
    c.Text(p.left + 25, p.row, PadRight(" Sample text", p.width - 26), AttrOf(entry));
  }
  PaintStatusLine(c, rows, KeyOf(current), 20, AttrOf(current));
  return c;
}

void OpenAndWait(const std::vector<KeyOrMouse>& events) {
  Script.keys.assign(events.begin(), events.end());
  KeysScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
}

struct LayoutCase {
  const char* name;
  int rows;
  std::vector<KeyOrMouse> events;
  int current;
};

class KeysLayoutTest : public ScreenTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(KeysLayoutTest, EveryCellAtTheHeight) {
  const LayoutCase& c = GetParam();
  ResetScreenRun(c.rows);
  UseDistinctColors();
  OpenAndWait(c.events);
  EXPECT_EQ(Editing.currentField, c.current);
  ExpectScreenIs(ExpectedKeysScreen(c.rows, c.current), c.rows);
}

const std::vector<KeyOrMouse> kSixteenSpaces(16, KeyOrMouse(Keys::Space));

INSTANTIATE_TEST_SUITE_P(
    Heights, KeysLayoutTest,
    ::testing::Values(LayoutCase{"TwoColumnsAt25", 25, {}, 1},
                      LayoutCase{"TwoColumnsUpTo37", 37, {}, 1},
                      LayoutCase{"OneColumnFrom38", 38, {}, 1},
                      LayoutCase{"OneColumnAt50", 50, {}, 1},
                      LayoutCase{"BarOnTheSeventeenthAt25", 25, kSixteenSpaces, 17},
                      LayoutCase{"BarOnTheSeventeenthAt50", 50, kSixteenSpaces, 17},
                      LayoutCase{"ShiftTabWrapsToTheLast", 25, {Keys::ShiftTab}, 35},
                      LayoutCase{"SpaceWrapsToTheFirst", 25, {Keys::ShiftTab, Keys::Space}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

std::vector<KeyOrMouse> Then(std::vector<KeyOrMouse> events, KeyOrMouse last) {
  events.push_back(last);
  return events;
}

MouseEvent Press(MouseButton button, int column, int row) {
  return MouseEvent{button, MouseKind::Press, column, row};
}

// Each case ends on the entry it edits; the entry, its sample and the status line show the slot.
struct EditCase {
  const char* name;
  std::vector<KeyOrMouse> events;
  int entry;  // current afterwards
  int value;  // of its slot
};

class KeysEditTest : public ScreenTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(KeysEditTest, TheEntryShowsTheNewColors) {
  const EditCase& c = GetParam();
  OpenAndWait(c.events);
  const auto slot = static_cast<Slot>(c.entry - 1);
  EXPECT_EQ(Editing.currentField, c.entry);
  EXPECT_EQ(ValueOf(slot), c.value);
  if (InfoOf(slot).paired) {
    EXPECT_EQ(PairOf(slot), PairFromValue(ValueOf(slot)));
  }
  const Place p = EntryPlace(25, c.entry);
  const std::string value = PadLeft(std::to_string(c.value), 3);
  EXPECT_EQ(TextAt(p.row, p.left, p.left + 24),
            " " + PadRight(KeyOf(c.entry), 19) + " " + value + " ");
  EXPECT_EQ(RunAttr(p.row, p.left, p.left + 24), kBar);
  EXPECT_EQ(RunAttr(p.row, p.left + 25, p.left + 38), c.value);
  EXPECT_EQ(TextAt(25, 1, 27), "Change " + PadRight(KeyOf(c.entry), 20));
  EXPECT_EQ(TextAt(25, 77, 79), value);
  // The entry current at first shows no bar any more.
  if (c.entry != 1) {
    EXPECT_EQ(RunAttr(3, 1, 25), kList);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, KeysEditTest,
    ::testing::Values(
        // color_msgbaraccent, yellow on blue at first, is on no other screen.
        EditCase{"AccentUp", Then(kSixteenSpaces, Keys::Up), 17, 31},
        EditCase{"AccentClickedThenRightAndBlink",
                 {Press(MouseButton::Left, 5, 19), Keys::Right, Letter('b')},
                 17,
                 174},
        EditCase{"AccentClickedOnItsSampleThenUndone",
                 {Press(MouseButton::Left, 30, 19), Keys::Down, Letter('u')},
                 17,
                 30},
        EditCase{"AccentWheel",
                 {Press(MouseButton::Left, 38, 19), Press(MouseButton::WheelUp, 70, 10)},
                 17,
                 31},
        // color_msgline keeps its pair in step.
        EditCase{"PairedLineRight", {Press(MouseButton::Left, 1, 15), Keys::Right}, 13, 25},
        // The second column: color_findaccent, then its default back.
        EditCase{"SecondColumnDownThenDefault",
                 {Press(MouseButton::Left, 45, 19), Keys::Down, Letter('d')},
                 35,
                 14},
        EditCase{"SecondColumnDown", {Press(MouseButton::Left, 80, 19), Keys::Down}, 35, 13}),
    [](const auto& p) { return std::string(p.param.name); });

// Clicks on what is no entry change nothing: the title, the blank row under it, the rows below
// the list, the status line; neither does a press of the right button.
TEST_F(ScreenTest, KeysScreenClicksBesideTheEntriesChangeNothing) {
  for (const MouseEvent& press :
       {Press(MouseButton::Left, 10, 1), Press(MouseButton::Left, 10, 2),
        Press(MouseButton::Left, 50, 20), Press(MouseButton::Left, 10, 22),
        Press(MouseButton::Left, 10, 25), Press(MouseButton::Right, 10, 19)}) {
    SCOPED_TRACE(std::to_string(press.column) + "," + std::to_string(press.row));
    ResetScreenRun(25);
    OpenAndWait({press});
    EXPECT_EQ(Editing.currentField, 1);
    ExpectScreenIs(ExpectedKeysScreen(25, 1), 25);
  }
}

}  // namespace
