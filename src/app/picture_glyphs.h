#pragma once
// Internal header: only src/app and its tests include it.
// The shades, frame pieces and blocks of code page 437 (0xB0 to 0xDF) as rectangles in a
// picture's cell, so that they fill their cell and meet their neighbours whatever font a viewer
// has; every other character is left to the font.
#include <cstdint>
#include <vector>

// A picture's cell in pixels: the VGA text display's 8 by 16.
inline constexpr int kPictureCellWidth = 8;
inline constexpr int kPictureCellHeight = 16;
// The text's font size in pixels and its baseline in the cell.
inline constexpr int kPictureFontSize = 13;
inline constexpr int kPictureBaseline = 12;

struct GlyphRect {
  int x = 0;  // in the cell, from its top left corner
  int y = 0;
  int width = 0;
  int height = 0;
};

bool IsDrawnGlyph(std::uint8_t ch);
// The rectangles of a drawn glyph's ink; empty for any other character.
std::vector<GlyphRect> DrawnGlyphRects(std::uint8_t ch);
