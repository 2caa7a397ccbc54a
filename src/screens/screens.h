#pragma once
// The colour screens and the help box, and what they take from outside the program.
#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "textscreen/keys.h"

// The date and time of the start as the message header shows them; the default is the first
// minute of 2000.
struct DateTexts {
  std::string dayText = "01";  // each text two characters
  int monthNumber = 1;         // 1 to 12
  std::string yearText = "00";
  std::string hourText = "00";
  std::string minuteText = "00";
};

struct ScreenInputs {
  KeyInput keys;
  DateTexts dateTexts{};                   // the message header's date and time
  std::function<std::size_t()> freeBytes;  // the free memory the message status bar shows
  std::mt19937 random{};                   // numbers the editor's sample status bar
};

// Each screen runs until Esc and returns it, or nothing when the keys ended first.
std::optional<KeyEvent> MessageScreen(ScreenInputs& inputs);
std::optional<KeyEvent> EditorScreen(ScreenInputs& inputs);
std::optional<KeyEvent> AreaScreen(ScreenInputs& inputs);
std::optional<KeyEvent> FindScreen(ScreenInputs& inputs);
std::optional<KeyEvent> BoxesScreen(ScreenInputs& inputs);
// Every slot of the file, by its key, in the file's order.
std::optional<KeyEvent> KeysScreen(ScreenInputs& inputs);
// The help box with the colour screens' keys, or with the main menu's: the key that closed it
// (no key at all, {0, 0}, when a mouse press closed it), or nothing when the keys ended first.
std::optional<KeyEvent> HelpBox(const KeyInput& keys);
std::optional<KeyEvent> MenuHelpBox(const KeyInput& keys);
