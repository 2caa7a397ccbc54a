// How far apart two colours look, and the nearest colours that reach a contrast.
#include "textscreen/readable_colors.h"

#include <gtest/gtest.h>

#include <string>

#include "textscreen/screen.h"
#include "textscreen/sgr.h"

namespace {

struct DifferenceCase {
  Cielab x, y;
  double difference;
};

// Pairs from the test data Sharma, Wu and Dalal publish with the formula: the hue terms, the
// neutral axis, the mean hue across 0 degrees and a large difference.
TEST(ColorDifference, MatchesThePublishedTestData) {
  const DifferenceCase cases[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const DifferenceCase& c : cases) {
    EXPECT_NEAR(Ciede2000(c.x, c.y), c.difference, 5e-5) << c.y.l << " " << c.y.a << " " << c.y.b;
    EXPECT_NEAR(Ciede2000(c.y, c.x), c.difference, 5e-5) << "either order";
  }
}

TEST(ColorDifference, OfTheVgaColors) {
  const Cielab white = CielabOf(VgaRgb(15)), grey = CielabOf(VgaRgb(7));
  EXPECT_NEAR(white.l, 100, 1e-3);
  EXPECT_NEAR(white.a, 0, 1e-3);
  EXPECT_NEAR(white.b, 0, 1e-3);
  EXPECT_NEAR(grey.l, 69.61, 0.01);                  // 0xAAAAAA
  EXPECT_NEAR(CielabOf(VgaRgb(1)).b, -79.60, 0.01);  // blue lies far along -b
  EXPECT_EQ(PcColorDifference(9, 9), 0);
  EXPECT_NEAR(PcColorDifference(0, 15), 100, 1e-3);              // black to white: lightness alone
  EXPECT_LT(PcColorDifference(1, 9), PcColorDifference(1, 14));  // blue nearer light blue
}

struct NearestCase {
  int attr;
  int target;
  int nearest;
};

// Worked out from the differences of the VGA colours: the foreground alone wherever that can
// reach the target, the background when no foreground can, both when neither alone can.
TEST(NearestReadable, TakesTheSmallestChangeThatReaches) {
  const NearestCase cases[] = {
      {0x07, 45, 0x07},  // light grey on black, 9.0:1: as it is
      {0x01, 30, 0x09},  // blue on black, 1.5:1: light blue on black, 4.1:1
      {0x01, 45, 0x0D},  // ... for text light blue is short: light magenta, 7.9:1
      {0x00, 45, 0x0C},  // black on black: light red on black
      {0x77, 45, 0x71},  // light grey on light grey: blue on it, 5.7:1
      {0x08, 30, 0x06},  // dark grey on black, 2.8:1: brown lies nearer than light grey
      {0x87, 45, 0x87},  // light grey on black, blinking: the blink bit changes nothing
      {0xF1, 45, 0xF1},  // blue on light grey, blinking, 5.7:1
      {0x99, 45, 0x9D},  // light blue on blue, blinking: light magenta, blink kept
  };
  for (const NearestCase& c : cases)
    EXPECT_EQ(NearestReadableAttr(c.attr, c.target), c.nearest)
        << std::hex << c.attr << " to " << std::dec << c.target;
}

struct Tier {
  bool foreground, background;
};

Tier ChangeOf(int from, int to) {
  return {ForegroundOf(from) != ForegroundOf(to), BackgroundOf(from) != BackgroundOf(to)};
}

double DifferenceOf(int from, int to) {
  return PcColorDifference(ForegroundOf(from), ForegroundOf(to)) +
         PcColorDifference(BackgroundOf(from), BackgroundOf(to));
}

// Whether some attribute changes only what `tier` allows and reaches the target.
bool ReachableWith(int attr, int target, ColorView view, Tier tier) {
  for (int f = 0; f < 16; ++f)
    for (int b = 0; b < 8; ++b) {
      const int other = MakeAttr(f, b);
      const Tier change = ChangeOf(attr, other);
      if ((!change.foreground || tier.foreground) && (!change.background || tier.background) &&
          AttributeContrastTenths(other, view) >= target)
        return true;
    }
  return false;
}

// Every attribute, both targets, every view: the target is met as the view shows the colours,
// the blink bit stays, no smaller kind of change would do, and nothing of the same kind that
// reaches the target lies nearer.
TEST(NearestReadable, EveryAttributeInEveryView) {
  for (ColorView view : {ColorView::Normal, ColorView::Protan, ColorView::Deutan, ColorView::Tritan,
                         ColorView::Achroma})
    for (int target : {kLargeTextContrastTenths, kTextContrastTenths})
      for (int attr = 0; attr < 256; ++attr) {
        const std::string what = std::string(ColorViewName(view)) + " " + std::to_string(attr) +
                                 " to " + std::to_string(target);
        const int fixed = NearestReadableAttr(attr, target, view);
        EXPECT_GE(AttributeContrastTenths(fixed, view), target) << what;
        EXPECT_EQ(fixed & 0x80, attr & 0x80) << what;
        if (AttributeContrastTenths(attr, view) >= target) {
          EXPECT_EQ(fixed, attr) << what;
          continue;
        }
        const Tier change = ChangeOf(attr, fixed);
        if (change.background) {
          EXPECT_FALSE(ReachableWith(attr, target, view, {true, false})) << what;
        }
        if (change.foreground && change.background) {
          EXPECT_FALSE(ReachableWith(attr, target, view, {false, true})) << what;
        }
        for (int f = 0; f < 16; ++f)
          for (int b = 0; b < 8; ++b) {
            const int other = MakeAttr(f, b) | (attr & 0x80);
            const Tier otherChange = ChangeOf(attr, other);
            if (otherChange.foreground == change.foreground &&
                otherChange.background == change.background &&
                AttributeContrastTenths(other, view) >= target) {
              EXPECT_LE(DifferenceOf(attr, fixed), DifferenceOf(attr, other) + 1e-9)
                  << what << ": " << other << " lies nearer";
            }
          }
      }
}

}  // namespace
