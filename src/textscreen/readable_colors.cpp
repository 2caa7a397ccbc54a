#include "textscreen/readable_colors.h"

#include <cmath>
#include <numbers>

#include "textscreen/screen.h"
#include "textscreen/sgr.h"

namespace {

constexpr int kForegrounds = 16, kBackgrounds = 8;
constexpr int kBlinkBit = 0x80;

// XYZ of linear sRGB, and the D65 white the CIELAB values are taken against.
constexpr double kWhiteX = 0.95047, kWhiteY = 1.0, kWhiteZ = 1.08883;

double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389, kKappa = 24389.0 / 27;
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The hue angle in degrees, 0 to 360; 0 for a neutral colour.
double HueOf(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = Degrees(std::atan2(b, a));
  return h < 0 ? h + 360 : h;
}

double Pow7(double x) { return x * x * x * x * x * x * x; }

struct Choice {
  int attr = -1;
  double difference = 0;
};

// The better of the two: the one found first wins a tie.
void Consider(Choice& best, int attr, double difference) {
  if (best.attr < 0 || difference < best.difference) best = {attr, difference};
}

}  // namespace

Cielab CielabOf(int rgb) {
  const std::array<double, 3> c = LinearRgb(rgb);
  const double x = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
  const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
  const double z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
  const double fx = LabCurve(x / kWhiteX), fy = LabCurve(y / kWhiteY), fz = LabCurve(z / kWhiteZ);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula" (2005), step by step.
double Ciede2000(const Cielab& x, const Cielab& y) {
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double cMean7 = Pow7((c1 + c2) / 2);
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + Pow7(25))));
  const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  const double h1 = HueOf(x.b, a1), h2 = HueOf(y.b, a2);

  const double dL = y.l - x.l, dC = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

  const double lMean = (x.l + y.l) / 2, cpMean = (cp1 + cp2) / 2;
  double hMean = h1 + h2;
  if (cp1 * cp2 != 0) {
    if (std::abs(h1 - h2) <= 180)
      hMean /= 2;
    else
      hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) -
                   0.20 * std::cos(Radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-((hMean - 275) / 25) * ((hMean - 275) / 25));
  const double cpMean7 = Pow7(cpMean);
  const double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + Pow7(25)));
  const double lOff = (lMean - 50) * (lMean - 50);
  const double sL = 1 + 0.015 * lOff / std::sqrt(20 + lOff);
  const double sC = 1 + 0.045 * cpMean, sH = 1 + 0.015 * cpMean * t;
  const double rT = -std::sin(Radians(2 * dTheta)) * rC;
  const double l = dL / sL, c = dC / sC, h = dH / sH;
  return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double PcColorDifference(int pcA, int pcB) {
  return Ciede2000(CielabOf(VgaRgb(pcA)), CielabOf(VgaRgb(pcB)));
}

int NearestReadableAttr(int attr, int targetTenths, ColorView view) {
  if (AttributeContrastTenths(attr, view) >= targetTenths) return attr;
  const int fg = ForegroundOf(attr), bg = BackgroundOf(attr), blink = attr & kBlinkBit;
  auto reaches = [&](int f, int b) {
    return AttributeContrastTenths(MakeAttr(f, b), view) >= targetTenths;
  };
  Choice best;
  for (int f = 0; f < kForegrounds; ++f)
    if (reaches(f, bg)) Consider(best, MakeAttr(f, bg), PcColorDifference(fg, f));
  for (int b = 0; best.attr < 0 && b < kBackgrounds; ++b)
    if (reaches(fg, b)) Consider(best, MakeAttr(fg, b), PcColorDifference(bg, b));
  if (best.attr < 0)
    for (int f = 0; f < kForegrounds; ++f)
      for (int b = 0; b < kBackgrounds; ++b)
        if (reaches(f, b))
          Consider(best, MakeAttr(f, b), PcColorDifference(fg, f) + PcColorDifference(bg, b));
  // White on black reaches 21:1 in every view, so a choice is always found.
  return best.attr | blink;
}
