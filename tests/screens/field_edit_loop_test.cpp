// The loop's order of work, on a stand-in screen whose steps record what is drawn.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/screen_table.h"
#include "screens/screens.h"

namespace {

std::string Log;

void Note(const char* what) {
  if (!Log.empty()) Log += ' ';
  Log += what;
}

const std::array<DrawStep, 4> kSteps{{
    CallStep(1, [] { Note("s1"); }),
    CallStep(2, [] { Note("s2"); }),
    CallStep(3, [] { Note("s3"); }),
    FieldStatusStep(4),
}};

const std::array<ColorField, 2> kFields{{
    {"One", 5, color_msgtext, false, {1, 1}, {3, 3}},
    {"Two", 5, color_msgline, true, {2, 2}},
}};

ScreenTable StandIn(bool repaint) {
  return ScreenTable{
      .fields = kFields,
      .steps = kSteps,
      .repaintAfterKey = repaint,
      .extraScan = 0x52,
      .extraKey = [] { Note("extra"); },
      .onEntry = [] { Note("entry"); },
      .background = [] { Note("background"); },
      .statusUpdate = [] { Note(CurrentField().label == "One" ? "status1" : "status2"); },
  };
}

struct LoopCase {
  const char* name;
  bool repaint;
  std::vector<KeyEvent> keys;
  std::string log;
};

class FieldEditLoopTest : public ScreenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(FieldEditLoopTest, DrawsInItsStepOrder) {
  const LoopCase& c = GetParam();
  Log.clear();
  const ScreenTable table = StandIn(c.repaint);
  ::Run.CurrentKey = Letter('x');
  Keyboard.scripted = true;
  Keyboard.keys.assign(c.keys.begin(), c.keys.end());
  Keyboard.keys.push_back(Keys::Esc);
  FieldEditLoop(table);
  EXPECT_EQ(Log, c.log);
}

// The entry draws "entry background s1 s2 s3"; Esc redraws the current field once more.
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldEditLoopTest,
    ::testing::Values(LoopCase{"EscAlone", false, {}, "entry background s1 s2 s3 s1 s3 status1"},
                      LoopCase{"KeyThatChangesNothing",
                               false,
                               {Keys::F2},
                               "entry background s1 s2 s3 s1 s3 status1 s1 s3 status1"},
                      LoopCase{"SpaceRedrawsTheFieldItLeaves",
                               false,
                               {Keys::Space},
                               "entry background s1 s2 s3 s1 s3 status2 s2 status2"},
                      LoopCase{"ExtraKey",
                               false,
                               {Keys::Insert},
                               "entry background s1 s2 s3 extra s1 s3 status1 s1 s3 status1"},
                      LoopCase{
                          "RepaintAfterEveryKey",
                          true,
                          {Keys::Space},
                          "entry background s1 s2 s3 s1 s3 s1 s2 s3 status2 s2 s1 s2 s3 status2"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScreenTest, FieldStatusShowsLabelAndValueInWhiteOnBlue) {
  ValueOf(color_msgtext) = 300;  // from a file: drawn, shown and edited as its low byte 44
  const ScreenTable table = StandIn(false);
  ::Run.CurrentKey = Letter('x');
  ScriptKeys({});
  EXPECT_THROW(FieldEditLoop(table), KeyScriptExhausted);
  EXPECT_EQ(TextAt(25, 8, 12), "One  ");
  EXPECT_EQ(TextAt(25, 77, 79), " 44");
  EXPECT_EQ(RunAttr(25, 8, 12), 0x1F);
  EXPECT_EQ(RunAttr(25, 77, 79), 0x1F);
}

TEST_F(ScreenTest, PairFieldSetsItsValueFromThePairAfterEveryKey) {
  PairOf(color_msgline) = ColorPair{14, 1};
  ValueOf(color_msgline) = 9;
  ScriptKeys({Keys::Space, Keys::F2, Keys::Esc});
  ::Run.CurrentKey = Letter('x');
  Log.clear();
  FieldEditLoop(StandIn(false));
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
  ::Run.CurrentKey = Letter('x');
  FieldEditLoop(StandIn(false));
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

// The help box over a stand-in for the menu: it hands back its closing key and leaves the screen
// beneath exactly as it was.
class HelpBoxTest : public ScreenTest, public ::testing::WithParamInterface<KeyEvent> {};

TEST_P(HelpBoxTest, ReturnsTheClosingKeyAndRestores) {
  DrawPatternScreen();
  const ScreenState beneath = Screen;
  ScriptKeys({GetParam()});
  HelpBox();
  EXPECT_EQ(::Run.CurrentKey, GetParam());
  EXPECT_TRUE(Screen.cells == beneath.cells);
  EXPECT_EQ(Screen.cursor, beneath.cursor);
  EXPECT_FALSE(ScreenSlots[1].used);
}

INSTANTIATE_TEST_SUITE_P(ClosingKeys, HelpBoxTest,
                         ::testing::Values(Keys::Esc, Letter('l'), Letter('q'), Keys::Space,
                                           Letter('m')));

TEST_F(ScreenTest, HelpBoxPicture) {
  DrawPatternScreen();
  ScriptKeys({});
  EXPECT_THROW(HelpBox(), KeyScriptExhausted);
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
      inside("F1    Help"),
      inside(""),
      "\xC0" + std::string(33, '\xC4') + "\xD9",
  };
  for (int i = 0; i < 9; ++i) EXPECT_EQ(TextAt(7 + i, 24, 58), rows[i]) << "row " << 7 + i;
  EXPECT_EQ(RunAttr(7, 24, 37), 121);
  EXPECT_EQ(RunAttr(7, 39, 42), 30);
  EXPECT_EQ(RunAttr(15, 24, 58), 121);
  for (int row = 8; row <= 14; ++row) EXPECT_EQ(RunAttr(row, 25, 57), 112) << row;
  EXPECT_EQ(TextAt(6, 24, 58).find('\xC4'), std::string::npos);  // nothing outside the box
}

}  // namespace
