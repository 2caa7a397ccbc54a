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

// Where the lines run: a single line through the middle, a double line as two beside it.
struct Span {
  int from, to;
};
constexpr Span kSingleRow{7, 9};
constexpr Span kUpperRow{5, 7};
constexpr Span kLowerRow{9, 11};
constexpr Span kSingleColumn{3, 5};
constexpr Span kLeftColumn{1, 3};
constexpr Span kRightColumn{5, 7};

// A line of an arm stops where it meets the lines across it: at the near one of a double line
// on the side that goes on, at the far one round an outer corner, in the middle otherwise.
// `outer` and `inner` are the far and near edges of the crossing lines.
int Stop(int crossing, bool sideGoesOn, int inner, int outer, int middle) {
  if (crossing == 2) return sideGoesOn ? inner : outer;
  return middle;
}

void AddRow(std::vector<GlyphRect>& out, Span rows, int from, int to) {
  if (to > from) out.push_back({from, rows.from, to - from, rows.to - rows.from});
}

void AddColumn(std::vector<GlyphRect>& out, Span columns, int from, int to) {
  if (to > from) out.push_back({columns.from, from, columns.to - columns.from, to - from});
}

void AddHorizontalArms(std::vector<GlyphRect>& out, const Arms& a) {
  const int crossing = std::max(a.up, a.down);
  const bool through = a.up != 0 && a.down != 0;
  if (a.right == 1) AddRow(out, kSingleRow, Stop(crossing, through, 5, 1, 3), kPictureCellWidth);
  if (a.left == 1) AddRow(out, kSingleRow, 0, Stop(crossing, through, 3, 7, 5));
  if (a.right == 2) {
    AddRow(out, kUpperRow, Stop(crossing, a.up != 0, 5, 1, 3), kPictureCellWidth);
    AddRow(out, kLowerRow, Stop(crossing, a.down != 0, 5, 1, 3), kPictureCellWidth);
  }
  if (a.left == 2) {
    AddRow(out, kUpperRow, 0, Stop(crossing, a.up != 0, 3, 7, 5));
    AddRow(out, kLowerRow, 0, Stop(crossing, a.down != 0, 3, 7, 5));
  }
}

void AddVerticalArms(std::vector<GlyphRect>& out, const Arms& a) {
  const int crossing = std::max(a.left, a.right);
  const bool through = a.left != 0 && a.right != 0;
  if (a.down == 1)
    AddColumn(out, kSingleColumn, Stop(crossing, through, 9, 5, 7), kPictureCellHeight);
  if (a.up == 1) AddColumn(out, kSingleColumn, 0, Stop(crossing, through, 7, 11, 9));
  if (a.down == 2) {
    AddColumn(out, kLeftColumn, Stop(crossing, a.left != 0, 9, 5, 7), kPictureCellHeight);
    AddColumn(out, kRightColumn, Stop(crossing, a.right != 0, 9, 5, 7), kPictureCellHeight);
  }
  if (a.up == 2) {
    AddColumn(out, kLeftColumn, 0, Stop(crossing, a.left != 0, 7, 11, 9));
    AddColumn(out, kRightColumn, 0, Stop(crossing, a.right != 0, 7, 11, 9));
  }
}

std::vector<GlyphRect> FramePiece(std::uint8_t ch) {
  const std::string_view arms = kArms.substr((ch - kFirstFramePiece) * 4u, 4);
  const Arms a{arms[0] - '0', arms[1] - '0', arms[2] - '0', arms[3] - '0'};
  std::vector<GlyphRect> out;
  AddHorizontalArms(out, a);
  AddVerticalArms(out, a);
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
