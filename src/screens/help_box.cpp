#include <array>

#include "screens/screen_table.h"
#include "screens/screens.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

// Step ids, in drawing order: the frame, the title set into its top edge, the cleared inside and
// the lines naming the keys.
enum Step : int {
  Frame = 1,
  Title,
  Inside,
  KeyLines,
};

// A line of the key list, in the inside's colours.
constexpr DrawStep KeyLine(int row, std::string_view text) {
  return TextStep(KeyLines, 27, Top(row), color_poptext, text, ColorForm::Pair);
}

// clang-format off
constexpr std::array<DrawStep, 17> kHelpSteps{{
    BoxStep(Frame, 24, Top(7), 58, Top(22), color_popframe, ColorForm::Pair, 1),
    TextStep(Title, 38, Top(7), color_popframe, "\xB4"),
    TextStep(Title, 43, Top(7), color_popframe, "\xC3"),
    TextStep(Title, 39, Top(7), color_poptitle, "Help"),
    BoxStep(Inside, 25, Top(8), 57, Top(21), color_poptext, ColorForm::FreshPair, 0, true),
    KeyLine(9, "\x18 \x19   Change foreground color"),
    KeyLine(10, "\x1B \x1A   Change background color"),
    KeyLine(11, "B     Toggle blinking"),
    KeyLine(12, "SPACE Change field"),
    KeyLine(13, "TAB   Next, SHIFT+TAB previous"),
    KeyLine(14, "D     Default color"),
    KeyLine(15, "U R   Undo, redo"),
    KeyLine(16, "P     Palette"),
    KeyLine(17, "V     Color vision view"),
    KeyLine(18, "ESC   Back to the menu"),
    KeyLine(19, "F1    Help"),
    KeyLine(20, "CLICK Pick a field; wheel \x18 \x19"),
}};
// clang-format on

// A key, or a press of a mouse button (a turn of the wheel too), which closes the box without
// standing for any key.
std::optional<KeyEvent> ClosingInput(const KeyInput& keys) {
  for (;;) {
    const std::optional<KeyOrMouse> input = NextKeyOrPress(keys);
    if (!input) return std::nullopt;
    if (input->kind == InputKind::Key) return input->key;
    if (input->mouse.kind == MouseKind::Press) return KeyEvent{};
  }
}

}  // namespace

std::optional<KeyEvent> HelpBox(const KeyInput& keys) {
  static constexpr ScreenTable kHelp{.fields = {}, .steps = kHelpSteps};
  std::optional<KeyEvent> closing;
  {
    const ScreenBeneath beneath;
    DrawSteps(kHelp, ShownFacts{});  // the box shows no facts
    closing = ClosingInput(keys);
  }
  HideCursor();
  return closing;
}
