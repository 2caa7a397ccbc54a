#include "textscreen/key_sequences.h"

#include <array>

namespace {

enum class BaseKey : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Insert,
  Delete,
  PgUp,
  PgDn,
  Begin,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Tab,
  Kp0,
  Kp1,
  Kp2,
  Kp3,
  Kp4,
  Kp5,
  Kp6,
  Kp7,
  Kp8,
  Kp9,
  KpDot,
  KpEnter,
  KpPlus,
  KpMinus,
  KpStar,
  KpSlash,
};

// xterm's modifier parameter is 1 + these bits.
namespace Mod {
constexpr std::uint8_t Shift = 1, Alt = 2, Ctrl = 4, Meta = 8;
}

constexpr KeyEvent kNone{0, 0};
constexpr KeyEvent Ext(std::uint8_t scan) { return KeyEvent{0, scan}; }
constexpr KeyEvent Pad(char ch, std::uint8_t scan) {
  return KeyEvent{static_cast<std::uint8_t>(ch), scan};
}

// The pairs of the BIOS keyboard read (function 0): a key with Alt, else with Ctrl, else with
// Shift, else alone. kNone where that BIOS has no pair (its enhanced-keyboard-only codes).
// The grey cursor keys ignore Shift.
struct PairRow {
  BaseKey key;
  KeyEvent plain, shift, ctrl, alt;
};

constexpr std::array kPairs{
    PairRow{BaseKey::Up, Ext(0x48), Ext(0x48), kNone, kNone},
    PairRow{BaseKey::Down, Ext(0x50), Ext(0x50), kNone, kNone},
    PairRow{BaseKey::Left, Ext(0x4B), Ext(0x4B), Ext(0x73), kNone},
    PairRow{BaseKey::Right, Ext(0x4D), Ext(0x4D), Ext(0x74), kNone},
    PairRow{BaseKey::Home, Ext(0x47), Ext(0x47), Ext(0x77), kNone},
    PairRow{BaseKey::End, Ext(0x4F), Ext(0x4F), Ext(0x75), kNone},
    PairRow{BaseKey::PgUp, Ext(0x49), Ext(0x49), Ext(0x84), kNone},
    PairRow{BaseKey::PgDn, Ext(0x51), Ext(0x51), Ext(0x76), kNone},
    PairRow{BaseKey::Insert, Ext(0x52), Ext(0x52), kNone, kNone},
    PairRow{BaseKey::Delete, Ext(0x53), Ext(0x53), kNone, kNone},
    PairRow{BaseKey::F1, Ext(0x3B), Ext(0x54), Ext(0x5E), Ext(0x68)},
    PairRow{BaseKey::F2, Ext(0x3C), Ext(0x55), Ext(0x5F), Ext(0x69)},
    PairRow{BaseKey::F3, Ext(0x3D), Ext(0x56), Ext(0x60), Ext(0x6A)},
    PairRow{BaseKey::F4, Ext(0x3E), Ext(0x57), Ext(0x61), Ext(0x6B)},
    PairRow{BaseKey::F5, Ext(0x3F), Ext(0x58), Ext(0x62), Ext(0x6C)},
    PairRow{BaseKey::F6, Ext(0x40), Ext(0x59), Ext(0x63), Ext(0x6D)},
    PairRow{BaseKey::F7, Ext(0x41), Ext(0x5A), Ext(0x64), Ext(0x6E)},
    PairRow{BaseKey::F8, Ext(0x42), Ext(0x5B), Ext(0x65), Ext(0x6F)},
    PairRow{BaseKey::F9, Ext(0x43), Ext(0x5C), Ext(0x66), Ext(0x70)},
    PairRow{BaseKey::F10, Ext(0x44), Ext(0x5D), Ext(0x67), Ext(0x71)},
    PairRow{BaseKey::Tab, Pad('\t', 0x0F), Ext(0x0F), kNone, kNone},
    PairRow{BaseKey::Kp0, Pad('0', 0x52), kNone, kNone, kNone},
    PairRow{BaseKey::Kp1, Pad('1', 0x4F), kNone, kNone, kNone},
    PairRow{BaseKey::Kp2, Pad('2', 0x50), kNone, kNone, kNone},
    PairRow{BaseKey::Kp3, Pad('3', 0x51), kNone, kNone, kNone},
    PairRow{BaseKey::Kp4, Pad('4', 0x4B), kNone, kNone, kNone},
    PairRow{BaseKey::Kp5, Pad('5', 0x4C), kNone, kNone, kNone},
    PairRow{BaseKey::Kp6, Pad('6', 0x4D), kNone, kNone, kNone},
    PairRow{BaseKey::Kp7, Pad('7', 0x47), kNone, kNone, kNone},
    PairRow{BaseKey::Kp8, Pad('8', 0x48), kNone, kNone, kNone},
    PairRow{BaseKey::Kp9, Pad('9', 0x49), kNone, kNone, kNone},
    PairRow{BaseKey::KpDot, Pad('.', 0x53), kNone, kNone, kNone},
    PairRow{BaseKey::KpEnter, Pad('\r', 0x1C), kNone, kNone, kNone},
    PairRow{BaseKey::KpPlus, Pad('+', 0x4E), kNone, kNone, kNone},
    PairRow{BaseKey::KpMinus, Pad('-', 0x4A), kNone, kNone, kNone},
    PairRow{BaseKey::KpStar, Pad('*', 0x37), kNone, kNone, kNone},
    PairRow{BaseKey::KpSlash, Pad('/', 0x35), kNone, kNone, kNone},
};

enum class Intro : std::uint8_t { Csi, Ss3, LinuxConsole };

// What the terminals send. number is the first parameter of the "~" forms, 0 for the letter
// forms; mods are the modifiers the sequence itself implies (rxvt's lower-case arrows).
struct SequenceRow {
  Intro intro;
  int number;
  char final;
  BaseKey key;
  std::uint8_t mods;
};

constexpr std::array kSequences{
    // xterm, VTE, kitty, tmux, screen: normal cursor mode; xterm's modified F1-F4.
    SequenceRow{Intro::Csi, 0, 'A', BaseKey::Up, 0},
    SequenceRow{Intro::Csi, 0, 'B', BaseKey::Down, 0},
    SequenceRow{Intro::Csi, 0, 'C', BaseKey::Right, 0},
    SequenceRow{Intro::Csi, 0, 'D', BaseKey::Left, 0},
    SequenceRow{Intro::Csi, 0, 'H', BaseKey::Home, 0},
    SequenceRow{Intro::Csi, 0, 'F', BaseKey::End, 0},
    SequenceRow{Intro::Csi, 0, 'E', BaseKey::Begin, 0},
    SequenceRow{Intro::Csi, 0, 'P', BaseKey::F1, 0},
    SequenceRow{Intro::Csi, 0, 'Q', BaseKey::F2, 0},
    SequenceRow{Intro::Csi, 0, 'S', BaseKey::F4, 0},
    SequenceRow{Intro::Csi, 0, 'Z', BaseKey::Tab, Mod::Shift},
    // rxvt: Shift+arrows.
    SequenceRow{Intro::Csi, 0, 'a', BaseKey::Up, Mod::Shift},
    SequenceRow{Intro::Csi, 0, 'b', BaseKey::Down, Mod::Shift},
    SequenceRow{Intro::Csi, 0, 'c', BaseKey::Right, Mod::Shift},
    SequenceRow{Intro::Csi, 0, 'd', BaseKey::Left, Mod::Shift},
    // The editing keypad and function keys (VT220 style; tmux and the Linux console use 1~/4~,
    // rxvt 7~/8~ for Home and End).
    SequenceRow{Intro::Csi, 1, '~', BaseKey::Home, 0},
    SequenceRow{Intro::Csi, 2, '~', BaseKey::Insert, 0},
    SequenceRow{Intro::Csi, 3, '~', BaseKey::Delete, 0},
    SequenceRow{Intro::Csi, 4, '~', BaseKey::End, 0},
    SequenceRow{Intro::Csi, 5, '~', BaseKey::PgUp, 0},
    SequenceRow{Intro::Csi, 6, '~', BaseKey::PgDn, 0},
    SequenceRow{Intro::Csi, 7, '~', BaseKey::Home, 0},
    SequenceRow{Intro::Csi, 8, '~', BaseKey::End, 0},
    SequenceRow{Intro::Csi, 11, '~', BaseKey::F1, 0},
    SequenceRow{Intro::Csi, 12, '~', BaseKey::F2, 0},
    SequenceRow{Intro::Csi, 13, '~', BaseKey::F3, 0},
    SequenceRow{Intro::Csi, 14, '~', BaseKey::F4, 0},
    SequenceRow{Intro::Csi, 15, '~', BaseKey::F5, 0},
    SequenceRow{Intro::Csi, 17, '~', BaseKey::F6, 0},
    SequenceRow{Intro::Csi, 18, '~', BaseKey::F7, 0},
    SequenceRow{Intro::Csi, 19, '~', BaseKey::F8, 0},
    SequenceRow{Intro::Csi, 20, '~', BaseKey::F9, 0},
    SequenceRow{Intro::Csi, 21, '~', BaseKey::F10, 0},
    SequenceRow{Intro::Csi, 23, '~', BaseKey::F11, 0},
    SequenceRow{Intro::Csi, 24, '~', BaseKey::F12, 0},
    // Application cursor mode, F1-F4, and old xterm's modifier-only parameter.
    SequenceRow{Intro::Ss3, 0, 'A', BaseKey::Up, 0},
    SequenceRow{Intro::Ss3, 0, 'B', BaseKey::Down, 0},
    SequenceRow{Intro::Ss3, 0, 'C', BaseKey::Right, 0},
    SequenceRow{Intro::Ss3, 0, 'D', BaseKey::Left, 0},
    SequenceRow{Intro::Ss3, 0, 'H', BaseKey::Home, 0},
    SequenceRow{Intro::Ss3, 0, 'F', BaseKey::End, 0},
    SequenceRow{Intro::Ss3, 0, 'E', BaseKey::Begin, 0},
    SequenceRow{Intro::Ss3, 0, 'P', BaseKey::F1, 0},
    SequenceRow{Intro::Ss3, 0, 'Q', BaseKey::F2, 0},
    SequenceRow{Intro::Ss3, 0, 'R', BaseKey::F3, 0},
    SequenceRow{Intro::Ss3, 0, 'S', BaseKey::F4, 0},
    // rxvt: Ctrl+arrows.
    SequenceRow{Intro::Ss3, 0, 'a', BaseKey::Up, Mod::Ctrl},
    SequenceRow{Intro::Ss3, 0, 'b', BaseKey::Down, Mod::Ctrl},
    SequenceRow{Intro::Ss3, 0, 'c', BaseKey::Right, Mod::Ctrl},
    SequenceRow{Intro::Ss3, 0, 'd', BaseKey::Left, Mod::Ctrl},
    // Application keypad.
    SequenceRow{Intro::Ss3, 0, 'p', BaseKey::Kp0, 0},
    SequenceRow{Intro::Ss3, 0, 'q', BaseKey::Kp1, 0},
    SequenceRow{Intro::Ss3, 0, 'r', BaseKey::Kp2, 0},
    SequenceRow{Intro::Ss3, 0, 's', BaseKey::Kp3, 0},
    SequenceRow{Intro::Ss3, 0, 't', BaseKey::Kp4, 0},
    SequenceRow{Intro::Ss3, 0, 'u', BaseKey::Kp5, 0},
    SequenceRow{Intro::Ss3, 0, 'v', BaseKey::Kp6, 0},
    SequenceRow{Intro::Ss3, 0, 'w', BaseKey::Kp7, 0},
    SequenceRow{Intro::Ss3, 0, 'x', BaseKey::Kp8, 0},
    SequenceRow{Intro::Ss3, 0, 'y', BaseKey::Kp9, 0},
    SequenceRow{Intro::Ss3, 0, 'n', BaseKey::KpDot, 0},
    SequenceRow{Intro::Ss3, 0, 'M', BaseKey::KpEnter, 0},
    SequenceRow{Intro::Ss3, 0, 'k', BaseKey::KpPlus, 0},
    SequenceRow{Intro::Ss3, 0, 'm', BaseKey::KpMinus, 0},
    SequenceRow{Intro::Ss3, 0, 'j', BaseKey::KpStar, 0},
    SequenceRow{Intro::Ss3, 0, 'o', BaseKey::KpSlash, 0},
    // The Linux console's F1-F5.
    SequenceRow{Intro::LinuxConsole, 0, 'A', BaseKey::F1, 0},
    SequenceRow{Intro::LinuxConsole, 0, 'B', BaseKey::F2, 0},
    SequenceRow{Intro::LinuxConsole, 0, 'C', BaseKey::F3, 0},
    SequenceRow{Intro::LinuxConsole, 0, 'D', BaseKey::F4, 0},
    SequenceRow{Intro::LinuxConsole, 0, 'E', BaseKey::F5, 0},
};

// The finals of the numbered forms: xterm's "~" carries its modifiers as a parameter, rxvt
// says them with the final itself.
struct NumberedFinal {
  char final;
  std::uint8_t mods;
};

constexpr std::array kNumberedFinals{
    NumberedFinal{'~', 0},
    NumberedFinal{'^', Mod::Ctrl},
    NumberedFinal{'$', Mod::Shift},
    NumberedFinal{'@', Mod::Ctrl | Mod::Shift},
};

// Ctrl with the keys that type the last four control codes.
struct ControlRow {
  std::uint8_t byte;
  KeyEvent key;
};

constexpr std::array kControlPunctuation{
    ControlRow{0x1C, KeyEvent{0x1C, 0x2B}},  // Ctrl+backslash
    ControlRow{0x1D, KeyEvent{0x1D, 0x1B}},  // Ctrl+]
    ControlRow{0x1E, KeyEvent{0x1E, 0x07}},  // Ctrl+6
    ControlRow{0x1F, KeyEvent{0x1F, 0x0C}},  // Ctrl+-
};

constexpr int kMaxParams = 8;
constexpr int kNumberLimit = 100000;

struct Params {
  std::array<int, kMaxParams> value{};
  int count = 0;
};

// Decimal fields separated by ";", an empty field being 0. Anything else (a private marker,
// sub-parameters, intermediates) is no key sequence of ours.
std::optional<Params> ParseParams(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  p.count = 1;
  for (const char ch : text) {
    if (ch == ';') {
      if (p.count == kMaxParams) return std::nullopt;
      ++p.count;
    } else if (ch >= '0' && ch <= '9') {
      int& v = p.value[static_cast<std::size_t>(p.count - 1)];
      v = v * 10 + (ch - '0');
      if (v > kNumberLimit) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return p;
}

int ParamAt(const Params& p, int index) {
  return index < p.count ? p.value[static_cast<std::size_t>(index)] : 0;
}

// xterm modifier parameter to bits; nullopt beyond what xterm sends.
std::optional<std::uint8_t> ModBits(int parameter) {
  if (parameter <= 1) return std::uint8_t{0};
  if (parameter > 16) return std::nullopt;
  return static_cast<std::uint8_t>(parameter - 1);
}

std::optional<Decoded> PairFor(BaseKey key, std::uint8_t mods) {
  for (const PairRow& row : kPairs) {
    if (row.key != key) continue;
    const KeyEvent pair = (mods & (Mod::Alt | Mod::Meta)) != 0 ? row.alt
                          : (mods & Mod::Ctrl) != 0            ? row.ctrl
                          : (mods & Mod::Shift) != 0           ? row.shift
                                                               : row.plain;
    if (pair == kNone) return std::nullopt;
    return KeyItem(pair);
  }
  return std::nullopt;
}

std::optional<Decoded> Lookup(Intro intro, int number, char final, std::uint8_t mods) {
  for (const SequenceRow& row : kSequences) {
    if (row.intro == intro && row.number == number && row.final == final) {
      return PairFor(row.key, static_cast<std::uint8_t>(mods | row.mods));
    }
  }
  return std::nullopt;
}

const NumberedFinal* FindNumberedFinal(char final) {
  for (const NumberedFinal& f : kNumberedFinals) {
    if (f.final == final) return &f;
  }
  return nullptr;
}

std::uint8_t AltBit(bool alt) { return alt ? Mod::Alt : std::uint8_t{0}; }

constexpr int kWheelBit = 64, kMotionBit = 32, kButtonBits = 3, kNoButton = 3;
// Buttons 8 and up, which no picture of ours has a use for.
constexpr int kExtraButtonBit = 128;

MouseButton PlainButton(int bits) {
  constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right,
                                      MouseButton::None};
  return kButtons[bits & kButtonBits];
}

// The event a report's button code gives (both encodings share it; the modifier bits are
// dropped). released: the report said so by itself (SGR's final "m").
std::optional<Decoded> MouseFromCode(int code, int column, int row, bool released) {
  if (column < 1 || row < 1 || (code & kExtraButtonBit) != 0) return std::nullopt;
  MouseEvent event;
  event.column = column;
  event.row = row;
  const int bits = code & kButtonBits;
  if ((code & kWheelBit) != 0) {
    if (released || bits > 1) return std::nullopt;  // horizontal wheel: nothing of ours
    event.button = bits == 0 ? MouseButton::WheelUp : MouseButton::WheelDown;
    event.kind = MouseKind::Press;
    return MouseItem(event);
  }
  event.button = PlainButton(bits);
  if ((code & kMotionBit) != 0) {
    event.kind = MouseKind::Motion;
  } else if (released || bits == kNoButton) {
    event.kind = MouseKind::Release;  // the old encoding does not say which button
  } else {
    event.kind = MouseKind::Press;
  }
  return MouseItem(event);
}

// ESC [ < button ; column ; row M (press, motion, wheel) or m (release).
std::optional<Decoded> SgrMouseItem(std::string_view params, char final) {
  const auto p = ParseParams(params);
  if (!p || p->count != 3 || (final != 'M' && final != 'm')) return std::nullopt;
  // A press or release always names its button in this encoding.
  if ((p->value[0] & (kWheelBit | kMotionBit | kButtonBits)) == kNoButton) return std::nullopt;
  return MouseFromCode(p->value[0], p->value[1], p->value[2], final == 'm');
}

}  // namespace

Decoded KeyItem(KeyEvent key) { return Decoded{DecodedKind::Key, key, {}}; }
Decoded MouseItem(MouseEvent event) { return Decoded{DecodedKind::Mouse, {}, event}; }
Decoded BreakItem() { return Decoded{DecodedKind::Break, {}, {}}; }

std::optional<Decoded> CsiItem(std::string_view params, char final, bool alt) {
  if (!params.empty() && params.front() == '<') return SgrMouseItem(params.substr(1), final);
  // The cursor position report shares xterm's Shift/Ctrl+F3 form; only replies come as it.
  if (final == 'R') return std::nullopt;
  const auto p = ParseParams(params);
  if (!p) return std::nullopt;
  if (const NumberedFinal* numbered = FindNumberedFinal(final)) {
    const auto mods = ModBits(ParamAt(*p, 1));
    if (!mods || p->count > 2) return std::nullopt;
    return Lookup(Intro::Csi, ParamAt(*p, 0), '~', *mods | numbered->mods | AltBit(alt));
  }
  // Letter forms: "CSI 1 ; mod X"; a lone first parameter other than 1 is no key.
  if (p->count > 2 || ParamAt(*p, 0) > 1) return std::nullopt;
  const auto mods = ModBits(ParamAt(*p, 1));
  if (!mods) return std::nullopt;
  return Lookup(Intro::Csi, 0, final, *mods | AltBit(alt));
}

std::optional<Decoded> Ss3Item(std::string_view params, char final, bool alt) {
  const auto p = ParseParams(params);
  if (!p || p->count > 2) return std::nullopt;
  const auto mods = ModBits(p->count == 0 ? 0 : p->value[static_cast<std::size_t>(p->count - 1)]);
  if (!mods) return std::nullopt;
  return Lookup(Intro::Ss3, 0, final, *mods | AltBit(alt));
}

std::optional<Decoded> LinuxConsoleItem(char final, bool alt) {
  return Lookup(Intro::LinuxConsole, 0, final, AltBit(alt));
}

std::optional<Decoded> ModifiedKeyItem(std::uint8_t plainScan, bool shift, bool ctrl, bool alt) {
  for (const PairRow& row : kPairs) {
    const bool keypadDigit = row.plain.character != 0 && row.key != BaseKey::Tab;
    if (keypadDigit || row.plain.scan != plainScan) continue;
    const std::uint8_t mods = static_cast<std::uint8_t>(
        (shift ? Mod::Shift : 0) | (ctrl ? Mod::Ctrl : 0) | (alt ? Mod::Alt : 0));
    return PairFor(row.key, mods);
  }
  return std::nullopt;
}

std::optional<Decoded> ControlItem(std::uint8_t byte, std::uint8_t eraseChar) {
  if (byte == 0x03) return BreakItem();
  if (byte == 0x08 || byte == 0x7F) {
    const std::uint8_t erase = eraseChar == 0x08 ? 0x08 : 0x7F;
    return KeyItem(byte == erase ? Keys::Backspace : Keys::CtrlBackspace);
  }
  if (byte == 0x09) return KeyItem(Keys::Tab);
  if (byte == 0x0A || byte == 0x0D) return KeyItem(Keys::Enter);
  if (byte >= 0x01 && byte <= 0x1A) return KeyItem(Ctrl(static_cast<char>('a' + byte - 1)));
  for (const ControlRow& row : kControlPunctuation) {
    if (row.byte == byte) return KeyItem(row.key);
  }
  return std::nullopt;  // NUL: Ctrl+Space or Ctrl+2 or Ctrl+@, which terminals do not tell apart
}

std::optional<Decoded> X10MouseItem(std::string_view bytes) {
  constexpr int kOffset = 32;
  const auto value = [&bytes](std::size_t i) {
    return static_cast<unsigned char>(bytes[i]) - kOffset;
  };
  if (bytes.size() != 3 || value(0) < 0) return std::nullopt;
  return MouseFromCode(value(0), value(1), value(2), false);
}

std::optional<Decoded> AltItem(std::uint8_t byte) {
  if (byte == 0x03) return BreakItem();
  const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
  if (letter) return KeyItem(Alt(static_cast<char>(byte)));
  // With Alt the top row has codes of its own: its plain scan codes would read as mouse codes
  // (scan + 128) through GetKey.
  constexpr std::string_view kTopRow = "1234567890-=";
  const auto at = kTopRow.find(static_cast<char>(byte));
  if (at != std::string_view::npos) return KeyItem(Ext(static_cast<std::uint8_t>(0x78 + at)));
  return std::nullopt;
}
