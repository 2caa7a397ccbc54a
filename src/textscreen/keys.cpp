#include "textscreen/keys.h"

#include <array>
#include <cctype>

KeyboardState Keyboard;

namespace {

// Set-1 scan codes of the US keyboard, by the ASCII character the key types (shifted or not).
constexpr std::array<std::uint8_t, 128> MakeScanTable() {
  std::array<std::uint8_t, 128> t{};
  // Codes run on along a row, so the place in the string gives the code: 'm' at index 7 gives 0x2B
  // + 7 = 0x32. Both strings must be equally long.
  auto row = [&t](const char* unshifted, const char* shifted, std::uint8_t first) {
    for (std::uint8_t i = 0; unshifted[i] != 0; ++i) {
      t[static_cast<unsigned char>(unshifted[i])] = static_cast<std::uint8_t>(first + i);
      t[static_cast<unsigned char>(shifted[i])] = static_cast<std::uint8_t>(first + i);
    }
  };
  row("1234567890-=", "!@#$%^&*()_+", 0x02);
  row("qwertyuiop[]", "QWERTYUIOP{}", 0x10);
  row("asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E);
  row("\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B);
  for (KeyEvent key :
       {Keys::Space, Keys::Esc, Keys::Backspace, Keys::CtrlBackspace, Keys::Tab, Keys::Enter})
    t[key.character] = key.scan;
  return t;
}

constexpr std::array<std::uint8_t, 128> kScanCodes = MakeScanTable();

int MotionCode(MouseMotion& m, int thresholdX, int thresholdY) {
  const int code = m.sumY < -thresholdY   ? MouseCodes::Up
                   : m.sumY > thresholdY  ? MouseCodes::Down
                   : m.sumX < -thresholdX ? MouseCodes::Left
                   : m.sumX > thresholdX  ? MouseCodes::Right
                                          : 0;
  if (code != 0) {
    m.sumX = 0;
    m.sumY = 0;
  }
  return code;
}

InputEvent WithCode(const KeyOrMouse& event) {
  if (event.kind == InputKind::Key) return InputEvent{CodeOf(event.key), false, {}};
  return InputEvent{
      MouseCodeOf(Keyboard.motion, event.mouse, Keyboard.mouseThresholdX, Keyboard.mouseThresholdY),
      true, event.mouse};
}

}  // namespace

std::uint8_t ScanCodeOf(char ch) {
  // A plain char may be negative, which would index before the table.
  const auto u = static_cast<unsigned char>(ch);
  return u < 128 ? kScanCodes[u] : 0;
}

KeyEvent Letter(char ch) { return KeyEvent{static_cast<std::uint8_t>(ch), ScanCodeOf(ch)}; }

KeyEvent Alt(char ch) { return KeyEvent{0, ScanCodeOf(ch)}; }

KeyEvent Ctrl(char ch) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Holds for letters only: 'C' becomes 'c', then 3 with scan code 0x2E.
  return KeyEvent{static_cast<std::uint8_t>(lower - 'a' + 1), ScanCodeOf(lower)};
}

char UpperLetterOf(KeyEvent key) {
  const char c = static_cast<char>(key.character);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void ResetKeyboard() { Keyboard = KeyboardState{}; }

int MouseCodeOf(MouseMotion& motion, const MouseEvent& event, int thresholdX, int thresholdY) {
  if (motion.known) {
    motion.sumX += event.column - motion.column;
    motion.sumY += event.row - motion.row;
  }
  motion.known = true;
  motion.column = event.column;
  motion.row = event.row;
  if (event.kind == MouseKind::Motion) return MotionCode(motion, thresholdX, thresholdY);
  if (event.kind == MouseKind::Release) return 0;
  switch (event.button) {
    case MouseButton::Left:
      return MouseCodes::LeftButton;
    case MouseButton::Right:
      return MouseCodes::RightButton;
    case MouseButton::WheelUp:
      return MouseCodes::Up;
    case MouseButton::WheelDown:
      return MouseCodes::Down;
    case MouseButton::Middle:
    case MouseButton::None:
      return 0;
  }
  return 0;
}

std::optional<KeyEvent> NextKey(const KeyInput& keys) {
  for (;;) {
    const std::optional<KeyOrMouse> event = keys.next(false);
    if (!event) return std::nullopt;
    if (event->kind == InputKind::Key) return event->key;
  }
}

std::optional<InputEvent> NextInput(const KeyInput& keys) {
  for (;;) {
    const std::optional<KeyOrMouse> event = keys.next(true);
    if (!event) return std::nullopt;
    if (event->kind != InputKind::Resize) return WithCode(*event);
  }
}

std::optional<int> NextCode(const KeyInput& keys) {
  for (;;) {
    const std::optional<InputEvent> input = NextInput(keys);
    if (!input) return std::nullopt;
    if (input->code != 0) return input->code;
  }
}

std::optional<KeyOrMouse> NextKeyOrPress(const KeyInput& keys) {
  for (;;) {
    const std::optional<KeyOrMouse> event = keys.next(true);
    if (!event || event->kind == InputKind::Key) return event;
    if (event->kind == InputKind::Mouse && event->mouse.kind == MouseKind::Press) return event;
  }
}
