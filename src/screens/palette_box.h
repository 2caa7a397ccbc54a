#pragma once
// The palette: a sample of every foreground (16 columns) on every background (8 rows) in one
// blink state, in a box over the screen, which comes back exactly when the box closes.
// Internal header: only src/screens and its tests include it.
#include <optional>

#include "textscreen/keys.h"

struct PaletteChoice {
  bool keysEnded = false;
  std::optional<int> value;  // the value chosen; nothing when the box was closed without one
};

// Opens with the sample of the drawn value current marked.
PaletteChoice PaletteBox(int current, const KeyInput& keys);
