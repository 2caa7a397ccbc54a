#pragma once
// The Windows console's input records as the program reads them: key and mouse events to the
// same key pairs and mouse reports the key decoder gives on other systems. Pure functions of
// plain records, so that they run and are tested on every system; the console module copies
// each INPUT_RECORD into one of these.
// Internal header: only src/terminal and its tests include it.
#include <cstdint>
#include <vector>

#include "textscreen/key_decoder.h"

// The bits and codes of the console's records, with the values the console gives them.
namespace ConsoleBits {
// dwControlKeyState
inline constexpr std::uint32_t RightAlt = 0x0001, LeftAlt = 0x0002, RightCtrl = 0x0004,
                               LeftCtrl = 0x0008, Shift = 0x0010, Enhanced = 0x0100;
// dwButtonState: the buttons from the left; the wheel's turn in the high word.
inline constexpr std::uint32_t LeftButton = 0x0001, RightButton = 0x0002, MiddleButton = 0x0004;
// dwEventFlags
inline constexpr std::uint32_t Moved = 0x0001, DoubleClick = 0x0002, Wheeled = 0x0004,
                               HorizontalWheeled = 0x0008;
}  // namespace ConsoleBits

// Virtual-key codes the mapping looks at.
namespace VirtualKeys {
inline constexpr std::uint16_t Cancel = 0x03, Tab = 0x09, Escape = 0x1B, Shift = 0x10,
                               Control = 0x11, Menu = 0x12, Pause = 0x13, Capital = 0x14,
                               LeftWin = 0x5B, RightWin = 0x5C, Apps = 0x5D, NumLock = 0x90,
                               Scroll = 0x91, OemPlus = 0xBB, OemMinus = 0xBD;
}

struct ConsoleKeyRecord {
  bool keyDown = true;
  std::uint16_t repeatCount = 1;
  std::uint16_t virtualKey = 0;
  std::uint16_t scanCode = 0;  // the PC's own (set 1) scan code of the key
  char16_t unicodeChar = 0;    // what the key types, 0 for none
  std::uint32_t controlState = 0;
};

struct ConsoleMouseRecord {
  std::int16_t x = 0;  // the cell, from 0
  std::int16_t y = 0;
  std::uint32_t buttonState = 0;
  std::uint32_t controlState = 0;
  std::uint32_t eventFlags = 0;
};

// The key pairs (or Ctrl-Break) of one key record, as many as it repeats; none for a release, a
// modifier alone or a key the PC keyboard has no pair for.
void ConsoleKeyItems(const ConsoleKeyRecord& key, std::vector<Decoded>& out);

// A key pressed that is more than a modifier alone: the "any key" a held window waits for.
bool PressesAKey(const ConsoleKeyRecord& key);

// The buttons held at the last mouse record, to tell presses from releases.
struct ConsoleMouseState {
  std::uint32_t buttons = 0;
};

// The mouse reports of one mouse record: a press or release per button that changed, motion,
// or a turn of the wheel.
void ConsoleMouseItems(ConsoleMouseState& state, const ConsoleMouseRecord& mouse,
                       std::vector<Decoded>& out);
