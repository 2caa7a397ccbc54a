#include "textscreen/cp437_narrow.h"

#include <string_view>

namespace {

// Code page 437 0x00-0x1F, then 0x7F-0xFF, each as ASCII; '@' stands where the piece comes from
// the line-drawing set instead (kLineDrawing). Double frame pieces draw as single ones, the set
// having no others; the half blocks as the checkerboard, half of each colour.
constexpr std::string_view kControls = " oo????*?oo????*><|!PS-|^v><L-^v";
constexpr std::string_view kHigh =
    "?"                                 // 0x7F
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 0x80-0x9F
    "aiounNao?--?"
    "?!<>@@@@@@@@@@@@@@@@"              // 0xA0-0xBF
    "@@@@@@@@@@@@@@@@@@@@@@@@@@@#@@@@"  // 0xC0-0xDF
    "aBGpSsutFOOd?fen=?><?"
    "?/~o..vn2# ";  // 0xE0-0xFF

// The VT100 graphics character of each piece from 0xB0 to 0xDF.
constexpr std::string_view kLineDrawing =
    "aaaxuuukkuxkjjjk"   // 0xB0-0xBF
    "mvwtqnttmlvwtqnv"   // 0xC0-0xCF
    "vwwmmllnnjl aaaa";  // 0xD0-0xDF

}  // namespace

NarrowGlyph Cp437ToNarrow(std::uint8_t ch) {
  if (ch == 0xDB) return NarrowGlyph{' ', false, true};
  if (ch >= 0xB0 && ch <= 0xDF) return NarrowGlyph{kLineDrawing[ch - 0xB0u], true, false};
  if (ch < 0x20) return NarrowGlyph{kControls[ch], false, false};
  if (ch < 0x7F) return NarrowGlyph{static_cast<char>(ch), false, false};
  return NarrowGlyph{kHigh[ch - 0x7Fu], false, false};
}

char AsciiForLineDrawing(char vt100) {
  switch (vt100) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
      return '#';
    default:
      return '+';
  }
}
