#include "app/command_loop.h"

#include <array>

#include "config/load_alternative.h"
#include "config/run_state.h"
#include "screens/screens.h"

namespace {

constexpr std::uint8_t kQuitScan = 0x10;
constexpr std::uint8_t kF1Scan = 0x3B;

// A command runs when its letter (either case) or, for a letterless one, its scan code arrives.
struct MenuCommand {
  char letter;
  std::uint8_t scan;
  void (*run)();
};

// Tested from top to bottom on the key as the command before left it: the help box hands back
// its closing key, so closing it with L opens the load command and with Q ends the loop.
constexpr std::array<MenuCommand, 7> kCommands{{
    {'M', 0, MessageScreen},
    {'B', 0, BoxesScreen},
    {'A', 0, AreaScreen},
    {'F', 0, FindScreen},
    {'E', 0, EditorScreen},
    {0, kF1Scan, HelpBox},
    {'L', 0, LoadAlternative},
}};

char UpperCharacter(KeyEvent key) {
  const char c = static_cast<char>(key.character);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Matches(const MenuCommand& command, KeyEvent key) {
  if (command.letter != 0) return UpperCharacter(key) == command.letter;
  return key.scan == command.scan;
}

}  // namespace

void CommandLoop() {
  while (Run.CurrentKey.scan != kQuitScan) {
    Run.CurrentKey = ReadKeyEvent();
    for (const MenuCommand& command : kCommands)
      if (Matches(command, Run.CurrentKey)) command.run();
  }
}
