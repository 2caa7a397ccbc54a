#include "screens/color_ops.h"

EditingState Editing;

void ResetEditingState() { Editing = EditingState{}; }

int DrawnValue(ColorValue value) { return value & 0xFF; }

bool IsBlinking(ColorValue value) { return DrawnValue(value) > 127; }

namespace {

ColorValue ToValue(int v) { return static_cast<ColorValue>(v); }

}  // namespace

void ForegroundNext(ColorValue& value) {
  const int v = DrawnValue(value);
  value = ToValue(v % 16 == 15 ? v - 15 : v + 1);
}

void ForegroundPrevious(ColorValue& value) {
  const int v = DrawnValue(value);
  value = ToValue(v % 16 == 0 ? v + 15 : v - 1);
}

void BackgroundNext(ColorValue& value) {
  int v = DrawnValue(value) + 16;
  if (!Editing.BlinkState && v > 127) v -= 128;
  if (Editing.BlinkState && v > 255) v -= 128;
  value = ToValue(v);
}

void BackgroundPrevious(ColorValue& value) {
  int v = DrawnValue(value) - 16;
  if (!Editing.BlinkState && v < 0) v += 128;
  if (Editing.BlinkState && v < 128) v += 128;
  value = ToValue(v);
}

void ToggleBlink(ColorValue& value) {
  const int v = DrawnValue(value);
  Editing.BlinkState = v <= 127;
  value = ToValue(v > 127 ? v - 128 : v + 128);
}

void ForegroundNext(ColorPair& pair) { pair.fg = pair.fg == 15 ? 0 : pair.fg + 1; }

void ForegroundPrevious(ColorPair& pair) { pair.fg = pair.fg == 0 ? 15 : pair.fg - 1; }

void BackgroundNext(ColorPair& pair) {
  ++pair.bg;
  if (!Editing.BlinkState && pair.bg > 7) pair.bg = 0;
  if (Editing.BlinkState && pair.bg > 15) pair.bg = 8;
}

void BackgroundPrevious(ColorPair& pair) {
  --pair.bg;
  if (!Editing.BlinkState && pair.bg < 0) pair.bg = 7;
  if (Editing.BlinkState && pair.bg < 8) pair.bg = 15;
}

void ToggleBlink(ColorPair& pair) {
  Editing.BlinkState = pair.bg <= 7;
  pair.bg = pair.bg > 7 ? pair.bg - 8 : pair.bg + 8;
}

void ApplyColorOp(ColorOp op, ColorValue& value) {
  switch (op) {
    case ColorOp::ForegroundNext:
      return ForegroundNext(value);
    case ColorOp::ForegroundPrevious:
      return ForegroundPrevious(value);
    case ColorOp::BackgroundNext:
      return BackgroundNext(value);
    case ColorOp::BackgroundPrevious:
      return BackgroundPrevious(value);
    case ColorOp::ToggleBlink:
      return ToggleBlink(value);
  }
}

void ApplyColorOp(ColorOp op, ColorPair& pair) {
  switch (op) {
    case ColorOp::ForegroundNext:
      return ForegroundNext(pair);
    case ColorOp::ForegroundPrevious:
      return ForegroundPrevious(pair);
    case ColorOp::BackgroundNext:
      return BackgroundNext(pair);
    case ColorOp::BackgroundPrevious:
      return BackgroundPrevious(pair);
    case ColorOp::ToggleBlink:
      return ToggleBlink(pair);
  }
}
