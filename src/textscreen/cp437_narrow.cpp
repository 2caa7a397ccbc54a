#include "textscreen/cp437_narrow.h"

#include <string_view>

namespace {

// Code page 437 0x00-0x1F, then 0x7F-0xFF, each as ASCII; '@' stands where the character comes
// from the line-drawing set instead (kLineDrawing, kSetSymbols). Double frame pieces draw as single
// ones, the set having no others; the half blocks as the checkerboard, half of each colour.
constexpr std::string_view kControls = " oo????*?oo????*><|!PS-|^v><L-^v";
constexpr std::string_view kHigh =
    "?"                                 // 0x7F
    "CueaaaaceeeiiiAAEaAooouuyOUc@YPf"  // 0x80-0x9F
    "aiounNao?--?"
    "?!<>@@@@@@@@@@@@@@@@"              // 0xA0-0xBF
    "@@@@@@@@@@@@@@@@@@@@@@@@@@@#@@@@"  // 0xC0-0xDF
    "aBG@SsutFOOd?fen=@@@?"
    "?/~@.@vn2# ";  // 0xE0-0xFF

// The VT100 graphics character of each piece from 0xB0 to 0xDF.
constexpr std::string_view kLineDrawing =
    "aaaxuuukkuxkjjjk"   // 0xB0-0xBF
    "mvwtqnttmlvwtqnv"   // 0xC0-0xCF
    "vwwmmllnnjl aaaa";  // 0xD0-0xDF

// The other characters the set has, with what stands for them on a terminal without it.
struct SetSymbol {
  std::uint8_t ch;  // code page 437
  char vt100;
  char ascii;
};

constexpr SetSymbol kSetSymbols[] = {
    {0x9C, '}', 'L'},  // pound sign
    {0xE3, '{', 'p'},  // pi
    {0xF1, 'g', '#'},  // plus-minus
    {0xF2, 'z', '>'},  // greater than or equal to
    {0xF3, 'y', '<'},  // less than or equal to
    {0xF8, 'f', 'o'},  // degree
    {0xFA, '~', '.'},  // middle dot
};

}  // namespace

NarrowGlyph Cp437ToNarrow(std::uint8_t ch) {
  if (ch == 0xDB) return NarrowGlyph{' ', false, true};
  if (ch >= 0xB0 && ch <= 0xDF) return NarrowGlyph{kLineDrawing[ch - 0xB0u], true, false};
  for (const SetSymbol& symbol : kSetSymbols)
    if (symbol.ch == ch) return NarrowGlyph{symbol.vt100, true, false};
  if (ch < 0x20) return NarrowGlyph{kControls[ch], false, false};
  if (ch < 0x7F) return NarrowGlyph{static_cast<char>(ch), false, false};
  return NarrowGlyph{kHigh[ch - 0x7Fu], false, false};
}

char AsciiForLineDrawing(char vt100) {
  for (const SetSymbol& symbol : kSetSymbols)
    if (symbol.vt100 == vt100) return symbol.ascii;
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
