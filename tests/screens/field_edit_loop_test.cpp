// The field loop on a stand-in screen of two fields, and the help box.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "screen_fixture.h"
#include "screens/screen_table.h"
#include "screens/screens.h"

namespace {

const std::array<DrawStep, 1> kSteps{{
    FieldStatusStep(1),
}};

const std::array<ColorField, 2> kFields{{
    {"One", 5, color_msgtext, false, {1, 1}},
    {"Two", 5, color_msgline, true, {1, 1}},
}};

ScreenTable StandIn() { return ScreenTable{.fields = kFields, .steps = kSteps}; }

TEST_F(ScreenTest, FieldStatusShowsLabelAndValueInWhiteOnBlue) {
  ValueOf(color_msgtext) = 300;  // from a file: drawn, shown and edited as its low byte 44
  FieldEditLoop(StandIn(), Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  EXPECT_EQ(TextAt(25, 8, 12), "One  ");
  EXPECT_EQ(TextAt(25, 77, 79), " 44");
  EXPECT_EQ(RunAttr(25, 8, 12), 0x1F);
  EXPECT_EQ(RunAttr(25, 77, 79), 0x1F);
}

TEST_F(ScreenTest, PairFieldSetsItsValueFromThePairAfterEveryKey) {
  PairOf(color_msgline) = ColorPair{14, 1};
  ValueOf(color_msgline) = 9;
  ScriptKeys({Keys::Space, Keys::F2, Keys::Esc});
  EXPECT_EQ(FieldEditLoop(StandIn(), Inputs), Keys::Esc);
  EXPECT_EQ(ValueOf(color_msgline), 30);
}

// A pair field holding a file's value beyond a byte: a key that changes nothing keeps the
// number, a colour key starts from the drawn low byte, as in a plain field.
struct PairFileValueCase {
  int value;
  KeyEvent key;
  int after;
};

class PairFileValueTest : public ScreenTest,
                          public ::testing::WithParamInterface<PairFileValueCase> {};

TEST_P(PairFileValueTest, EditsTheDrawnLowByte) {
  const PairFileValueCase& c = GetParam();
  ValueOf(color_msgline) = static_cast<ColorValue>(c.value);
  SyncPairFromValue(color_msgline);
  ScriptKeys({Keys::Space, c.key, Keys::Esc});
  FieldEditLoop(StandIn(), Inputs);
  EXPECT_EQ(ValueOf(color_msgline), c.after);
  EXPECT_EQ(PairOf(color_msgline), PairFromValue(static_cast<ColorValue>(c.after)));
}

INSTANTIATE_TEST_SUITE_P(
    BeyondAByte, PairFileValueTest,
    ::testing::Values(PairFileValueCase{300, Keys::F2, 300},
                      PairFileValueCase{300, Keys::Right, 60},   // drawn as 44: background 2 to 3
                      PairFileValueCase{-5, Keys::Right, 139},   // drawn as 251: the blink stays
                      PairFileValueCase{4000, Keys::Left, 144},  // drawn as 160
                      PairFileValueCase{-5, Keys::Up, 252},
                      PairFileValueCase{1000, Letter('b'), 104}));  // drawn as 232

// The blink state after the last key: taken from the field before a key, set to the new state
// by B, in a plain field (1) and in a pair field (2).
struct BlinkStateCase {
  int field;
  int value;
  KeyEvent key;
  bool after;
};

class BlinkStateTest : public ScreenTest, public ::testing::WithParamInterface<BlinkStateCase> {};

TEST_P(BlinkStateTest, FollowsTheFieldAndTheBlinkKey) {
  const BlinkStateCase& c = GetParam();
  const Slot slot = c.field == 1 ? color_msgtext : color_msgline;
  ValueOf(slot) = static_cast<ColorValue>(c.value);
  SyncPairFromValue(slot);
  Editing.blinkState = !c.after;
  if (c.field == 2) ScriptKeys({Keys::Space});
  ScriptKeys({c.key});
  FieldEditLoop(StandIn(), Inputs);
  EXPECT_EQ(Editing.blinkState, c.after);
}

INSTANTIATE_TEST_SUITE_P(Keys, BlinkStateTest,
                         ::testing::Values(BlinkStateCase{1, 0x9E, Keys::Right, true},
                                           BlinkStateCase{1, 0x1E, Keys::Left, false},
                                           BlinkStateCase{1, 0x1E, Letter('b'), true},
                                           BlinkStateCase{1, 0x9E, Letter('B'), false},
                                           BlinkStateCase{2, 0x1E, Letter('b'), true},
                                           BlinkStateCase{2, 0x9E, Letter('b'), false},
                                           BlinkStateCase{2, 0x9E, Keys::F2, true}));

// Whatever unwinds through the loop, the screen is no longer the open one afterwards.
TEST_F(ScreenTest, UnwindingLeavesNoOpenScreen) {
  struct Thrown {};
  static const std::array<DrawStep, 2> steps{{
      FieldStatusStep(1),
      CallStep(2, [](const ShownFacts&) { throw Thrown{}; }),
  }};
  const ScreenTable throwing{.fields = kFields, .steps = steps};
  EXPECT_THROW(FieldEditLoop(throwing, Inputs), Thrown);
  EXPECT_FALSE(IsOpenScreen(throwing));
  ScriptKeys({Keys::Esc});
  EXPECT_EQ(FieldEditLoop(StandIn(), Inputs), Keys::Esc);  // a later visit runs as ever
}

// The help box over a stand-in for the menu: it hands back its closing key and leaves the screen
// beneath exactly as it was.
class HelpBoxTest : public ScreenTest, public ::testing::WithParamInterface<KeyEvent> {};

TEST_P(HelpBoxTest, ReturnsTheClosingKeyAndRestores) {
  DrawPatternScreen();
  const ScreenState beneath = Screen;
  ScriptKeys({GetParam()});
  EXPECT_EQ(HelpBox(Inputs.keys), GetParam());
  EXPECT_TRUE(Screen.cells == beneath.cells);
  EXPECT_EQ(Screen.cursor, beneath.cursor);
}

INSTANTIATE_TEST_SUITE_P(ClosingKeys, HelpBoxTest,
                         ::testing::Values(Keys::Esc, Letter('l'), Letter('q'), Keys::Space,
                                           Letter('m')));

// A press of any mouse button, the wheel too, closes the box as a key does, standing for no key;
// a release or motion does not.
TEST_F(ScreenTest, AMousePressClosesTheHelpBox) {
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::WheelUp}) {
    DrawPatternScreen();
    const ScreenState beneath = Screen;
    Script.keys = {MouseEvent{MouseButton::None, MouseKind::Motion, 30, 10},
                   MouseEvent{MouseButton::Left, MouseKind::Release, 30, 10},
                   MouseEvent{button, MouseKind::Press, 30, 10}, Letter('q')};
    EXPECT_EQ(HelpBox(Inputs.keys), KeyEvent{});
    EXPECT_EQ(Script.keys.size(), 1u) << "the key after the press is left for the caller";
    EXPECT_TRUE(Screen.cells == beneath.cells);
    EXPECT_EQ(Screen.cursor, beneath.cursor);
  }
}

TEST_F(ScreenTest, HelpBoxPicture) {
  DrawPatternScreen();
  EXPECT_EQ(HelpBox(Inputs.keys), std::nullopt);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
  auto inside = [](const std::string& text) {
    return "\xB3  " + text + std::string(31 - text.size(), ' ') + "\xB3";
  };
  const std::string rows[] = {
      "\xDA" + std::string(13, '\xC4') +
          "\xB4"
          "Help\xC3" +
          std::string(14, '\xC4') + "\xBF",
      inside(""),
      inside("\x18 \x19   Change foreground color"),
      inside("\x1B \x1A   Change background color"),
      inside("B     Toggle blinking"),
      inside("SPACE Change field"),
      inside("TAB   Next, SHIFT+TAB previous"),
      inside("D C   Default, readable colors"),
      inside("U R   Undo, redo"),
      inside("P     Palette"),
      inside("V     Color vision view"),
      inside("ESC   Back to the menu"),
      inside("F1    Help"),
      inside("CLICK Pick a field; wheel \x18 \x19"),
      inside(""),
      "\xC0" + std::string(33, '\xC4') + "\xD9",
  };
  for (int i = 0; i < 16; ++i) EXPECT_EQ(TextAt(7 + i, 24, 58), rows[i]) << "row " << 7 + i;
  EXPECT_EQ(RunAttr(7, 24, 37), 121);
  EXPECT_EQ(RunAttr(7, 39, 42), 30);
  EXPECT_EQ(RunAttr(22, 24, 58), 121);
  for (int row = 8; row <= 21; ++row) EXPECT_EQ(RunAttr(row, 25, 57), 112) << row;
  for (int row = 8; row <= 21; ++row) {
    EXPECT_EQ(RunAttr(row, 24, 24), 121) << row;
    EXPECT_EQ(RunAttr(row, 58, 58), 121) << row;
  }
  // Nothing outside the box: the pattern beneath stays around it.
  EXPECT_EQ(TextAt(6, 24, 58).find('\xC4'), std::string::npos);
  EXPECT_EQ(TextAt(23, 24, 58).find('\xC4'), std::string::npos);
}

}  // namespace
