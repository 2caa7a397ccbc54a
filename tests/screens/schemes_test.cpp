// The schemes built into the program: every field of every screen reaches its target in each,
// the colour-safe one in every colour vision view, and each survives the colour file.
#include "config/schemes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "program_state.h"
#include "screens/screen_fields.h"
#include "textscreen/color_vision.h"

namespace {

constexpr ColorView kEveryView[] = {ColorView::Normal, ColorView::Protan, ColorView::Deutan,
                                    ColorView::Tritan, ColorView::Achroma};

// The fields below their targets through the view, as "label 2.1:1".
std::string FieldsBelowTarget(ColorView view) {
  std::string below;
  for (const ScreenField& field : ColorScreenFields()) {
    const int tenths = AttributeContrastTenths(field.drawnValue, view);
    if (tenths < TargetTenths(field.ink))
      below += std::string(field.label) + " " + RatioText(tenths) + "; ";
  }
  return below;
}

TEST(Schemes, EveryFieldReachesItsTarget) {
  for (const Scheme& scheme : BuiltInSchemes()) {
    ResetProgramState();
    ApplyScheme(scheme);
    EXPECT_EQ(FieldsBelowTarget(ColorView::Normal), "") << scheme.name;
  }
}

TEST(Schemes, TheColourSafeOneReachesThemInEveryView) {
  ResetProgramState();
  ApplyScheme(*SchemeNamed("colour-safe"));
  for (ColorView view : kEveryView) EXPECT_EQ(FieldsBelowTarget(view), "") << ColorViewName(view);
}

// A default that reaches its target stays as it is: the scheme is the built-in colours.
TEST(Schemes, TheBuiltInOneChangesOnlyTheDefaultsBelowTheirTargets) {
  ResetProgramState();
  ApplyAllDefaults();
  const Scheme& builtIn = BuiltInSchemes().front();
  EXPECT_EQ(builtIn.name, "built-in");
  for (const ScreenField& field : ColorScreenFields())
    if (AttributeContrastTenths(field.drawnValue) >= TargetTenths(field.ink)) {
      EXPECT_EQ(builtIn.values[field.slot], InfoOf(field.slot).defaultValue) << field.label;
    }
}

// The reader takes 0 for a missing value and the screens draw one byte.
TEST(Schemes, EveryValueIsAByteTheReaderKeeps) {
  for (const Scheme& scheme : BuiltInSchemes())
    for (int s = 0; s < kSlotCount; ++s) {
      EXPECT_GT(scheme.values[s], 0) << scheme.name << " " << InfoOf(static_cast<Slot>(s)).key;
      EXPECT_LE(scheme.values[s], 255) << scheme.name << " " << InfoOf(static_cast<Slot>(s)).key;
    }
}

TEST(Schemes, FoundByTheirNamesWithTheirPairsInStep) {
  std::set<std::string_view> names;
  for (const Scheme& scheme : BuiltInSchemes()) {
    EXPECT_TRUE(names.insert(scheme.name).second) << scheme.name << " twice";
    EXPECT_EQ(SchemeNamed(scheme.name), &scheme);
  }
  EXPECT_EQ(SchemeNamed("Amber"), nullptr);
  EXPECT_EQ(SchemeNamed(""), nullptr);
  ResetProgramState();
  ApplyScheme(*SchemeNamed("amber"));
  EXPECT_EQ(ValueOf(color_asbar), 0x6E);
  EXPECT_EQ(PairOf(color_popframe), (ColorPair{0xE, 0x6}));
}

}  // namespace
