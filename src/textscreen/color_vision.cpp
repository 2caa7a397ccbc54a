#include "textscreen/color_vision.h"
#include "textscreen/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "textscreen/sgr.h"
#include "textscreen/text.h"

namespace {

// Indexed by the number of the ColorView, so names and enumerators must keep the same order.
constexpr std::array<std::string_view, 5> kViewNames{"normal", "protan", "deutan", "tritan",
                                                     "achroma"};
constexpr int kViewCount = static_cast<int>(kViewNames.size());

constexpr std::array<std::string_view, 16> kPcColorNames{
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};

using Matrix = std::array<std::array<double, 3>, 3>;
using Linear = std::array<double, 3>;

// Machado, Oliveira and Fernandes (2009) at full severity, on linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

// The weights add up to 1, which gives white a luminance of 1.
constexpr Linear kLuminanceWeights{0.2126, 0.7152, 0.0722};

// The ratio is truncated; the epsilon keeps a ratio that is whole in exact arithmetic (21.0 for
// white on black) from falling a tenth short through rounding.
constexpr double kTruncationSlack = 1e-9;

// The sRGB curve: linear near black, a power above it. Encode is its inverse.
double Decode(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The clamp is needed because a matrix can give values outside 0 to 1, which would spill into the
// neighbouring channel when RgbOf joins the bytes.
int Encode(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(c * 255));
}

int RgbOf(const Linear& l) { return Encode(l[0]) << 16 | Encode(l[1]) << 8 | Encode(l[2]); }

double Dot(const std::array<double, 3>& a, const Linear& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// 0 for black to 1 for white.
double RelativeLuminance(int rgb) { return Dot(kLuminanceWeights, LinearRgb(rgb)); }

// Each matrix row adds up to 1 within a millionth, so greys stay as they are. Saturated colours
// can leave the range: full blue through kProtanopia gets a red of -0.204868, which Encode turns
// into 0.
Linear Times(const Matrix& m, const Linear& l) {
  return {Dot(m[0], l), Dot(m[1], l), Dot(m[2], l)};
}

struct ViewColors {
  std::array<int, 16> rgb{};
  std::array<int, 16> nearest{};
};

std::array<ViewColors, kViewCount> MakeViewTables() {
  std::array<ViewColors, kViewCount> tables{};
  for (int v = 0; v < kViewCount; ++v)
    for (int c = 0; c < 16; ++c) {
      ViewColors& t = tables[static_cast<std::size_t>(v)];
      t.rgb[static_cast<std::size_t>(c)] = SimulatedRgb(static_cast<ColorView>(v), VgaRgb(c));
      t.nearest[static_cast<std::size_t>(c)] = NearestPcColor(t.rgb[static_cast<std::size_t>(c)]);
    }
  return tables;
}

const ViewColors& TableOf(ColorView view) {
  // Built once, on the first call.
  static const std::array<ViewColors, kViewCount> kTables = MakeViewTables();
  return kTables[static_cast<std::size_t>(view)];
}

}  // namespace

std::array<double, 3> LinearRgb(int rgb) {
  return {Decode((rgb >> 16) & 0xFF), Decode((rgb >> 8) & 0xFF), Decode(rgb & 0xFF)};
}

std::string_view ColorViewName(ColorView view) {
  return kViewNames[static_cast<std::size_t>(view)];
}

// The match is exact, including case; an unknown name gives nothing.
std::optional<ColorView> ColorViewNamed(std::string_view name) {
  for (int v = 0; v < kViewCount; ++v)
    if (kViewNames[static_cast<std::size_t>(v)] == name) return static_cast<ColorView>(v);
  return std::nullopt;
}

// Wraps from the last view to the first: (4 + 1) % 5 = 0.
ColorView NextColorView(ColorView view) {
  return static_cast<ColorView>((static_cast<int>(view) + 1) % kViewCount);
}

int ContrastTenths(int rgbA, int rgbB) {
  const double a = RelativeLuminance(rgbA), b = RelativeLuminance(rgbB);
  // The lighter colour is on top, so the order of the arguments does not matter, and the 0.05
  // keeps black from dividing by zero. White on black gives 1.05 / 0.05 = 21, returned as 210.
  const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  return static_cast<int>(std::floor(ratio * 10 + kTruncationSlack));
}

int AttributeContrastTenths(int attr, ColorView view) {
  return ContrastTenths(ViewedRgb(view, ForegroundOf(attr)), ViewedRgb(view, BackgroundOf(attr)));
}

// 45 becomes "4.5" and 210 becomes "21.0".
std::string ContrastText(int tenths) {
  return IntToText(tenths / 10) + "." + IntToText(tenths % 10);
}

std::string RatioText(int tenths) { return ContrastText(tenths) + ":1"; }

std::string_view PcColorName(int pcColor) {
  return kPcColorNames[static_cast<std::size_t>(pcColor & 15)];
}

std::string AttributeColorsText(int attr) {
  return std::string(PcColorName(ForegroundOf(attr))) + " on " +
         std::string(PcColorName(BackgroundOf(attr)));
}

int SimulatedRgb(ColorView view, int rgb) {
  const Linear l = LinearRgb(rgb);
  switch (view) {
    case ColorView::Protan:
      return RgbOf(Times(kProtanopia, l));
    case ColorView::Deutan:
      return RgbOf(Times(kDeuteranopia, l));
    case ColorView::Tritan:
      return RgbOf(Times(kTritanopia, l));
    case ColorView::Achroma: {
      const double y = Dot(kLuminanceWeights, l);
      return RgbOf({y, y, y});
    }
    case ColorView::Normal:
      break;
  }
  return rgb & 0xFFFFFF;
}

int NearestPcColor(int rgb) {
  const Linear want = LinearRgb(rgb);
  int best = 0;
  double bestDistance = 4;
  for (int c = 0; c < 16; ++c) {
    const Linear have = LinearRgb(VgaRgb(c));
    double distance = 0;
    for (std::size_t i = 0; i < 3; ++i) distance += (want[i] - have[i]) * (want[i] - have[i]);
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

// Without a view nothing is computed: the error report draws through here from a signal handler.
int ViewedRgb(ColorView view, int pcColor) {
  if (view == ColorView::Normal) return VgaRgb(pcColor);
  return TableOf(view).rgb[static_cast<std::size_t>(pcColor & 15)];
}

// The same shortcut as in ViewedRgb; the mask keeps the index within the sixteen entries.
int ViewedPcColor(ColorView view, int pcColor) {
  if (view == ColorView::Normal) return pcColor & 15;
  return TableOf(view).nearest[static_cast<std::size_t>(pcColor & 15)];
}
