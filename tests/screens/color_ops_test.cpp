#include "screens/color_ops.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array<ColorOp, 5> kAllOps{ColorOp::ForegroundNext, ColorOp::ForegroundPrevious,
                                         ColorOp::BackgroundNext, ColorOp::BackgroundPrevious,
                                         ColorOp::ToggleBlink};

struct ValueCase {
  ColorOp op;
  int before;
  bool blink;  // BlinkState before the key
  int after;
  bool blinkAfter;
};

class ColorOpsTest : public ::testing::TestWithParam<ValueCase> {
 protected:
  void SetUp() override { ResetEditingState(); }
};

void ExpectValueForm(const ValueCase& c) {
  Editing.BlinkState = c.blink;
  ColorValue v = static_cast<ColorValue>(c.before);
  ApplyColorOp(c.op, v);
  EXPECT_EQ(v, c.after);
  EXPECT_EQ(Editing.BlinkState, c.blinkAfter);
}

TEST_P(ColorOpsTest, ValueForm) { ExpectValueForm(GetParam()); }

TEST_P(ColorOpsTest, PairFormGivesTheSameValue) {
  const ValueCase& c = GetParam();
  Editing.BlinkState = c.blink;
  ColorPair p{c.before % 16, c.before / 16};
  ApplyColorOp(c.op, p);
  EXPECT_EQ(16 * p.bg + p.fg, c.after);
  EXPECT_EQ(Editing.BlinkState, c.blinkAfter);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EdgeCases, ColorOpsTest, ::testing::Values(
    ValueCase{ColorOp::ForegroundNext, 15, false, 0, false},       // white on black wraps to black
    ValueCase{ColorOp::ForegroundNext, 14, false, 15, false},
    ValueCase{ColorOp::ForegroundNext, 255, true, 240, true},      // background and blink kept
    ValueCase{ColorOp::ForegroundPrevious, 16, false, 31, false},  // black on blue to white on blue
    ValueCase{ColorOp::ForegroundPrevious, 0, false, 15, false},
    ValueCase{ColorOp::ForegroundPrevious, 129, true, 128, true},
    ValueCase{ColorOp::BackgroundNext, 112, false, 0, false},      // light grey wraps to black
    ValueCase{ColorOp::BackgroundNext, 240, true, 128, true},      // and keeps blinking
    ValueCase{ColorOp::BackgroundNext, 30, false, 46, false},
    ValueCase{ColorOp::BackgroundNext, 158, true, 174, true},
    ValueCase{ColorOp::BackgroundPrevious, 5, false, 117, false},  // black wraps to light grey
    ValueCase{ColorOp::BackgroundPrevious, 133, true, 245, true},
    ValueCase{ColorOp::BackgroundPrevious, 46, false, 30, false},
    ValueCase{ColorOp::ToggleBlink, 30, false, 158, true},
    ValueCase{ColorOp::ToggleBlink, 158, true, 30, false},
    ValueCase{ColorOp::ToggleBlink, 0, false, 128, true},
    ValueCase{ColorOp::ToggleBlink, 255, true, 127, false}));

// Values from a file beyond 0 to 255, which no pair can hold: the drawn low byte is where the
// key starts from.
class FileValueOpsTest : public ColorOpsTest {};

TEST_P(FileValueOpsTest, ValueForm) { ExpectValueForm(GetParam()); }

INSTANTIATE_TEST_SUITE_P(BeyondAByte, FileValueOpsTest, ::testing::Values(
    ValueCase{ColorOp::ForegroundNext, 300, false, 45, false},     // 300 is drawn as 44
    ValueCase{ColorOp::BackgroundNext, -1, true, 143, true},       // -1 is drawn as 255
    ValueCase{ColorOp::ToggleBlink, 1000, false, 104, false}));    // 1000 is drawn as 232
// clang-format on

struct PairCase {
  ColorOp op;
  ColorPair before;
  bool blink;
  ColorPair after;
};

class PairOpsTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairOpsTest, StepsTheBlinkingBackgrounds) {
  const PairCase& c = GetParam();
  ResetEditingState();
  Editing.BlinkState = c.blink;
  ColorPair p = c.before;
  ApplyColorOp(c.op, p);
  EXPECT_EQ(p, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Blink, PairOpsTest,
    ::testing::Values(PairCase{ColorOp::BackgroundNext, {14, 9}, true, {14, 10}},
                      PairCase{ColorOp::BackgroundNext, {14, 15}, true, {14, 8}},
                      PairCase{ColorOp::BackgroundPrevious, {14, 8}, true, {14, 15}},
                      PairCase{ColorOp::BackgroundNext, {14, 7}, false, {14, 0}},
                      PairCase{ColorOp::BackgroundPrevious, {14, 0}, false, {14, 7}},
                      PairCase{ColorOp::ForegroundNext, {15, 9}, true, {0, 9}},
                      PairCase{ColorOp::ForegroundPrevious, {0, 9}, true, {15, 9}},
                      PairCase{ColorOp::ToggleBlink, {14, 9}, true, {14, 1}}));

// BlinkState comes from the value before each key, as the screens set it.
TEST(ColorOpsAgreement, BothFormsAgreeForEveryValueAndKey) {
  for (int v = 0; v <= 255; ++v) {
    for (ColorOp op : kAllOps) {
      const bool blink = v > 127;
      Editing.BlinkState = blink;
      ColorValue value = static_cast<ColorValue>(v);
      ApplyColorOp(op, value);
      const bool valueBlink = Editing.BlinkState;
      Editing.BlinkState = blink;
      ColorPair pair{v % 16, v / 16};
      ApplyColorOp(op, pair);
      ASSERT_EQ(16 * pair.bg + pair.fg, value) << "value " << v << " op " << static_cast<int>(op);
      ASSERT_EQ(Editing.BlinkState, valueBlink) << "value " << v;
      ASSERT_GE(value, 0);
      ASSERT_LE(value, 255);
    }
  }
}

}  // namespace
