#pragma once
// The nearest readable colours: how far apart two colours look (CIEDE2000 on their CIELAB
// values, D65 white), and the attribute nearest to one whose colours reach a contrast.
#include "textscreen/color_vision.h"

struct Cielab {
  double l = 0;
  double a = 0;
  double b = 0;
};

Cielab CielabOf(int rgb);  // 0xRRGGBB
// The CIEDE2000 colour difference, with the usual weights 1, 1, 1.
double Ciede2000(const Cielab& x, const Cielab& y);
// Of two PC colours 0-15, in their VGA colours.
double PcColorDifference(int pcA, int pcB);

// The attribute nearest to `attr` whose colours reach `targetTenths` of contrast as the view shows
// them: the foreground changed alone when that can reach it, else the background alone, else
// both; among those, the smallest difference from the colours now shown (the two differences
// added when both change). The blink bit is kept; an attribute at its target comes back as it is.
int NearestReadableAttr(int attr, int targetTenths, ColorView view = ColorView::Normal);
