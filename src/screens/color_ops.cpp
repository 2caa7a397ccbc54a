/*
 * Works out the colour a field takes after one key, in two parallel sets of helpers. One set works
 * on a whole attribute, with the foreground in the low four bits and the background and blink
 * above it; the other works on the separate halves of a pair. ApplyColorOp picks the helper and
 * returns the result without touching any slot, so storing it is the caller's part.
 */
#include "screens/color_ops.h"

int DrawnValue(ColorValue value) { return value & 0xFF; }

bool IsBlinking(ColorValue value) { return DrawnValue(value) > 127; }

namespace {

ColorValue ToValue(int v) { return static_cast<ColorValue>(v); }

// The wrap stays inside the 16 values of one background: 31 goes to 16, where a plain increment
// would carry into the next background.
int ForegroundNext(int v) { return v % 16 == 15 ? v - 15 : v + 1; }

int ForegroundPrevious(int v) { return v % 16 == 0 ? v + 15 : v - 1; }

// Without blink the background stays among 0 to 7 (values 0 to 127); with it, among 8 to 15.
int BackgroundNext(int v, bool blink) {
  // One background step is 16: without blink 117 goes to 133 and wraps to 5; with blink 245 goes
  // to 261 and wraps to 133.
  v += 16;
  if (!blink && v > 127) v -= 128;
  if (blink && v > 255) v -= 128;
  return v;
}

int BackgroundPrevious(int v, bool blink) {
  v -= 16;
  // Without blink 5 drops to -11 and wraps to 117; with blink 133 drops to 117 and wraps to 245.
  if (!blink && v < 0) v += 128;
  if (blink && v < 128) v += 128;
  return v;
}

int ToggleBlink(int v) { return v > 127 ? v - 128 : v + 128; }

int PairForegroundNext(int fg) { return fg == 15 ? 0 : fg + 1; }

int PairForegroundPrevious(int fg) { return fg == 0 ? 15 : fg - 1; }

int PairBackgroundNext(int bg, bool blink) {
  ++bg;
  if (!blink && bg > 7) bg = 0;
  if (blink && bg > 15) bg = 8;
  return bg;
}

int PairBackgroundPrevious(int bg, bool blink) {
  --bg;
  if (!blink && bg < 0) bg = 7;
  if (blink && bg < 8) bg = 15;
  return bg;
}

int PairToggleBlink(int bg) { return bg > 7 ? bg - 8 : bg + 8; }

}  // namespace

ColorValue ApplyColorOp(ColorOp op, ColorValue value, bool blink) {
  const int v = DrawnValue(value);
  switch (op) {
    case ColorOp::ForegroundNext:
      return ToValue(ForegroundNext(v));
    case ColorOp::ForegroundPrevious:
      return ToValue(ForegroundPrevious(v));
    case ColorOp::BackgroundNext:
      return ToValue(BackgroundNext(v, blink));
    case ColorOp::BackgroundPrevious:
      return ToValue(BackgroundPrevious(v, blink));
    case ColorOp::ToggleBlink:
      return ToValue(ToggleBlink(v));
  }
  return value;
}

ColorPair ApplyColorOp(ColorOp op, ColorPair pair, bool blink) {
  switch (op) {
    case ColorOp::ForegroundNext:
      return {PairForegroundNext(pair.fg), pair.bg};
    case ColorOp::ForegroundPrevious:
      return {PairForegroundPrevious(pair.fg), pair.bg};
    case ColorOp::BackgroundNext:
      return {pair.fg, PairBackgroundNext(pair.bg, blink)};
    case ColorOp::BackgroundPrevious:
      return {pair.fg, PairBackgroundPrevious(pair.bg, blink)};
    case ColorOp::ToggleBlink:
      return {pair.fg, PairToggleBlink(pair.bg)};
  }
  return pair;
}
