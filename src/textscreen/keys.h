#pragma once
// Keyboard: (character code, scan code) pairs as the PC BIOS gives them, and GetKey codes.
#include <cstdint>
#include <functional>
#include <optional>

#include "textscreen/mouse_event.h"

struct KeyEvent {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  // A typed character that code page 437 lacks, for text entry; character and scan are 0 then,
  // so that no command takes it for a key of its own.
  char32_t unicode = 0;
  bool operator==(const KeyEvent&) const = default;
};

namespace Keys {
inline constexpr KeyEvent Esc{27, 0x01};
inline constexpr KeyEvent Enter{13, 0x1C};
inline constexpr KeyEvent Space{32, 0x39};
inline constexpr KeyEvent Backspace{8, 0x0E};
inline constexpr KeyEvent CtrlBackspace{127, 0x0E};
inline constexpr KeyEvent Tab{9, 0x0F};
inline constexpr KeyEvent ShiftTab{0, 0x0F};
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
// The key's character, a small letter made capital: a letter command in either case.
char UpperLetterOf(KeyEvent key);

// GetKey codes besides characters and scan code + 128.
namespace MouseCodes {
inline constexpr int Up = 0x80, Down = 0x81, Left = 0x82, Right = 0x83, RightButton = 0x84,
                     LeftButton = 0x85;
}

// The GetKey code of a key pair: the character when not 0, else scan code + 128; 0 for a
// character beyond code page 437, which has neither.
constexpr int CodeOf(KeyEvent key) {
  if (key.character != 0) return key.character;
  return key.scan != 0 ? key.scan + 128 : 0;
}

// Pointer motion summed per axis from one report to the next.
struct MouseMotion {
  bool known = false;  // no report seen yet: the first one only sets the position
  int column = 0;
  int row = 0;
  int sumX = 0;
  int sumY = 0;
};

// How far the pointer moves before motion counts as an arrow key (the picker asks for more),
// and how far it has moved since it last counted.
struct KeyboardState {
  int mouseThresholdX = 1;
  int mouseThresholdY = 1;
  MouseMotion motion;
};

extern KeyboardState Keyboard;

void ResetKeyboard();

// The GetKey code a mouse report gives, or 0 for none. Motion beyond thresholdY rows gives
// Up or Down, else beyond thresholdX columns Left or Right; then both sums start again.
int MouseCodeOf(MouseMotion& motion, const MouseEvent& event, int thresholdX, int thresholdY);

// What an input event is. A key source gives nothing else; the terminal's follows a new size
// itself, so that the loops see only keys and the mouse.
enum class InputKind : std::uint8_t { Key, Mouse, Resize };

struct WindowSize {
  int columns = 0;
  int rows = 0;
  bool operator==(const WindowSize&) const = default;
};

// A keystroke, a mouse report or a new size of the window, as it came.
struct KeyOrMouse {
  KeyOrMouse() = default;
  KeyOrMouse(KeyEvent k) : key(k) {}                              // NOLINT: a key stands for itself
  KeyOrMouse(MouseEvent m) : kind(InputKind::Mouse), mouse(m) {}  // NOLINT: so does a mouse event
  KeyOrMouse(WindowSize s) : kind(InputKind::Resize), size(s) {}  // NOLINT: and a new size
  InputKind kind = InputKind::Key;
  KeyEvent key{};
  MouseEvent mouse{};
  WindowSize size{};
  bool operator==(const KeyOrMouse&) const = default;
};

// Where a loop takes its input from: the terminal, or a list in tests. A source may end (a list
// that ran out); each loop then returns as if the user had left it. The terminal never ends.
struct KeyInput {
  // The one reader: the next event as it came, with mouse reporting on while it waits
  // (withMouse) or off.
  std::function<std::optional<KeyOrMouse>(bool withMouse)> next;
  // While held, mouse reporting stays on between reads, for a dialog that follows the pointer.
  std::function<void(bool hold)> holdMouse;
};

// The views loops take of a source. A keystroke; mouse reports are passed over.
std::optional<KeyEvent> NextKey(const KeyInput& keys);
// A GetKey code, or a mouse code; mouse events that give none are passed over.
std::optional<int> NextCode(const KeyInput& keys);
// A key or a mouse event whole, beside the GetKey code it gives (0 for most motion).
std::optional<InputEvent> NextInput(const KeyInput& keys);
// A keystroke or a mouse press (a button or a turn of the wheel) whole; motion and releases are
// passed over.
std::optional<KeyOrMouse> NextKeyOrPress(const KeyInput& keys);
