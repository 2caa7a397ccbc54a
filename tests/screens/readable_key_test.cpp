// C on a colour screen: the current field takes the nearest colours that reach its target (4.5:1
// for text, 3.0:1 for frames and lines), as the screen is shown; one step for undo; a field at
// its target stays and the note says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/screens.h"
#include "textscreen/color_vision.h"
#include "textscreen/text.h"

namespace {

const KeyEvent kC = Letter('c'), kU = Letter('u'), kR = Letter('R'), kV = Letter('v');

using ScreenRun = std::optional<KeyEvent> (*)(ScreenInputs&);

// The screen opened, `spaces` fields on, then the keys; the screen as it waits after them.
void RunKeys(ScreenRun screen, int spaces, const std::vector<KeyEvent>& keys) {
  Script.keys.assign(static_cast<std::size_t>(spaces), Keys::Space);
  Script.keys.insert(Script.keys.end(), keys.begin(), keys.end());
  screen(Inputs);
  ASSERT_TRUE(Script.ShowScreenAtEnd());
}

std::string Note() { return TextAt(25, 48, 62); }

struct FixCase {
  const char* name;
  ScreenRun screen;
  int spaces;  // to the field
  Slot slot;
  int start;  // every slot's value; -1: the built-in colours
  int fixed;  // the field's value after C
};

class ReadableKey : public ScreenTest, public ::testing::WithParamInterface<FixCase> {};

TEST_P(ReadableKey, ReachesTheTargetWithTheLeastChange) {
  const FixCase& c = GetParam();
  if (c.start >= 0)
    for (int s = 0; s < kSlotCount; ++s)
      SetSlotValue(static_cast<Slot>(s), static_cast<ColorValue>(c.start));
  RunKeys(c.screen, c.spaces, {kC});
  EXPECT_EQ(ValueOf(c.slot), c.fixed);
  if (InfoOf(c.slot).paired) {
    EXPECT_EQ(PairOf(c.slot), PairFromValue(ValueOf(c.slot)));
  }
  EXPECT_EQ(Note(), "contrast " + PadLeft(RatioText(AttributeContrastTenths(c.fixed)), 6));
}

// The built-in colours below their targets, and schemes where nothing can be read: every field
// invisible (black on black, light grey on light grey) or at 1.0:1 (dark grey on red). Text
// needs 4.5:1, a frame or a line 3.0:1, so the two kinds of field end in other colours.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReadableKey,
    ::testing::Values(
        FixCase{"FindPassiveFrameBlueOnBlack", FindScreen, 0, color_findpassive, -1, 0x09},
        FixCase{"HardReturnDarkGreyOnBlack", EditorScreen, 4, color_edithcr, -1, 0x07},
        FixCase{"CurrentQuoteBrownOnBlack", EditorScreen, 1, color_editcurquote, -1, 0x0C},
        FixCase{"AreaFrameRedOnBlack", AreaScreen, 0, color_asframe, -1, 0x06},
        FixCase{"AreaHighAccentYellowOnGrey", AreaScreen, 5, color_ashighaccent, -1, 0x70},
        FixCase{"BoxFrameLightBlueOnGrey", BoxesScreen, 0, color_popframe, -1, 0x71},
        // The keys screen shows every slot as text, yet a frame there is still a frame.
        FixCase{"KeysScreenAreaFrameAsOnItsOwnScreen", KeysScreen, 1, color_asframe, -1, 0x06},
        FixCase{"KeysScreenBarAccentAsText", KeysScreen, 16, color_msgbaraccent, 0x48, 0x4F},
        FixCase{"InvisibleTextBlackOnBlack", MessageScreen, 0, color_msgtext, 0x00, 0x0C},
        FixCase{"InvisibleLineBlackOnBlack", MessageScreen, 9, color_msgline, 0x00, 0x05},
        FixCase{"InvisibleTextGreyOnGrey", MessageScreen, 0, color_msgtext, 0x77, 0x71},
        FixCase{"InvisibleLineGreyOnGrey", MessageScreen, 9, color_msgline, 0x77, 0x78},
        FixCase{"FlatTextDarkGreyOnRed", MessageScreen, 0, color_msgtext, 0x48, 0x4F},
        FixCase{"FlatLineDarkGreyOnRed", MessageScreen, 9, color_msgline, 0x48, 0x47},
        FixCase{"FlatFindTextDarkGreyOnRed", FindScreen, 2, color_findtext, 0x48, 0x4F},
        FixCase{"FlatFindFrameDarkGreyOnRed", FindScreen, 1, color_findactive, 0x48, 0x47},
        FixCase{"BlinkingBlueOnBlackKeepsBlinking", MessageScreen, 0, color_msgtext, 0x81, 0x8D}),
    [](const ::testing::TestParamInfo<FixCase>& param) { return std::string(param.param.name); });

struct ViewCase {
  int presses;  // of V: protan, deutan, tritan, achroma
  int start;    // readable without a view
  int fixed;
};

// Each view has colours that read well without it and not through it; achroma sees the
// luminance that the contrast measures, so there C does what it does without a view.
TEST_F(ReadableKey, InAViewTheTargetIsMetAsTheViewShowsIt) {
  const ViewCase cases[] = {
      {1, 0x17, 0x1F},  // light grey on blue: 5.7:1, through protan 4.1:1
      {2, 0x5A, 0x5E},  // light green on magenta: 4.8:1, through deutan 4.0:1
      {3, 0x1D, 0x1F},  // light magenta on blue: 5.0:1, through tritan 3.9:1
      {4, 0x01, 0x0D},  // blue on black, 1.5:1 either way
  };
  for (const ViewCase& c : cases) {
    ResetScreenRun(25);
    SetSlotValue(color_msgtext, static_cast<ColorValue>(c.start));
    std::vector<KeyEvent> keys(static_cast<std::size_t>(c.presses), kV);
    keys.push_back(kC);
    RunKeys(MessageScreen, 0, keys);
    const auto view = static_cast<ColorView>(c.presses);
    EXPECT_EQ(ValueOf(color_msgtext), c.fixed) << ColorViewName(view);
    EXPECT_GE(AttributeContrastTenths(ValueOf(color_msgtext), view), kTextContrastTenths);
  }
}

TEST_F(ReadableKey, AFieldAtItsTargetStaysAndTheNoteSaysSo) {
  RunKeys(MessageScreen, 0, {kC});
  EXPECT_EQ(ValueOf(color_msgtext), 7);
  EXPECT_EQ(Note(), "readable as is ");
  // Nothing was recorded: U takes back the Down before it, and the note shows the contrast again.
  ResetScreenRun(25);
  RunKeys(MessageScreen, 0, {Keys::Up, Keys::Down, kC, kU});
  EXPECT_EQ(ValueOf(color_msgtext), 8);
  EXPECT_EQ(Note(), "contrast  2.8:1");
}

TEST_F(ReadableKey, OneCIsOneStepForUndo) {
  RunKeys(FindScreen, 0, {kC, kU});
  EXPECT_EQ(ValueOf(color_findpassive), 1);
  EXPECT_EQ(PairOf(color_findpassive), (ColorPair{1, 0}));
  ResetScreenRun(25);
  RunKeys(FindScreen, 0, {kC, kU, kU, kR});
  EXPECT_EQ(ValueOf(color_findpassive), 9);
  ResetScreenRun(25);
  RunKeys(EditorScreen, 4, {kC, kU, kR});
  EXPECT_EQ(ValueOf(color_edithcr), 7);
}

}  // namespace
