#pragma once
// Code page 437 for a terminal whose character set is not UTF-8: frame pieces, shades, blocks and
// the few symbols the VT100 line-drawing set has (° ± · ≤ ≥ π £) through that set, everything
// else as the nearest ASCII character.
#include <cstdint>

struct NarrowGlyph {
  char ch = ' ';             // ASCII, or the VT100 graphics character when lineDrawing
  bool lineDrawing = false;  // drawn from the line-drawing set
  bool reverse = false;      // a blank in reverse video: the full block
};

NarrowGlyph Cp437ToNarrow(std::uint8_t ch);
// What stands for a VT100 graphics character on a terminal without the set.
char AsciiForLineDrawing(char vt100);
