#include "app/picture_glyphs.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::uint8_t kFirstDrawn = 0xB0;
constexpr std::uint8_t kLastDrawn = 0xDF;
constexpr std::uint8_t kFirstFramePiece = 0xB3;
constexpr std::uint8_t kLastFramePiece = 0xDA;

// The arms of each frame piece from 0xB3 to 0xDA: up, down, left, right, each 0 (none),
// 1 (single line) or 2 (double line).
// clang-format off
constexpr std::string_view kArms =
    "1100" "1110" "1120" "2210" "0210" "0120" "2220" "2200"  // B3-BA
    "0220" "2020" "2010" "1020" "0110"                       // BB-BF
    "1001" "1011" "0111" "1101" "0011" "1111" "1102" "2201"  // C0-C7
    "2002" "0202" "2022" "0222" "2202" "0022" "2222" "1022"  // C8-CF
    "2011" "0122" "0211" "2001" "1002" "0102" "0201" "2211"  // D0-D7
    "1122" "1010" "0101";                                    // D8-DA
// clang-format on

struct Arms {
  int up, down, left, right;
};

// Where the lines run: a single line through the middle, a double line as two beside it (the
// upper or left one first).
struct Span {
  int from, to;
};
struct Lines {
  Span single, first, second;
};
constexpr Lines kRows{{7, 9}, {5, 7}, {9, 11}};
constexpr Lines kColumns{{3, 5}, {1, 3}, {5, 7}};

// The arms of one direction, across or down: the lines they are drawn in, the lines across
// them, and the cell's length along them.
struct Direction {
  bool down;
  Lines lines;
  Lines crossing;
  int length;
};
constexpr Direction kAcross{false, kRows, kColumns, kPictureCellWidth};
constexpr Direction kDown{true, kColumns, kRows, kPictureCellHeight};

// Where a line of an arm meets the lines across it, `crossing` thick: the edge it starts at
// for an arm after them (right or down), the edge it ends at for one before them. It stops at
// the near one of a double line on the side that goes on, at the far one round an outer
// corner, in the middle otherwise.
int Meeting(const Lines& across, int crossing, bool sideGoesOn, bool after) {
  if (crossing != 2) return after ? across.single.from : across.single.to;
  if (after) return sideGoesOn ? across.second.from : across.first.from;
  return sideGoesOn ? across.first.to : across.second.to;
}

void AddLine(std::vector<GlyphRect>& out, const Direction& d, Span line, int from, int to) {
  if (to <= from) return;
  if (d.down)
    out.push_back({line.from, from, line.to - line.from, to - from});
  else
    out.push_back({from, line.from, to - from, line.to - line.from});
}

// `before` and `after` are the arms along the direction (left and right, or up and down),
// `firstSide` and `secondSide` those across it (up and down, or left and right).
void AddArms(std::vector<GlyphRect>& out, const Direction& d, int before, int after, int firstSide,
             int secondSide) {
  const int crossing = std::max(firstSide, secondSide);
  const bool through = firstSide != 0 && secondSide != 0;
  const auto start = [&](bool goesOn) { return Meeting(d.crossing, crossing, goesOn, true); };
  const auto end = [&](bool goesOn) { return Meeting(d.crossing, crossing, goesOn, false); };
  if (after == 1) AddLine(out, d, d.lines.single, start(through), d.length);
  if (before == 1) AddLine(out, d, d.lines.single, 0, end(through));
  if (after == 2) {
    AddLine(out, d, d.lines.first, start(firstSide != 0), d.length);
    AddLine(out, d, d.lines.second, start(secondSide != 0), d.length);
  }
  if (before == 2) {
    AddLine(out, d, d.lines.first, 0, end(firstSide != 0));
    AddLine(out, d, d.lines.second, 0, end(secondSide != 0));
  }
}

std::vector<GlyphRect> FramePiece(std::uint8_t ch) {
  const std::string_view arms = kArms.substr((ch - kFirstFramePiece) * 4u, 4);
  const Arms a{arms[0] - '0', arms[1] - '0', arms[2] - '0', arms[3] - '0'};
  std::vector<GlyphRect> out;
  AddArms(out, kAcross, a.left, a.right, a.up, a.down);
  AddArms(out, kDown, a.up, a.down, a.left, a.right);
  return out;
}

// The VGA font's shades repeat every two rows and four columns: a quarter, a half and three
// quarters of the cell inked.
bool ShadeInk(std::uint8_t ch, int x, int y) {
  const bool light = x % 4 == (y % 2 == 0 ? 2 : 0);
  if (ch == 0xB0) return light;
  if (ch == 0xB1) return (x + y) % 2 == 1;
  return !light;
}

// One rectangle for each stretch of ink along each pixel row.
std::vector<GlyphRect> Shade(std::uint8_t ch) {
  std::vector<GlyphRect> out;
  for (int y = 0; y < kPictureCellHeight; ++y)
    for (int x = 0; x < kPictureCellWidth;) {
      if (!ShadeInk(ch, x, y)) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < kPictureCellWidth && ShadeInk(ch, end, y)) ++end;
      out.push_back({x, y, end - x, 1});
      x = end;
    }
  return out;
}

std::vector<GlyphRect> Block(std::uint8_t ch) {
  constexpr int kHalfWidth = kPictureCellWidth / 2;
  constexpr int kHalfHeight = kPictureCellHeight / 2;
  switch (ch) {
    case 0xDC:
      return {{0, kHalfHeight, kPictureCellWidth, kHalfHeight}};
    case 0xDD:
      return {{0, 0, kHalfWidth, kPictureCellHeight}};
    case 0xDE:
      return {{kHalfWidth, 0, kHalfWidth, kPictureCellHeight}};
    case 0xDF:
      return {{0, 0, kPictureCellWidth, kHalfHeight}};
    default:
      return {{0, 0, kPictureCellWidth, kPictureCellHeight}};
  }
}

}  // namespace

bool IsDrawnGlyph(std::uint8_t ch) { return ch >= kFirstDrawn && ch <= kLastDrawn; }

std::vector<GlyphRect> DrawnGlyphRects(std::uint8_t ch) {
  if (!IsDrawnGlyph(ch)) return {};
  if (ch < kFirstFramePiece) return Shade(ch);
  if (ch <= kLastFramePiece) return FramePiece(ch);
  return Block(ch);
}
