#pragma once
// The five attribute operations of the colour screens, on a plain ColorValue and on a ColorPair.
// Each takes the value before the key and returns the value after it. The background operations
// keep the blink bit as `blink` (the editing state's blinkState) says it was before the key; the
// blink toggle does not need it.
// Internal header: only src/screens and its tests include it.
#include <cstdint>

#include "config/color_table.h"

enum class ColorOp : std::uint8_t {
  ForegroundNext,
  ForegroundPrevious,
  BackgroundNext,
  BackgroundPrevious,
  ToggleBlink,
};

// A value from a colour file may lie outside 0 to 255. The screen draws only its low byte, so
// that byte is what the status line shows and what the operations start from: the first key in
// such a field leaves the slot at the colour the user saw, with the key's change applied.
int DrawnValue(ColorValue value);
bool IsBlinking(ColorValue value);  // the drawn value has the blink bit

[[nodiscard]] ColorValue ApplyColorOp(ColorOp op, ColorValue value, bool blink);
[[nodiscard]] ColorPair ApplyColorOp(ColorOp op, ColorPair pair, bool blink);
