#pragma once
// A picture's pixels read back, and the check the picture tests make of them: every cell where
// it belongs. A cell's corners show its background, a character shows ink of its foreground,
// blocks and shades fill their cell, and frame lines are drawn in the cell's two colours only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/picture_cells.h"

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;         // row by row, three bytes a pixel
  std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

// A PNG file, or a PNG's bytes, as RGB; empty (width 0) when it cannot be read.
Screenshot ReadPngFile(const std::string& path);
Screenshot ReadPngBytes(std::string_view bytes);

// How far a pixel lies from the background towards the foreground: 0 on the background, 1 on
// the foreground, measured along the line between them.
double TowardForeground(std::uint32_t pixel, std::uint32_t bg, std::uint32_t fg);

struct CellBox {
  int x0, y0;  // the cell's top left pixel
  std::uint32_t fg, bg;
  char32_t ch;
};

// Column and row from 0; the colours are the VGA colours of the cell.
CellBox BoxOf(const PictureCells& screen, int column, int row);
bool IsBlank(char32_t ch);
// Every cell's problems, the first few; empty when none.
std::string CellProblems(const Screenshot& shot, const PictureCells& screen);
