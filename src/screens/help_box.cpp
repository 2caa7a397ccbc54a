#include <array>

#include "screens/screen_table.h"
#include "screens/screens.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

// clang-format off
constexpr std::array<DrawStep, 10> kHelpSteps{{
    BoxStep(1, 24, Top(7), 58, Top(15), color_popframe, ColorForm::Pair, 1),
    TextStep(2, 38, Top(7), color_popframe, "\xB4"),
    TextStep(2, 43, Top(7), color_popframe, "\xC3"),
    TextStep(2, 39, Top(7), color_poptitle, "Help"),
    BoxStep(3, 25, Top(8), 57, Top(14), color_poptext, ColorForm::FreshPair, 0, true),
    TextStep(4, 27, Top(9), color_poptext, "\x18 \x19   Change foreground color", ColorForm::Pair),
    TextStep(4, 27, Top(10), color_poptext, "\x1B \x1A   Change background color", ColorForm::Pair),
    TextStep(4, 27, Top(11), color_poptext, "B     Toggle blinking", ColorForm::Pair),
    TextStep(4, 27, Top(12), color_poptext, "SPACE Change field", ColorForm::Pair),
    TextStep(4, 27, Top(13), color_poptext, "F1    Help", ColorForm::Pair),
}};
// clang-format on

}  // namespace

std::optional<KeyEvent> HelpBox(const KeyInput& keys) {
  static constexpr ScreenTable kHelp{.fields = {}, .steps = kHelpSteps};
  SaveScreen(2);
  DrawSteps(kHelp);
  const std::optional<KeyEvent> closing = keys.nextKey();
  RestoreScreen(2);
  DisposeScreen(2);
  HideCursor();
  return closing;
}
