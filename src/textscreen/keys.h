#pragma once
// Keyboard: (character code, scan code) pairs as the PC BIOS gives them, and GetKey codes.
#include <cstdint>
#include <deque>

#include "textscreen/mouse_event.h"

struct KeyEvent {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  bool operator==(const KeyEvent&) const = default;
};

namespace Keys {
inline constexpr KeyEvent Esc{27, 0x01};
inline constexpr KeyEvent Enter{13, 0x1C};
inline constexpr KeyEvent Space{32, 0x39};
inline constexpr KeyEvent Backspace{8, 0x0E};
inline constexpr KeyEvent CtrlBackspace{127, 0x0E};
inline constexpr KeyEvent Tab{9, 0x0F};
inline constexpr KeyEvent Up{0, 0x48};
inline constexpr KeyEvent Down{0, 0x50};
inline constexpr KeyEvent Left{0, 0x4B};
inline constexpr KeyEvent Right{0, 0x4D};
inline constexpr KeyEvent Home{0, 0x47};
inline constexpr KeyEvent End{0, 0x4F};
inline constexpr KeyEvent PgUp{0, 0x49};
inline constexpr KeyEvent PgDn{0, 0x51};
inline constexpr KeyEvent Insert{0, 0x52};
inline constexpr KeyEvent Delete{0, 0x53};
inline constexpr KeyEvent CtrlHome{0, 0x77};
inline constexpr KeyEvent CtrlEnd{0, 0x75};
inline constexpr KeyEvent F1{0, 0x3B};
inline constexpr KeyEvent F2{0, 0x3C};
}  // namespace Keys

// Scan code of the key that types an ASCII character on a US keyboard (0 when none).
std::uint8_t ScanCodeOf(char ch);
// The pair a plain ASCII key gives, e.g. Letter('m') == {'m', 0x32}.
KeyEvent Letter(char ch);
KeyEvent Alt(char ch);   // {0, scan code}
KeyEvent Ctrl(char ch);  // {1..26, scan code}

// GetKey codes besides characters and scan code + 128.
namespace MouseCodes {
inline constexpr int Up = 0x80, Down = 0x81, Left = 0x82, Right = 0x83, RightButton = 0x84,
                     LeftButton = 0x85;
}

struct KeyboardState {
  int MouseThresholdX = 1;
  int MouseThresholdY = 1;
  // Tests script the keyboard: while scripted, keys come from these queues and the terminal is
  // never touched; an empty queue throws KeyScriptExhausted.
  bool scripted = false;
  std::deque<KeyEvent> keys;  // for ReadKeyEvent, and for GetKey as well when codes is empty
  std::deque<int> codes;      // GetKey codes (mouse codes among them)
};

struct KeyScriptExhausted {};

extern KeyboardState Keyboard;

void ResetKeyboard();
void ScriptKeys(std::initializer_list<KeyEvent> keys);  // turns scripting on and appends

// Bring the terminal up to date, then wait for one keystroke. Mouse reports are dropped.
KeyEvent ReadKeyEvent();
// Like ReadKeyEvent, with mouse reporting on while it waits: the character code when not 0, else
// scan code + 128, or a mouse code.
int GetKey();
// Like GetKey, and a mouse event is delivered whole beside the code it gives (0 for most motion).
InputEvent GetInput();
// While held, mouse reporting stays on between reads, for a dialog that follows the pointer.
void HoldMouseReporting(bool hold);
// Bring the terminal up to date now (for text that tells the user to wait).
void PresentScreen();
