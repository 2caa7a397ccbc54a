#include <array>

#include "screens/screen_table.h"
#include "screens/screens.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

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

// The box with its title, cleared inside; the key lines follow.
constexpr std::array<DrawStep, 5> kBoxSteps{{
    BoxStep(Frame, 24, Top(7), 58, Top(22), color_popframe, ColorForm::Pair, 1),
    TextStep(Title, 38, Top(7), color_popframe, "\xB4"),
    TextStep(Title, 43, Top(7), color_popframe, "\xC3"),
    TextStep(Title, 39, Top(7), color_poptitle, "Help"),
    BoxStep(Inside, 25, Top(8), 57, Top(21), color_poptext, ColorForm::FreshPair, 0, true),
}};

template <std::size_t lines>
constexpr std::array<DrawStep, kBoxSteps.size() + lines> BoxWith(
    const std::array<DrawStep, lines>& keyLines) {
  std::array<DrawStep, kBoxSteps.size() + lines> steps{};
  for (std::size_t i = 0; i < kBoxSteps.size(); ++i) steps[i] = kBoxSteps[i];
  for (std::size_t i = 0; i < lines; ++i) steps[kBoxSteps.size() + i] = keyLines[i];
  return steps;
}

// clang-format off
constexpr auto kScreenHelpSteps = BoxWith<12>({{
    KeyLine(9, "\x18 \x19   Change foreground color"),
    KeyLine(10, "\x1B \x1A   Change background color"),
    KeyLine(11, "B     Toggle blinking"),
    KeyLine(12, "SPACE Change field"),
    KeyLine(13, "TAB   Next, SHIFT+TAB previous"),
    KeyLine(14, "D C   Default, readable colors"),
    KeyLine(15, "U R   Undo, redo"),
    KeyLine(16, "P     Palette"),
    KeyLine(17, "V     Color vision view"),
    KeyLine(18, "ESC   Back to the menu"),
    KeyLine(19, "F1    Help"),
    KeyLine(20, "CLICK Pick a field; wheel \x18 \x19"),
}});

constexpr auto kMenuHelpSteps = BoxWith<11>({{
    KeyLine(9, "M     Message screen"),
    KeyLine(10, "E     Editor screen"),
    KeyLine(11, "A     Area-selection screen"),
    KeyLine(12, "F     Find screen"),
    KeyLine(13, "B     Boxes (dialogs/help)"),
    KeyLine(14, "K     All colors by key"),
    KeyLine(15, "L     Load a color file"),
    KeyLine(16, "G     Built-in schemes"),
    KeyLine(17, "Q     Quit, then save"),
    KeyLine(18, "F1    Help"),
    KeyLine(19, "CLICK Open an entry"),
}});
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

// Over whatever is on the screen, until a key or a press closes it.
std::optional<KeyEvent> ShowHelp(std::span<const DrawStep> steps, const KeyInput& keys) {
  const ScreenTable help{.fields = {}, .steps = steps};
  std::optional<KeyEvent> closing;
  {
    const auto draw = [&help] { DrawSteps(help, ShownFacts{}); };  // the box shows no facts
    const ScreenLayer layer(draw);
    draw();
    closing = ClosingInput(keys);
  }
  HideCursor();
  return closing;
}

}  // namespace

std::optional<KeyEvent> HelpBox(const KeyInput& keys) { return ShowHelp(kScreenHelpSteps, keys); }

std::optional<KeyEvent> MenuHelpBox(const KeyInput& keys) { return ShowHelp(kMenuHelpSteps, keys); }
