#pragma once
// An expected screen painted from a typed-in list of elements, later ones over earlier ones, and
// a cell-for-cell comparison with the in-memory screen.
#include <gtest/gtest.h>

#include <string>

#include "textscreen/color_vision.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

struct FrameGlyphs {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
inline constexpr FrameGlyphs kSingleFrame{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
inline constexpr FrameGlyphs kDoubleFrame{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
inline constexpr FrameGlyphs kDoubleTopFrame{0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};

struct ExpectedCanvas {
  CellGrid cells{};

  void Put(int column, int row, std::uint8_t ch, int attr) {
    cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)] =
        Cell{ch, static_cast<std::uint8_t>(attr)};
  }
  void Text(int column, int row, const std::string& text, int attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
      Put(column + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), attr);
  }
  // Frames never clear their inside.
  void Frame(int x1, int y1, int x2, int y2, const FrameGlyphs& g, int attr) {
    for (int x = x1 + 1; x < x2; ++x) {
      Put(x, y1, g.horizontal, attr);
      Put(x, y2, g.horizontal, attr);
    }
    for (int y = y1 + 1; y < y2; ++y) {
      Put(x1, y, g.vertical, attr);
      Put(x2, y, g.vertical, attr);
    }
    Put(x1, y1, g.topLeft, attr);
    Put(x2, y1, g.topRight, attr);
    Put(x1, y2, g.bottomLeft, attr);
    Put(x2, y2, g.bottomRight, attr);
  }
};

inline std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline std::string Repeated(int n, char ch) { return std::string(static_cast<std::size_t>(n), ch); }
// The text filled with blanks up to and including column 80.
inline std::string PaddedFrom(int column, const std::string& text) {
  return text + Blanks(81 - column - static_cast<int>(text.size()));
}

// Columns 48 to 62 of the bottom row for a field drawn in `value`: "invisible" in yellow while
// foreground and background are one, else the contrast, yellow below 4.5.
inline void PaintReadabilityNote(ExpectedCanvas& canvas, int rows, int value) {
  if (value % 16 == value / 16 % 8) {
    canvas.Text(50, rows, "invisible", 0x1E);
    return;
  }
  const int tenths = AttributeContrastTenths(value);
  canvas.Text(48, rows, "contrast " + PadLeft(ContrastText(tenths), 4) + ":1",
              tenths < 45 ? 0x1E : 0x1F);
}

// The bottom row after the full drawing: the fixed text in white on blue, the label, the value.
inline void PaintStatusLine(ExpectedCanvas& canvas, int rows, const std::string& label, int width,
                            int value) {
  std::string number = std::to_string(value);
  number = Blanks(3 - static_cast<int>(number.size())) + number;
  std::string line = "Change " + label + Blanks(width - static_cast<int>(label.size()));
  line += Blanks(64 - static_cast<int>(line.size())) + "color-code: " + number + " ";
  canvas.Text(1, rows, line, 0x1F);
  PaintReadabilityNote(canvas, rows, value);
}

inline void ExpectScreenIs(const ExpectedCanvas& canvas, int rows) {
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell want =
          canvas.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
      const Cell got = CellAt(column, row);
      ASSERT_EQ(int{got.ch}, int{want.ch}) << "character at (" << column << ", " << row << ")";
      ASSERT_EQ(int{got.attr}, int{want.attr}) << "colour at (" << column << ", " << row << ")";
    }
}
