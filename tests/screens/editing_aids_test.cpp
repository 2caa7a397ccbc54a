// Undo and redo, the default, Tab and Shift+Tab, the palette, the contrast note and the colour
// vision views, on the message screen with scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/screen_tables.h"
#include "screens/screens.h"
#include "terminal/terminal_output.h"
#include "textscreen/text.h"

namespace {

// Small and capital letters are mixed on purpose of coverage: the keys work in either case, as the
// U in the history cases also shows.
const KeyEvent kU = Letter('u'), kR = Letter('R'), kD = Letter('d'), kP = Letter('p');

// Opens the message screen and shows the screen as it waits for the key after these.
void OpenAndWait(const std::vector<KeyEvent>& keys) {
  Script.keys.assign(keys.begin(), keys.end());
  // The script has no key left when the screen asks for the next one, which ends MessageScreen;
  // ShowScreenAtEnd then brings back what was on the screen at that moment.
  MessageScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
}

// Columns 8 to 43 are 36 wide, the width that Padded fills up to.
std::string StatusLabel() { return TextAt(25, 8, 43); }
std::string StatusValue() { return TextAt(25, 77, 79); }
// The label must not be longer than 36 characters, or the unsigned subtraction wraps to a huge
// count.
std::string Padded(const std::string& label) { return label + std::string(36 - label.size(), ' '); }

// A key sequence and the state it must leave. The name becomes part of the test's name, so it may
// hold letters and digits but no blanks.
struct HistoryCase {
  const char* name;
  std::vector<KeyEvent> keys;
  int msgtext;   // field 1, 7 at first
  int msgquote;  // field 2, 14 at first
  int field;     // the current field afterwards
};

// Instantiated twice, for plain editing and for keys that close the help box. In the second set P
// just closes the box, so the Right after it steps the background, 7 + 16 = 23, instead of moving
// in a palette.
class HistoryTest : public ScreenTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryTest, ValuesAndCurrentField) {
  const HistoryCase& c = GetParam();
  OpenAndWait(c.keys);
  EXPECT_EQ(ValueOf(color_msgtext), c.msgtext);
  EXPECT_EQ(ValueOf(color_msgquote), c.msgquote);
  EXPECT_EQ(Editing.currentField, c.field);
  // Knows the labels of fields 1 and 2 alone, so a case has to end in one of these.
  EXPECT_EQ(StatusLabel(), Padded(c.field == 1 ? "Text Colors" : "Quoted Text Colors"));
  EXPECT_EQ(StatusValue(), PadLeft(IntToText(c.field == 1 ? c.msgtext : c.msgquote), 3));
  // Reads the drawn lines as well as the table, since an undo that set the value without a repaint
  // would pass the checks above.
  EXPECT_EQ(RunAttr(8, 1, 80), c.msgtext);    // the body line
  EXPECT_EQ(RunAttr(10, 1, 80), c.msgquote);  // a quoted line
}

// Up, Space, Up makes the values 8 and 15 with field 2 current. The first U takes 15 back to 14
// and stays in field 2; the second takes 8 back to 7 and moves to field 1. A default is a step
// too: 7, 8, 9, then D gives 7 and U gives 9. The palette's moves count as one step, set by Enter:
// Right and Down lead to foreground 8 on background 1, which is 24.
INSTANTIATE_TEST_SUITE_P(
    Keys, HistoryTest,
    ::testing::Values(
        HistoryCase{"UndoTakesBackTheLastStep", {Keys::Up, Keys::Space, Keys::Up, kU}, 8, 14, 2},
        HistoryCase{"UndoTwiceGoesBackToTheFirstField",
                    {Keys::Up, Keys::Space, Keys::Up, kU, kU},
                    7,
                    14,
                    1},
        HistoryCase{"UndoMakesTheFieldOfTheStepCurrent",
                    {Keys::Up, Keys::Space, Keys::Space, kU},
                    7,
                    14,
                    1},
        HistoryCase{
            "RedoDoesTheStepAgain", {Keys::Up, Keys::Space, Keys::Up, kU, kU, kR}, 8, 14, 1},
        HistoryCase{"RedoTwice", {Keys::Up, Keys::Space, Keys::Up, kU, kU, kR, kR}, 8, 15, 2},
        HistoryCase{"ANewChangeDropsWhatCouldBeRedone", {Keys::Up, kU, Keys::Down, kR}, 6, 14, 1},
        HistoryCase{"NothingToTakeBackOrRedo", {kU, kR, Letter('U')}, 7, 14, 1},
        HistoryCase{
            "KeysThatChangeNothingAreNoSteps", {Keys::Up, Keys::F2, Keys::Space, kU}, 7, 14, 1},
        HistoryCase{"BlinkIsAStep", {Letter('b'), Keys::Up, kU}, 135, 14, 1},
        HistoryCase{"DefaultForTheCurrentField", {Keys::Up, Keys::Up, kD}, 7, 14, 1},
        HistoryCase{"UndoAfterDefault", {Keys::Up, Keys::Up, kD, kU}, 9, 14, 1},
        HistoryCase{"DefaultOfAnUnchangedFieldIsNoStep", {Keys::Up, Keys::Space, kD, kU}, 7, 14, 1},
        HistoryCase{"TabMovesOnLikeSpace", {Keys::Tab, Keys::Up}, 7, 15, 2},
        HistoryCase{
            "PaletteChoiceIsOneStep", {kP, Keys::Right, Keys::Down, Keys::Enter}, 24, 14, 1},
        HistoryCase{"UndoAfterPalette", {kP, Keys::Right, Keys::Enter, kU}, 7, 14, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// The line (field 10) is edited through its pair: undo and redo give both back.
struct PairCase {
  std::vector<KeyEvent> keys;  // after the Space presses that reach the line
  int value;
};

class PairHistoryTest : public ScreenTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairHistoryTest, ValueAndPairInStep) {
  // Field 1 is current on entry, so nine Space presses reach field 10; the keys of the case follow
  // them.
  std::vector<KeyEvent> keys(9, Keys::Space);
  keys.insert(keys.end(), GetParam().keys.begin(), GetParam().keys.end());
  OpenAndWait(keys);
  const int value = GetParam().value;
  EXPECT_EQ(ValueOf(color_msgline), value);
  // The pair must be rebuilt from the same colour as the value: 25 is foreground 9 on background
  // 1. If undo restored just one form, the next key would step from a stale colour.
  EXPECT_EQ(PairOf(color_msgline), (ColorPair{value % 16, value / 16}));
  EXPECT_EQ(RunAttr(5, 1, 80), value);
}

// The line starts at 9. Right gives 25, and blink would make that 153, which U takes back to 25.
// In the palette Right changes the foreground, 9 to 10, and Down the background, 9 to 25.
INSTANTIATE_TEST_SUITE_P(Line, PairHistoryTest,
                         ::testing::Values(PairCase{{Keys::Right}, 25},
                                           PairCase{{Keys::Right, kU}, 9},
                                           PairCase{{Keys::Right, kU, kR}, 25},
                                           PairCase{{Keys::Right, Letter('b'), kU}, 25},
                                           PairCase{{Keys::Right, Keys::Up, kD}, 9},
                                           PairCase{{Keys::Right, kD, kU}, 25},
                                           PairCase{{kP, Keys::Right, Keys::Enter}, 10},
                                           PairCase{{kP, Letter('b'), Keys::Enter}, 137},
                                           PairCase{{kP, Keys::Down, Keys::Enter, kU}, 9},
                                           PairCase{{kP, Keys::Down, Keys::Enter, kU, kR}, 25}));

// The first visit goes 7, 8, 9 and back to 8, leaving a step on either side. If they outlived the
// visit, U would give 7 or R would give 9 the second time; the colour itself does carry over.
TEST_F(ScreenTest, LeavingTheScreenDropsItsHistory) {
  ScriptKeys({Keys::Up, Keys::Up, kU, Keys::Esc});
  MessageScreen(Inputs);
  ScriptKeys({kU, kR, Keys::Esc});
  MessageScreen(Inputs);
  EXPECT_EQ(ValueOf(color_msgtext), 8);
}

struct TabCase {
  std::vector<KeyEvent> keys;
  int field;
};

class TabTest : public ScreenTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTest, MovesAndWraps) {
  OpenAndWait(GetParam().keys);
  EXPECT_EQ(Editing.currentField, GetParam().field);
}

// The message screen has 13 fields, so Shift+Tab from field 1 lands on 13 and thirteen Tabs come
// back to 1.
INSTANTIATE_TEST_SUITE_P(Fields, TabTest,
                         ::testing::Values(TabCase{{Keys::Tab}, 2}, TabCase{{Keys::ShiftTab}, 13},
                                           TabCase{{Keys::ShiftTab, Keys::ShiftTab}, 12},
                                           TabCase{{Keys::ShiftTab, Keys::Tab}, 1},
                                           TabCase{{Keys::Tab, Keys::ShiftTab}, 1},
                                           TabCase{std::vector<KeyEvent>(13, Keys::Tab), 1},
                                           TabCase{{Keys::Space, Keys::Tab, Keys::ShiftTab}, 2}));

// The help box closed with one of the added keys only closes, as it does with an arrow or
// Space: the key that opened it is the one the loop acts on.
INSTANTIATE_TEST_SUITE_P(
    ClosingTheHelpBox, HistoryTest,
    ::testing::Values(HistoryCase{"Tab", {Keys::F1, Keys::Tab}, 7, 14, 1},
                      HistoryCase{"ShiftTab", {Keys::F1, Keys::ShiftTab}, 7, 14, 1},
                      HistoryCase{"Default", {Keys::Up, Keys::F1, kD}, 8, 14, 1},
                      HistoryCase{"Undo", {Keys::Up, Keys::F1, kU}, 8, 14, 1},
                      HistoryCase{"Redo", {Keys::Up, kU, Keys::F1, kR}, 7, 14, 1},
                      HistoryCase{"PaletteStaysShut", {Keys::F1, kP, Keys::Right}, 23, 14, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// The palette opened on the body text (7: light grey on black, not blinking). Its box covers
// rows 8 to 17; the sample of foreground f on background b is at column 25 + 2f, row 9 + b.
struct PaletteCase {
  const char* name;
  std::vector<KeyEvent> keys;  // after P
  // Where the mark must stand when the keys run out, counted from 0: foreground 0 to 15 across,
  // background 0 to 7 down. Blink is kept apart, as it moves no mark.
  int fg, bg;
  bool blink;
  // Needed when foreground and background are equal, where a mark in the sample's own colours
  // could not be seen. The -1 stands for the sample's colours, since 0 is itself a valid
  // attribute.
  int markAttr = -1;  // the mark's colours where they are not the sample's
};

class PaletteTest : public ScreenTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteTest, MarkAndStatusFollowTheKeys) {
  const PaletteCase& c = GetParam();
  std::vector<KeyEvent> keys{kP};
  keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  OpenAndWait(keys);
  // Blink is the top bit: foreground 1 on background 1, blinking, is 1 + 16 + 128 = 145.
  const int value = c.fg + 16 * c.bg + (c.blink ? 128 : 0);
  EXPECT_EQ(StatusValue(), PadLeft(IntToText(value), 3));
  const auto mark = static_cast<std::uint8_t>(c.markAttr < 0 ? value : c.markAttr);
  // A sample is two columns wide, and the mark fills both of them.
  EXPECT_EQ(CellAt(25 + 2 * c.fg, 9 + c.bg), (Cell{0x10, mark}));
  EXPECT_EQ(CellAt(26 + 2 * c.fg, 9 + c.bg), (Cell{0x11, mark}));
  // Every other sample in the same blink state.
  const int otherFg = (c.fg + 1) % 16;
  // Looks at the neighbour in the same row, from 15 round to 0. Swapping the foreground in the
  // value keeps background and blink, so this sample must blink just as the marked one does.
  EXPECT_EQ(CellAt(25 + 2 * otherFg, 9 + c.bg),
            (Cell{'A', static_cast<std::uint8_t>(value - c.fg + otherFg)}));
  EXPECT_EQ(ValueOf(color_msgtext), 7);  // nothing set while the box is open
}

// The start is foreground 7 on background 0. Eight Lefts pass 0 and wrap to 15; nine Rights pass
// 15 and wrap to 0. For blinking blue on blue the sample is 0x91 and the mark 0x9E: same
// background and blink, with just the foreground replaced.
INSTANTIATE_TEST_SUITE_P(
    Keys, PaletteTest,
    ::testing::Values(
        PaletteCase{"OpensOnTheCurrentValue", {}, 7, 0, false},
        PaletteCase{"RightChangesTheForeground", {Keys::Right}, 8, 0, false},
        PaletteCase{"LeftWraps", std::vector<KeyEvent>(8, Keys::Left), 15, 0, false},
        // Black on black: the mark in white, so that it can be seen.
        PaletteCase{"RightWraps", std::vector<KeyEvent>(9, Keys::Right), 0, 0, false, 0x0F},
        PaletteCase{"MarkOnBlinkingBlueOnBlueInYellow",
                    {Letter('b'), Keys::Down, Keys::Left, Keys::Left, Keys::Left, Keys::Left,
                     Keys::Left, Keys::Left},
                    1,
                    1,
                    true,
                    0x9E},
        PaletteCase{"DownChangesTheBackground", {Keys::Down, Keys::Down}, 7, 2, false},
        PaletteCase{"UpWrapsOntoGreyOnGreyWithTheMarkInDarkGrey", {Keys::Up}, 7, 7, false, 0x78},
        PaletteCase{"DownWraps", std::vector<KeyEvent>(8, Keys::Down), 7, 0, false},
        PaletteCase{"BTogglesBlink", {Letter('b')}, 7, 0, true},
        PaletteCase{"BlinkTwice", {Letter('B'), Letter('b'), Keys::Right}, 8, 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScreenTest, PaletteOpensOnABlinkingValueInItsBlinkState) {
  ValueOf(color_msgtext) = 0x9E;  // yellow on blue, blinking
  OpenAndWait({kP});
  EXPECT_EQ(CellAt(25 + 2 * 14, 9 + 1), (Cell{0x10, 0x9E}));
  // The first sample is black on black; with blink that is 0x80, which shows that the state taken
  // from the value applies to more than the marked sample.
  EXPECT_EQ(CellAt(25, 9), (Cell{'A', 0x80}));
}

TEST_F(ScreenTest, PaletteGivesTheScreenBackCellForCell) {
  OpenAndWait({});
  const ScreenState before = Screen;
  // Without a fresh start the second run would not begin from the same screen and colours as the
  // first. Esc closes just the palette here, so both runs end waiting in the message screen.
  ResetScreenRun(25);
  OpenAndWait({kP, Keys::Right, Keys::Down, Letter('b'), Keys::Esc});
  EXPECT_EQ(Screen.cells, before.cells);
  EXPECT_EQ(ValueOf(color_msgtext), 7);
}

TEST_F(ScreenTest, PaletteEnterSetsTheValueAndShowsTheScreenAsAfterAnyKey) {
  OpenAndWait({Keys::Up});
  const ScreenState byArrow = Screen;
  // Puts the colour back to 7. Left at 8 by the first run, it would become 9 through the palette
  // and the screens would differ.
  ResetScreenRun(25);
  OpenAndWait({kP, Keys::Right, Keys::Enter});
  EXPECT_EQ(ValueOf(color_msgtext), 8);
  EXPECT_EQ(Screen.cells, byArrow.cells);
}

TEST_F(ScreenTest, KeysEndingInThePaletteEndTheScreen) {
  DrawPatternScreen();
  const CellGrid beneath = Screen.cells;
  ScriptKeys({kP, Keys::Right});
  // Running out of keys inside the palette ends the screen around it too. The result is empty,
  // where Esc would be returned as a key, and the chosen colour is dropped because Enter was not
  // pressed.
  EXPECT_EQ(MessageScreen(Inputs), std::nullopt);
  EXPECT_EQ(Screen.cells, beneath);
  EXPECT_EQ(ValueOf(color_msgtext), 7);
}

// Columns 48 to 62 of the status line: the contrast of the current field's colours, in yellow
// below 4.5:1, or "invisible" in yellow at 50 to 58 while its foreground is its background; a
// value of 0, which the colour file cannot keep, is said in yellow over all of them, before
// any view's name.
struct ReadabilityCase {
  const char* name;
  int msgtext, msgquote;
  // Keys and mouse events in one list, as the note has to follow both.
  std::vector<KeyOrMouse> events;
  std::string note;
  bool warning;  // in yellow
};

const std::string kInvisibleNote = "  invisible    ";
const std::string kZeroNote = "0 read as unset";

class ReadabilityTest : public ScreenTest, public ::testing::WithParamInterface<ReadabilityCase> {};

TEST_P(ReadabilityTest, NoteOnTheStatusLine) {
  const ReadabilityCase& c = GetParam();
  ValueOf(color_msgtext) = static_cast<ColorValue>(c.msgtext);
  ValueOf(color_msgquote) = static_cast<ColorValue>(c.msgquote);
  Script.keys.assign(c.events.begin(), c.events.end());
  MessageScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(TextAt(25, 48, 62), c.note);
  // The expected text decides which columns may be yellow; a contrast note is coloured over its
  // full width, "invisible" over the word alone.
  const bool invisible = c.note == kInvisibleNote;
  if (invisible) {
    // The blanks on both sides keep the status line's own white on blue.
    EXPECT_EQ(RunAttr(25, 48, 49), 0x1F);
    EXPECT_EQ(RunAttr(25, 59, 62), 0x1F);
  }
  const int first = invisible ? 50 : 48, last = invisible ? 58 : 62;
  EXPECT_EQ(RunAttr(25, first, last), c.warning ? 0x1E : 0x1F);
  // The note must leave its neighbours on the status line alone, the label's start and the colour
  // code.
  EXPECT_EQ(TextAt(25, 1, 6), "Change");
  EXPECT_EQ(TextAt(25, 65, 76), "color-code: ");
}

// Column 20, row 8 is the body line of field 1, where a wheel step up works like the Up key, 7 to
// 8.
const MouseEvent kWheelUpOnTheBody{MouseButton::WheelUp, MouseKind::Press, 20, 8};
// Row 11 is a quoted line, so the click makes field 2 current without changing a colour.
const MouseEvent kClickOnAQuote{MouseButton::Left, MouseKind::Press, 20, 11};

INSTANTIATE_TEST_SUITE_P(
    Values, ReadabilityTest,
    ::testing::Values(
        ReadabilityCase{"LightGreyOnBlack", 7, 14, {}, "contrast  9.0:1", false},
        ReadabilityCase{"DarkGreyOnBlackIsLow", 0x08, 14, {}, "contrast  2.8:1", true},
        ReadabilityCase{"BlinkChangesNothing", 0x9F, 14, {}, "contrast 13.2:1", false},
        ReadabilityCase{"BlueOnBlack", 0x01, 14, {}, "contrast  1.5:1", true},
        ReadabilityCase{"BrownOnBlackJustBelowTheLevel", 0x06, 14, {}, "contrast  4.0:1", true},
        ReadabilityCase{"LightBlueOnBlackJustBelowTheLevel", 0x09, 14, {}, "contrast  4.1:1", true},
        ReadabilityCase{"CyanOnBlueJustAboveTheLevel", 0x13, 14, {}, "contrast  4.6:1", false},
        ReadabilityCase{"LightRedOnBlackAboveTheLevel", 0x0C, 14, {}, "contrast  6.6:1", false},
        ReadabilityCase{"WhiteOnBlack", 0x0F, 14, {}, "contrast 21.0:1", false},
        ReadabilityCase{"GreyOnGrey", 0x77, 14, {}, kInvisibleNote, true},
        ReadabilityCase{"BlinkingBlackOnBlack", 0x80, 14, {}, kInvisibleNote, true},
        ReadabilityCase{"UpLeavesTheBackground", 0x77, 14, {Keys::Up}, "contrast  3.2:1", true},
        ReadabilityCase{"UpMeetsTheBackground", 0x76, 14, {Keys::Up}, kInvisibleNote, true},
        ReadabilityCase{
            "RightChangesTheBackground", 0x0F, 14, {Keys::Right}, "contrast 13.2:1", false},
        ReadabilityCase{"FollowsTheCurrentField", 7, 0x11, {Keys::Space}, kInvisibleNote, true},
        ReadabilityCase{"LeftBehindByTheField", 0x11, 14, {Keys::Space}, "contrast 19.6:1", false},
        ReadabilityCase{"BackAfterUndo", 0x77, 14, {Keys::Up, kU}, kInvisibleNote, true},
        ReadabilityCase{
            "ThroughThePalette", 7, 14, {kP, Keys::Right, Keys::Enter}, "contrast  2.8:1", true},
        ReadabilityCase{"ThroughTheWheel", 7, 14, {kWheelUpOnTheBody}, "contrast  2.8:1", true},
        ReadabilityCase{"FollowsAClick", 7, 0x11, {kClickOnAQuote}, kInvisibleNote, true},
        ReadabilityCase{"ZeroReadsAsUnset", 0, 14, {}, kZeroNote, true},
        ReadabilityCase{"DownToZero", 1, 14, {Keys::Down}, kZeroNote, true},
        ReadabilityCase{"UpFromZero", 0, 14, {Keys::Up}, "contrast  1.5:1", true},
        ReadabilityCase{"ZeroOnTheNextField", 7, 0, {Keys::Space}, kZeroNote, true},
        ReadabilityCase{"ZeroBeforeTheViewName", 0, 14, {Letter('v')}, kZeroNote, true},
        ReadabilityCase{
            "ZeroThroughThePalette", 1, 14, {kP, Keys::Left, Keys::Enter}, kZeroNote, true}),
    [](const auto& p) { return std::string(p.param.name); });

// V shows the screen through each colour vision view in turn and names it where the contrast
// stood; "~" where the terminal has only its sixteen colours. Editing goes on meanwhile, and
// the screen is left in the normal view.
struct ViewCase {
  const char* name;
  int vPresses;
  // Decides whether the note carries the "~" mark, which the cases expect with Palette::Terminal.
  Palette palette;
  std::string note;
};

class ViewKeyTest : public ScreenTest, public ::testing::WithParamInterface<ViewCase> {
 protected:
  // The palette is program-wide and would reach the tests that run later. TearDown also runs when
  // an assertion has ended the test early.
  void TearDown() override { SetColorPalette(Palette::Terminal); }
};

TEST_P(ViewKeyTest, StatusLineNamesTheView) {
  const ViewCase& c = GetParam();
  // Set before the screen opens, so the note is drawn for this palette from the first V on.
  SetColorPalette(c.palette);
  Script.keys.assign(static_cast<std::size_t>(c.vPresses), Letter('v'));
  // An editing key after the views: it must change the field and leave the view's name on the
  // status line.
  Script.keys.push_back(Keys::Up);
  MessageScreen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(TextAt(25, 48, 62), c.note);
  EXPECT_EQ(ValueOf(color_msgtext), 8) << "Up still edits the field";
  // The view is program-wide as well, so the screen has to put it back when it ends.
  EXPECT_EQ(ShownColorView(), ColorView::Normal) << "left in the view";
}

// Normal and four views make a ring, so the fifth V is back at the contrast. It reads 2.8:1 and
// not 9.0:1 because the Up after it has made the text dark grey, value 8.
INSTANTIATE_TEST_SUITE_P(
    Presses, ViewKeyTest,
    ::testing::Values(ViewCase{"Protan", 1, Palette::Vga, "view: protan   "},
                      ViewCase{"Deutan", 2, Palette::Vga, "view: deutan   "},
                      ViewCase{"Tritan", 3, Palette::Vga, "view: tritan   "},
                      ViewCase{"Achroma", 4, Palette::Vga, "view: achroma  "},
                      ViewCase{"BackToNormal", 5, Palette::Vga, "contrast  2.8:1"},
                      ViewCase{"DeutanNearest", 2, Palette::Terminal, "view: deutan ~ "},
                      ViewCase{"AchromaNearest", 4, Palette::Terminal, "view: achroma ~"}),
    [](const auto& p) { return std::string(p.param.name); });

// The label of a field reached other than by Space or Tab stands alone on the status line,
// as on entry; reached by Space it is written over the label before it, as ever.
struct LabelCase {
  const char* name;
  // Points to one of the program's screen tables, which the case does not own.
  const ScreenTable* screen;
  std::vector<KeyOrMouse> events;
  std::string label;
};

class JumpLabelTest : public ScreenTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(JumpLabelTest, StatusLineReadsTheLabel) {
  const LabelCase& c = GetParam();
  Script.keys.assign(c.events.begin(), c.events.end());
  // Runs the edit loop on the table directly, so one test serves the message screen and the editor
  // screen.
  FieldEditLoop(*c.screen, Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  // Compares all 40 columns up to the contrast note in 48, so leftovers of a longer label before
  // it would show.
  EXPECT_EQ(TextAt(25, 8, 47), c.label + std::string(40 - c.label.size(), ' '));
}

const MouseEvent kClickOnTheCurrentLine{MouseButton::Left, MouseKind::Press, 30, 2};

// Two Shift+Tabs from field 1 go by 13 to 12. The click case starts from 13 and jumps to the
// quoted text. In the editor undo case Up changes field 1 and Space moves to field 2, so undoing
// that change has to bring back the first field's label too.
INSTANTIATE_TEST_SUITE_P(Moves, JumpLabelTest,
                         ::testing::Values(LabelCase{"SpaceKeepsTheTailBefore",
                                                     &MessageScreenTable,
                                                     {Keys::Space, Keys::Space, Keys::Space,
                                                      Keys::Space},
                                                     "Header Colors"},
                                           LabelCase{"TabKeepsTheTailBefore",
                                                     &MessageScreenTable,
                                                     {Keys::Tab, Keys::Tab, Keys::Tab, Keys::Tab},
                                                     "Header Colors"},
                                           LabelCase{"ShiftTab",
                                                     &MessageScreenTable,
                                                     {Keys::ShiftTab, Keys::ShiftTab},
                                                     "Special-features Colors (personal)"},
                                           LabelCase{"Click",
                                                     &MessageScreenTable,
                                                     {Keys::ShiftTab, kClickOnAQuote},
                                                     "Quoted Text Colors"},
                                           LabelCase{"EditorShiftTab",
                                                     &EditorScreenTable,
                                                     {Keys::Space, Keys::ShiftTab},
                                                     "Current Line Colors"},
                                           LabelCase{"EditorUndo",
                                                     &EditorScreenTable,
                                                     {Keys::Up, Keys::Space, Letter('u')},
                                                     "Current Line Colors"},
                                           LabelCase{"EditorClick",
                                                     &EditorScreenTable,
                                                     {Keys::Space, kClickOnTheCurrentLine},
                                                     "Current Line Colors"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
