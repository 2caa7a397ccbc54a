#include "picture_pixels.h"

#include <png.h>

#include <cstdio>
#include <utility>

#include "app/picture_glyphs.h"
#include "textscreen/cp437.h"
#include "textscreen/screen.h"
#include "textscreen/sgr.h"

namespace {

Screenshot FinishRead(png_image& image) {
  image.format = PNG_FORMAT_RGB;
  Screenshot shot;
  shot.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  return shot;
}

bool IsFramePiece(char32_t ch) { return ch >= U'\u2500' && ch <= U'\u257F'; }

// Whether a block's ink covers the pixel; -1 for what is not a block.
int BlockInk(char32_t ch, int x, int y) {
  switch (ch) {
    case U'\u2588':
      return 1;
    case U'\u2580':
      return y < kPictureCellHeight / 2;
    case U'\u2584':
      return y >= kPictureCellHeight / 2;
    case U'\u258C':
      return x < kPictureCellWidth / 2;
    case U'\u2590':
      return x >= kPictureCellWidth / 2;
    default:
      return -1;
  }
}

// The quarters of a shade's pixels that are inked; 0 for what is not a shade.
int ShadeQuarters(char32_t ch) {
  if (ch == U'\u2591') return 1;
  if (ch == U'\u2592') return 2;
  if (ch == U'\u2593') return 3;
  return 0;
}

std::string At(const CellBox& box, int column, int row, const std::string& what) {
  return "cell " + std::to_string(column + 1) + "," + std::to_string(row + 1) + " (U+" +
         [&] {
           char hex[8];
           std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(box.ch));
           return std::string(hex);
         }() +
         "): " + what + "\n";
}

// What is wrong with one cell as shown, empty when nothing.
std::string CellProblem(const Screenshot& shot, const CellBox& box) {
  auto pixel = [&](int x, int y) { return shot.At(box.x0 + x, box.y0 + y); };
  if (BlockInk(box.ch, 0, 0) >= 0) {
    for (int y = 0; y < kPictureCellHeight; ++y)
      for (int x = 0; x < kPictureCellWidth; ++x)
        if (pixel(x, y) != (BlockInk(box.ch, x, y) ? box.fg : box.bg)) return "block not filled";
    return {};
  }
  if (const int quarters = ShadeQuarters(box.ch); quarters > 0) {
    int inked = 0;
    for (int y = 0; y < kPictureCellHeight; ++y) {
      int inRow = 0;
      for (int x = 0; x < kPictureCellWidth; ++x) {
        if (pixel(x, y) != box.fg && pixel(x, y) != box.bg) return "shade in another colour";
        inRow += pixel(x, y) == box.fg;
      }
      if (inRow == 0 && box.fg != box.bg) return "shade with an empty pixel row";
      inked += inRow;
    }
    if (box.fg != box.bg && inked != quarters * kPictureCellWidth * kPictureCellHeight / 4)
      return "shade covering " + std::to_string(inked) + " pixels";
    return {};
  }
  for (const auto& [x, y] : {std::pair{0, 0},
                             {kPictureCellWidth - 1, 0},
                             {0, kPictureCellHeight - 1},
                             {kPictureCellWidth - 1, kPictureCellHeight - 1}})
    if (pixel(x, y) != box.bg) return "corner not in the background colour";
  if (IsBlank(box.ch)) {
    for (int y = 0; y < kPictureCellHeight; ++y)
      for (int x = 0; x < kPictureCellWidth; ++x)
        if (pixel(x, y) != box.bg) return "ink in a blank";
    return {};
  }
  if (box.fg == box.bg) return {};
  bool ink = false;
  for (int y = 0; y < kPictureCellHeight; ++y)
    for (int x = 0; x < kPictureCellWidth; ++x) {
      const std::uint32_t p = pixel(x, y);
      ink = ink || TowardForeground(p, box.bg, box.fg) >= 0.5;
      if (IsFramePiece(box.ch) && p != box.fg && p != box.bg) return "frame line blurred";
    }
  return ink ? std::string() : "no ink";
}

}  // namespace

std::uint32_t Screenshot::At(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                         3;
  return (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

Screenshot ReadPngFile(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  return FinishRead(image);
}

Screenshot ReadPngBytes(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return {};
  return FinishRead(image);
}

// How far a pixel lies from the background towards the foreground: 0 on the background, 1 on
// the foreground, measured along the line between them.
double TowardForeground(std::uint32_t pixel, std::uint32_t bg, std::uint32_t fg) {
  double along = 0, length = 0;
  for (int shift : {16, 8, 0}) {
    const int p = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((bg >> shift) & 0xFF);
    const int f = static_cast<int>((fg >> shift) & 0xFF);
    along += static_cast<double>((p - b) * (f - b));
    length += static_cast<double>((f - b) * (f - b));
  }
  return length == 0 ? 0 : along / length;
}

CellBox BoxOf(const PictureCells& screen, int column, int row) {
  const Cell& cell = screen.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
  return CellBox{column * kPictureCellWidth, row * kPictureCellHeight,
                 static_cast<std::uint32_t>(VgaRgb(ForegroundOf(cell.attr))),
                 static_cast<std::uint32_t>(VgaRgb(BackgroundOf(cell.attr))),
                 Cp437ToUnicode(cell.ch)};
}

bool IsBlank(char32_t ch) { return ch == U' ' || ch == U'\u00A0' || ch == 0; }

// Every cell's problems, the first few.
std::string CellProblems(const Screenshot& shot, const PictureCells& screen) {
  if (shot.width != kScreenColumns * kPictureCellWidth ||
      shot.height != screen.rows * kPictureCellHeight)
    return "screenshot of " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
  std::string report;
  int problems = 0;
  for (int row = 0; row < screen.rows; ++row)
    for (int column = 0; column < kScreenColumns; ++column) {
      const CellBox box = BoxOf(screen, column, row);
      const std::string problem = CellProblem(shot, box);
      if (!problem.empty() && ++problems <= 12) report += At(box, column, row, problem);
    }
  if (problems > 12) report += "... " + std::to_string(problems - 12) + " more\n";
  return report;
}
