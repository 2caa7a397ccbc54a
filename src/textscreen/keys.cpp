/*
 * Turns characters into key pairs through a table from ASCII to scan code, filled at compile time;
 * a key's shifted and unshifted characters share one code.
 */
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
