// The contrast ratio, the colour names and the colour vision views of the PC's sixteen colours.
#include "textscreen/color_vision.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "textscreen/sgr.h"

namespace {

// The VGA colours' channels are 00, 55, AA and FF, linear 0, 0.0908, 0.4020 and 1. White on
// black: (1 + 0.05) / (0 + 0.05) = 21; light grey: (0.4020 + 0.05) / 0.05 = 9.04; blue: L =
// 0.0722 x 0.4020 = 0.0290, (0.0790 / 0.05) = 1.58; yellow: L = 0.2126 + 0.7152 + 0.0722 x
// 0.0908 = 0.9344, 0.9844 / 0.05 = 19.69.
struct RatioCase {
  int a;
  int b;
  int tenths;
};

TEST(ContrastRatio, PairsWorkedByHand) {
  const RatioCase cases[] = {
      {0xFFFFFF, 0x000000, 210},                            // the largest
      {0x000000, 0xFFFFFF, 210},                            // either order
      {0xAAAAAA, 0x000000, 90},  {0x000000, 0x000000, 10},  // the smallest
      {0xAAAAAA, 0x0000AA, 57},   // (0.4020 + 0.05) / (0.0290 + 0.05) = 5.72
      {0xFFFFFF, 0x0000AA, 132},  // 1.05 / 0.0790 = 13.29
      {0xFFFF55, 0x0000AA, 124},  // 0.9844 / 0.0790 = 12.46
      {0x555555, 0xAA0000, 10},   // (0.0908 + 0.05) / (0.0855 + 0.05) = 1.04
      {0x555555, 0xAAAAAA, 32},   // 0.4520 / 0.1408 = 3.21
      {0x777777, 0x000000, 46},   // 0x77: ((0.4667 + 0.055) / 1.055)^2.4 = 0.1845; 4.69
      {0x767676, 0xFFFFFF, 45},   // 0x76: 0.1812; 1.05 / 0.2312 = 4.54, the level for text
  };
  for (const RatioCase& c : cases)
    EXPECT_EQ(ContrastTenths(c.a, c.b), c.tenths) << std::hex << c.a << " on " << c.b;
}

TEST(ContrastRatio, EverySixteenColorsOnBlack) {
  // (L + 0.05) / 0.05 of each VGA colour, truncated to tenths.
  constexpr std::array<int, 16> kOnBlack{10, 15, 67,  73,  27, 32, 40,  90,
                                         28, 41, 158, 171, 66, 79, 196, 210};
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(ContrastTenths(VgaRgb(c), VgaRgb(0)), kOnBlack[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(AttributeContrastTenths(c), kOnBlack[static_cast<std::size_t>(c)]) << c;
  }
}

TEST(ContrastRatio, OfAnAttributeIgnoresTheBlinkBit) {
  EXPECT_EQ(AttributeContrastTenths(0x1F), 132);
  EXPECT_EQ(AttributeContrastTenths(0x9F), 132);
  EXPECT_EQ(AttributeContrastTenths(0x71), 57);  // blue on light grey
  EXPECT_EQ(AttributeContrastTenths(0x77), 10);
  EXPECT_EQ(AttributeContrastTenths(0xF7), 10);
}

TEST(ContrastRatio, Text) {
  EXPECT_EQ(ContrastText(10), "1.0");
  EXPECT_EQ(ContrastText(45), "4.5");
  EXPECT_EQ(ContrastText(210), "21.0");
}

TEST(PcColorNames, ThePcsNames) {
  const std::array<const char*, 16> names{"black",     "blue",          "green",       "cyan",
                                          "red",       "magenta",       "brown",       "light grey",
                                          "dark grey", "light blue",    "light green", "light cyan",
                                          "light red", "light magenta", "yellow",      "white"};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(PcColorName(c), names[static_cast<std::size_t>(c)]);
}

TEST(ColorViews, NamesAndTheirOrder) {
  ColorView view = ColorView::Normal;
  for (const char* name : {"protan", "deutan", "tritan", "achroma", "normal"}) {
    view = NextColorView(view);
    EXPECT_EQ(ColorViewName(view), name);
    EXPECT_EQ(ColorViewNamed(name), view);
  }
  EXPECT_EQ(view, ColorView::Normal);
  EXPECT_EQ(ColorViewNamed("deuteranopia"), std::nullopt);
}

// The simulation worked out again here, in long double, from the published matrices.
using Row = std::array<long double, 3>;
using Matrix3 = std::array<Row, 3>;

long double ToLinear(int channel) {
  const long double c = channel / 255.0L;
  return c <= 0.04045L ? c / 12.92L : std::pow((c + 0.055L) / 1.055L, 2.4L);
}

int ToChannel(long double linear) {
  if (linear < 0) linear = 0;
  if (linear > 1) linear = 1;
  const long double c =
      linear <= 0.0031308L ? 12.92L * linear : 1.055L * std::pow(linear, 1 / 2.4L) - 0.055L;
  return static_cast<int>(std::lround(static_cast<double>(c * 255)));
}

Row LinearRgb(int rgb) {
  return {ToLinear(rgb >> 16 & 0xFF), ToLinear(rgb >> 8 & 0xFF), ToLinear(rgb & 0xFF)};
}

int ExpectedRgb(const Matrix3& m, int rgb) {
  const Row in = LinearRgb(rgb);
  int out = 0;
  for (const Row& row : m)
    out = out << 8 | ToChannel(row[0] * in[0] + row[1] * in[1] + row[2] * in[2]);
  return out;
}

// The PC colour at the least squared distance in linear RGB; the first of equals.
int ExpectedNearest(int rgb) {
  const Row want = LinearRgb(rgb);
  int best = 0;
  long double bestDistance = 4;
  for (int c = 0; c < 16; ++c) {
    const Row have = LinearRgb(VgaRgb(c));
    long double distance = 0;
    for (std::size_t i = 0; i < 3; ++i) distance += (want[i] - have[i]) * (want[i] - have[i]);
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

struct ViewMatrix {
  ColorView view;
  Matrix3 m;
};

// Achromatopsia: each output channel is the luminance, a matrix of three equal rows.
const ViewMatrix kViewMatrices[] = {
    {ColorView::Protan,
     {{{0.152286L, 1.052583L, -0.204868L},
       {0.114503L, 0.786281L, 0.099216L},
       {-0.003882L, -0.048116L, 1.051998L}}}},
    {ColorView::Deutan,
     {{{0.367322L, 0.860646L, -0.227968L},
       {0.280085L, 0.672501L, 0.047413L},
       {-0.011820L, 0.042940L, 0.968881L}}}},
    {ColorView::Tritan,
     {{{1.255528L, -0.076749L, -0.178779L},
       {-0.078411L, 0.930809L, 0.147602L},
       {0.004733L, 0.691367L, 0.303900L}}}},
    {ColorView::Achroma,
     {{{0.2126L, 0.7152L, 0.0722L}, {0.2126L, 0.7152L, 0.0722L}, {0.2126L, 0.7152L, 0.0722L}}}},
};

TEST(ColorViews, SimulatedSixteenColorsMatchTheMatrices) {
  for (const ViewMatrix& v : kViewMatrices)
    for (int c = 0; c < 16; ++c) {
      SCOPED_TRACE(std::string(ColorViewName(v.view)) + " colour " + std::to_string(c));
      const int expected = ExpectedRgb(v.m, VgaRgb(c));
      EXPECT_EQ(SimulatedRgb(v.view, VgaRgb(c)), expected);
      EXPECT_EQ(ViewedRgb(v.view, c), expected);
      EXPECT_EQ(ViewedPcColor(v.view, c), ExpectedNearest(expected));
    }
}

TEST(ColorViews, AFewSimulatedColorsByValue) {
  EXPECT_EQ(SimulatedRgb(ColorView::Protan, 0xAA0000), 0x463D00);  // red goes dark olive
  EXPECT_EQ(SimulatedRgb(ColorView::Deutan, 0x00AA00), 0x9F8E24);
  EXPECT_EQ(SimulatedRgb(ColorView::Tritan, 0x0000AA), 0x004562);
  EXPECT_EQ(SimulatedRgb(ColorView::Achroma, 0x55FF55), 0xDFDFDF);
  // Grey, black and white are the same to every eye.
  for (const ViewMatrix& v : kViewMatrices)
    for (int grey : {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF})
      EXPECT_EQ(SimulatedRgb(v.view, grey), grey) << ColorViewName(v.view);
}

TEST(ColorViews, NormalChangesNothing) {
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(SimulatedRgb(ColorView::Normal, VgaRgb(c)), VgaRgb(c));
    EXPECT_EQ(ViewedRgb(ColorView::Normal, c), VgaRgb(c));
    EXPECT_EQ(ViewedPcColor(ColorView::Normal, c), c);
  }
}

TEST(ColorViews, NearestOfTheSixteenByLinearDistance) {
  for (int c = 0; c < 16; ++c) EXPECT_EQ(NearestPcColor(VgaRgb(c)), c);
  // 0x80 is linear 0.216, nearer 0x55's 0.091 than 0xAA's 0.402, though nearer 0xAA in sRGB.
  EXPECT_EQ(NearestPcColor(0x808080), 8);
  EXPECT_EQ(NearestPcColor(0x888888), 8);
  EXPECT_EQ(NearestPcColor(0x8A8A8A), 7);
  // The protanope's red (0x463D00) is nearest black, the deuteranope's green (0x9F8E24) brown.
  EXPECT_EQ(ViewedPcColor(ColorView::Protan, 4), 0);
  EXPECT_EQ(ViewedPcColor(ColorView::Deutan, 2), 6);
  EXPECT_EQ(ViewedPcColor(ColorView::Achroma, 14), 15);
}

}  // namespace
