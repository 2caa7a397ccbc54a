#include "terminal/console_input.h"

#include <array>
#include <optional>

#include "textscreen/cp437.h"
#include "textscreen/key_sequences.h"

namespace {

constexpr char16_t kCtrlC = 0x03;

bool IsModifierAlone(std::uint16_t virtualKey) {
  using namespace VirtualKeys;
  for (std::uint16_t key :
       {Shift, Control, Menu, Capital, NumLock, Scroll, LeftWin, RightWin, Apps, Pause})
    if (key == virtualKey) return true;
  return false;
}

}  // namespace

bool PressesAKey(const ConsoleKeyRecord& key) {
  return key.keyDown && !IsModifierAlone(key.virtualKey);
}

namespace {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// AltGr reaches the console as right Alt with left Ctrl: with a character it only types it.
Modifiers ModifiersOf(const ConsoleKeyRecord& key) {
  using namespace ConsoleBits;
  Modifiers m{(key.controlState & Shift) != 0, (key.controlState & (LeftCtrl | RightCtrl)) != 0,
              (key.controlState & (LeftAlt | RightAlt)) != 0};
  if (m.ctrl && m.alt && key.unicodeChar >= 0x20) m.ctrl = m.alt = false;
  return m;
}

// The ASCII character the key types without Shift, for Alt with a key of the main block.
std::optional<std::uint8_t> UnshiftedAscii(std::uint16_t virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<std::uint8_t>(virtualKey);
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<std::uint8_t>(virtualKey);
  if (virtualKey == VirtualKeys::OemMinus) return static_cast<std::uint8_t>('-');
  if (virtualKey == VirtualKeys::OemPlus) return static_cast<std::uint8_t>('=');
  return std::nullopt;
}

bool IsSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; }

// What a typed character gives: the control keys as the BIOS has them, every other character
// in code page 437 with the scan code of the key that typed it, or as itself where the code
// page lacks it (a character beyond the 16 bits of one record is dropped).
std::optional<Decoded> TypedItem(const ConsoleKeyRecord& key, bool ctrl) {
  const char16_t ch = key.unicodeChar;
  if (ch == kCtrlC && ctrl) return BreakItem();
  if (ch == 0x08) return KeyItem(Keys::Backspace);
  if (ch == 0x7F) return KeyItem(Keys::CtrlBackspace);
  if (ch == Keys::Esc.character) return KeyItem(Keys::Esc);
  if (ch < 0x20) return ControlItem(static_cast<std::uint8_t>(ch), 0x08);
  const std::optional<std::uint8_t> byte = Cp437FromUnicode(ch);
  if (!byte) return IsSurrogate(ch) ? std::nullopt : std::optional(KeyItem(KeyEvent{0, 0, ch}));
  const std::uint8_t scan = key.scanCode != 0 && key.scanCode < 0x80
                                ? static_cast<std::uint8_t>(key.scanCode)
                                : ScanCodeOf(static_cast<char>(*byte));
  return KeyItem(KeyEvent{*byte, scan});
}

std::optional<Decoded> KeyItemOf(const ConsoleKeyRecord& key) {
  if (key.virtualKey == VirtualKeys::Cancel) return BreakItem();  // Ctrl+Break
  const Modifiers m = ModifiersOf(key);
  const auto scan = static_cast<std::uint8_t>(key.scanCode & 0x7F);
  const bool enhanced = (key.controlState & ConsoleBits::Enhanced) != 0;
  // Wine's console in a terminal gives Esc no character.
  if (key.virtualKey == VirtualKeys::Escape && key.unicodeChar == 0 && !m.ctrl && !m.alt)
    return KeyItem(Keys::Esc);
  // The cursor, editing and function keys, and the keypad's with Num Lock off, type nothing.
  if (key.unicodeChar == 0 || key.virtualKey == VirtualKeys::Tab || enhanced) {
    if (std::optional<Decoded> item = ModifiedKeyItem(scan, m.shift, m.ctrl, m.alt)) return item;
  }
  if (m.alt && !m.ctrl) {
    const std::optional<std::uint8_t> ascii = UnshiftedAscii(key.virtualKey);
    return ascii ? AltItem(*ascii) : std::nullopt;
  }
  if (key.unicodeChar == 0) return std::nullopt;
  return TypedItem(key, m.ctrl);
}

struct ButtonBit {
  std::uint32_t bit;
  MouseButton button;
};

constexpr std::array kButtonBits{
    ButtonBit{ConsoleBits::LeftButton, MouseButton::Left},
    ButtonBit{ConsoleBits::RightButton, MouseButton::Right},
    ButtonBit{ConsoleBits::MiddleButton, MouseButton::Middle},
};

// Motion reports one button: the first held, left before right before middle.
MouseButton ButtonHeld(std::uint32_t buttons) {
  for (const ButtonBit& b : kButtonBits)
    if ((buttons & b.bit) != 0) return b.button;
  return MouseButton::None;
}

}  // namespace

void ConsoleKeyItems(const ConsoleKeyRecord& key, std::vector<Decoded>& out) {
  if (!key.keyDown) {
    // A character composed on the keypad with Alt held arrives as Alt is let go; as from the
    // BIOS, it comes from no key of its own.
    if (key.virtualKey == VirtualKeys::Menu && key.unicodeChar != 0) {
      ConsoleKeyRecord composed = key;
      composed.scanCode = 0;
      if (std::optional<Decoded> item = TypedItem(composed, false)) out.push_back(*item);
    }
    return;
  }
  if (IsModifierAlone(key.virtualKey)) return;
  const std::optional<Decoded> item = KeyItemOf(key);
  if (!item) return;
  const int repeats = key.repeatCount > 0 ? key.repeatCount : 1;
  for (int i = 0; i < repeats; ++i) out.push_back(*item);
}

void ConsoleMouseItems(ConsoleMouseState& state, const ConsoleMouseRecord& mouse,
                       std::vector<Decoded>& out) {
  using namespace ConsoleBits;
  MouseEvent event;
  event.column = mouse.x + 1;
  event.row = mouse.y + 1;
  if ((mouse.eventFlags & HorizontalWheeled) != 0) return;
  if ((mouse.eventFlags & Wheeled) != 0) {
    const auto turn = static_cast<std::int16_t>(mouse.buttonState >> 16);
    if (turn == 0) return;
    event.button = turn > 0 ? MouseButton::WheelUp : MouseButton::WheelDown;
    event.kind = MouseKind::Press;
    out.push_back(MouseItem(event));
    return;
  }
  const std::uint32_t buttons = mouse.buttonState & (LeftButton | RightButton | MiddleButton);
  if ((mouse.eventFlags & Moved) != 0 && buttons == state.buttons) {
    event.button = ButtonHeld(buttons);
    event.kind = MouseKind::Motion;
    out.push_back(MouseItem(event));
    return;
  }
  for (const ButtonBit& b : kButtonBits) {
    const bool now = (buttons & b.bit) != 0;
    if (now == ((state.buttons & b.bit) != 0)) continue;
    event.button = b.button;
    event.kind = now ? MouseKind::Press : MouseKind::Release;
    out.push_back(MouseItem(event));
  }
  state.buttons = buttons;
}
