#include "app/command_loop.h"

#include <array>

#include "app/main_menu.h"
#include "dialogs/load_alternative.h"
#include "dialogs/scheme_chooser.h"
#include "screens/screens.h"

namespace {

// A command gets the key that ran it and returns the key it left for the commands below it,
// or nothing when the keys ended.
using Command = std::optional<KeyEvent> (*)(ScreenInputs& inputs, KeyEvent key);

template <std::optional<KeyEvent> (*screen)(ScreenInputs&)>
std::optional<KeyEvent> Screen(ScreenInputs& inputs, KeyEvent) {
  return screen(inputs);
}

std::optional<KeyEvent> Help(ScreenInputs& inputs, KeyEvent) { return MenuHelpBox(inputs.keys); }

std::optional<KeyEvent> Load(ScreenInputs& inputs, KeyEvent key) {
  LoadAlternative(inputs.keys);
  return key;
}

std::optional<KeyEvent> Schemes(ScreenInputs& inputs, KeyEvent key) {
  if (!ChooseScheme(inputs)) return std::nullopt;
  return key;
}

// A command runs when its letter (either case) or, for a letterless one, its scan code arrives.
struct MenuCommand {
  char letter;
  std::uint8_t scan;
  Command run;
};

// Tested from top to bottom on the key as the command before left it: the help box hands back
// its closing key, so closing it with L opens the load command and with Q ends the loop.
constexpr std::array<MenuCommand, 9> kCommands{{
    {'M', 0, Screen<MessageScreen>},
    {'B', 0, Screen<BoxesScreen>},
    {'A', 0, Screen<AreaScreen>},
    {'F', 0, Screen<FindScreen>},
    {'E', 0, Screen<EditorScreen>},
    {'K', 0, Screen<KeysScreen>},
    {0, Keys::F1.scan, Help},
    {'L', 0, Load},
    {'G', 0, Schemes},
}};

bool Matches(const MenuCommand& command, KeyEvent key) {
  if (command.letter != 0) return UpperLetterOf(key) == command.letter;
  return key.scan == command.scan;
}

// A key, or the key of the menu line a left press lands on; any other mouse event is no key.
// Mouse reporting stays on while the menu waits, as on the screens, whose end lets it go.
std::optional<KeyEvent> NextMenuKey(const KeyInput& keys) {
  keys.holdMouse(true);
  const std::optional<KeyOrMouse> input = NextKeyOrPress(keys);
  if (!input) return std::nullopt;
  if (input->kind == InputKind::Key) return input->key;
  const MouseEvent& mouse = input->mouse;
  if (mouse.kind != MouseKind::Press || mouse.button != MouseButton::Left) return KeyEvent{};
  return MenuKeyAt(mouse.column, mouse.row).value_or(KeyEvent{});
}

}  // namespace

void CommandLoop(ScreenInputs& inputs) {
  const std::uint8_t quitScan = Letter('q').scan;
  std::optional<KeyEvent> currentKey = KeyEvent{};
  while (currentKey && currentKey->scan != quitScan) {
    currentKey = NextMenuKey(inputs.keys);
    for (const MenuCommand& command : kCommands)
      if (currentKey && Matches(command, *currentKey))
        currentKey = command.run(inputs, *currentKey);
  }
  inputs.keys.holdMouse(false);
}
