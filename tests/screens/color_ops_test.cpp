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
  bool blink;  // the field's blink state before the key
  int after;
};

class ColorOpsTest : public ::testing::TestWithParam<ValueCase> {};

void ExpectValueForm(const ValueCase& c) {
  EXPECT_EQ(ApplyColorOp(c.op, static_cast<ColorValue>(c.before), c.blink), c.after);
}

TEST_P(ColorOpsTest, ValueForm) { ExpectValueForm(GetParam()); }

TEST_P(ColorOpsTest, PairFormGivesTheSameValue) {
  const ValueCase& c = GetParam();
  const ColorPair p = ApplyColorOp(c.op, ColorPair{c.before % 16, c.before / 16}, c.blink);
  EXPECT_EQ(16 * p.bg + p.fg, c.after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EdgeCases, ColorOpsTest, ::testing::Values(
    ValueCase{ColorOp::ForegroundNext, 15, false, 0},      // white on black wraps to black
    ValueCase{ColorOp::ForegroundNext, 14, false, 15},
    ValueCase{ColorOp::ForegroundNext, 255, true, 240},    // background and blink kept
    ValueCase{ColorOp::ForegroundPrevious, 16, false, 31}, // black on blue to white on blue
    ValueCase{ColorOp::ForegroundPrevious, 0, false, 15},
    ValueCase{ColorOp::ForegroundPrevious, 129, true, 128},
    ValueCase{ColorOp::BackgroundNext, 112, false, 0},     // light grey wraps to black
    ValueCase{ColorOp::BackgroundNext, 240, true, 128},    // and keeps blinking
    ValueCase{ColorOp::BackgroundNext, 30, false, 46},
    ValueCase{ColorOp::BackgroundNext, 158, true, 174},
    ValueCase{ColorOp::BackgroundPrevious, 5, false, 117}, // black wraps to light grey
    ValueCase{ColorOp::BackgroundPrevious, 133, true, 245},
    ValueCase{ColorOp::BackgroundPrevious, 46, false, 30},
    ValueCase{ColorOp::ToggleBlink, 30, false, 158},
    ValueCase{ColorOp::ToggleBlink, 158, true, 30},
    ValueCase{ColorOp::ToggleBlink, 0, false, 128},
    ValueCase{ColorOp::ToggleBlink, 255, true, 127},
    ValueCase{ColorOp::ToggleBlink, 30, true, 158}));  // the toggle goes by the value alone

// Values from a file beyond 0 to 255, which no pair can hold: the drawn low byte is where the
// key starts from.
class FileValueOpsTest : public ColorOpsTest {};

TEST_P(FileValueOpsTest, ValueForm) { ExpectValueForm(GetParam()); }

INSTANTIATE_TEST_SUITE_P(BeyondAByte, FileValueOpsTest, ::testing::Values(
    ValueCase{ColorOp::ForegroundNext, 300, false, 45},   // 300 is drawn as 44
    ValueCase{ColorOp::BackgroundNext, -1, true, 143},    // -1 is drawn as 255
    ValueCase{ColorOp::ToggleBlink, 1000, false, 104}));  // 1000 is drawn as 232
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
  EXPECT_EQ(ApplyColorOp(c.op, c.before, c.blink), c.after);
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

// The blink state comes from the value before each key, as the screens take it.
TEST(ColorOpsAgreement, BothFormsAgreeForEveryValueAndKey) {
  for (int v = 0; v <= 255; ++v) {
    for (ColorOp op : kAllOps) {
      const bool blink = v > 127;
      const ColorValue value = ApplyColorOp(op, static_cast<ColorValue>(v), blink);
      const ColorPair pair = ApplyColorOp(op, ColorPair{v % 16, v / 16}, blink);
      ASSERT_EQ(16 * pair.bg + pair.fg, value) << "value " << v << " op " << static_cast<int>(op);
      ASSERT_GE(value, 0);
      ASSERT_LE(value, 255);
    }
  }
}

}  // namespace
