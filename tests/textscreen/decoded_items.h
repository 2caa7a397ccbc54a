#pragma once
// What the decoders give, as the key tests write and print it: K for a key, X for an extended key,
// U for a character beyond code page 437, M for a mouse report, kBreak for Ctrl-Break.
#include <gtest/gtest.h>

#include <ostream>

#include "textscreen/key_decoder.h"

inline void PrintTo(const Decoded& d, std::ostream* os) {
  if (d.kind == DecodedKind::Break) {
    *os << "Break";
  } else if (d.kind == DecodedKind::Key) {
    *os << "Key(" << int{d.key.character} << ", 0x" << std::hex << int{d.key.scan};
    if (d.key.unicode != 0) *os << ", U+" << static_cast<std::uint32_t>(d.key.unicode);
    *os << std::dec << ")";
  } else {
    *os << "Mouse(button " << static_cast<int>(d.mouse.button) << ", kind "
        << static_cast<int>(d.mouse.kind) << ", " << d.mouse.column << ", " << d.mouse.row << ")";
  }
}

inline Decoded K(int character, int scan) {
  return Decoded{DecodedKind::Key,
                 KeyEvent{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan)},
                 {}};
}
inline Decoded K(KeyEvent key) { return Decoded{DecodedKind::Key, key, {}}; }
// A typed character that code page 437 lacks.
inline Decoded U(char32_t code) { return K(KeyEvent{0, 0, code}); }
inline Decoded X(int scan) { return K(0, scan); }  // an extended key: character 0
inline Decoded M(MouseKind kind, MouseButton button, int column, int row) {
  return Decoded{DecodedKind::Mouse, {}, MouseEvent{button, kind, column, row}};
}
inline const Decoded kBreak{DecodedKind::Break, {}, {}};
