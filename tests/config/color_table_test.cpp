#include "config/color_table.h"

#include <gtest/gtest.h>

#include "textscreen/screen.h"

namespace {

TEST(ColorPairs, SplitAsForegroundAndBackground) {
  const struct {
    int value;
    ColorPair pair;
  } cases[] = {
      {4, {4, 0}},   {9, {9, 0}},     {121, {9, 7}},  {112, {0, 7}},
      {11, {11, 0}}, {1, {1, 0}},     {158, {14, 9}},  // yellow on blue, blinking
      {30, {14, 1}}, {255, {15, 15}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PairFromValue(static_cast<ColorValue>(c.value)), c.pair) << c.value;
}

// A value read from a file may lie outside 0 to 255: its pair must give it back unchanged, and
// draw in the same colours as the value itself.
TEST(ColorPairs, EveryValueSurvivesItsPair) {
  for (int v = -32768; v <= 32767; ++v) {
    const auto value = static_cast<ColorValue>(v);
    const ColorPair pair = PairFromValue(value);
    ASSERT_EQ(ValueFromPair(pair), value) << v;
    ASSERT_EQ(MakeAttr(pair.fg, pair.bg), value & 0xFF) << v;
  }
}

TEST(ColorPairs, DefaultsKeepTheirPairs) {
  ResetColorConfig();
  for (int s = 0; s < kSlotCount; ++s) ApplyDefault(static_cast<Slot>(s));
  const struct {
    Slot slot;
    ColorPair pair;
  } paired[] = {{color_asframe, {4, 0}}, {color_msgline, {9, 0}},     {color_popframe, {9, 7}},
                {color_poptext, {0, 7}}, {color_findactive, {11, 0}}, {color_findpassive, {1, 0}}};
  for (const auto& p : paired) EXPECT_EQ(PairOf(p.slot), p.pair) << InfoOf(p.slot).key;
}

}  // namespace
