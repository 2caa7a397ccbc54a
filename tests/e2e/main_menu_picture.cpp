#include "e2e/main_menu_picture.h"

namespace {

// At 25 rows. Row 3's text and the badge's middle band are the program's own choice.
const char* const kText[] = {
    "┌──────────────────────────────────────────────────┬───────────────────────────┐",
    "│           Pavix/color-configuration              │███████████████████████████│",
    "│           the colour scheme editor for Pavix     │         HUEFORGE          │",
    "│                  version 1.13                    │███████████████████████████│",
    "├──────────────────────────────────────────────────┴───────────────────────────┤",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒┌────────────────────────────────────────────────────────────────┐▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│ [M] Message-screen color configuration                         │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│                                                                │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│ [E] Editor-screen color configuration                          │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│                                                                │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│ [A] Area-selection-screen                                      │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│                                                                │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│ [F] Find-screen                                                │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│                                                                │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│ [B] Boxes (dialogs/help)                                       │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│                                                                │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│ [K] Keys: all 35 colors in file order                          │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│                                                                │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│ [L] Load alternative color configuration                       │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│                                                                │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒│ [Q] Quit                                                       │▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒└────────────────────────────────────────────────────────────────┘▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "└──────────────────────────────────────────────────────────────────────────────┘",
};

const char* const kColors[] = {
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "ccccccccccccccccccccccccccccccccccccccccccccccccccccrrrrrrrrrrrrrrrrrrrrrrrrrrrc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccciiiiiiiiiiiiiiiiiiiiiiiiiiic",
    "ccccccccccccccccccccccccccccccccccccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccghggggggggggggggggggggggggggggggggggggccccccccccccccccccccccccccggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccghgggggggggggggggggggggggggggggggggggcccccccccccccccccccccccccccggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccghgggggggggggggggggggggggcccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccghgggggggggggggcccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccghggggggggggggggggggggggccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccghgggggggggggggggggggggggggggggggggggcccccccccccccccccccccccccccggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccghggggggggggggggggggggggggggggggggggggggccccccccccccccccccccccccggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccghggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccggggggc",
    "cggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
};

// Counted from 1, like screen rows; the rows before it appear once at every height from 25 up.
constexpr int kShadeRow = 24;  // a row of the shaded area below the menu box
constexpr int kLastRow = 25;

}  // namespace

// The legend is built on the first call and lives until the program ends, so the returned
// reference stays valid. Each entry is letter, foreground, background.
const ColorLegend& MainMenuLegend() {
  static const ColorLegend legend = {
      {'c', 3, 0}, {'g', 7, 0}, {'h', 9, 0}, {'r', 4, 0}, {'i', 0, 7}, {'b', 1, 0},
  };
  return legend;
}

ScreenPicture MainMenuPicture(int screenRows) {
  ScreenPicture picture;
  for (int row = 1; row <= screenRows; ++row) {
    // The last row is tested first, so the bottom frame wins over the shade. For 43 rows, 1 to 23
    // map to themselves, 24 to 42 to row 24, and 43 to row 25. Below 25 the drawing loses rows: a
    // height of 24 would leave out the shaded row.
    const int from = row == screenRows ? kLastRow : row < kShadeRow ? row : kShadeRow;
    picture.text.emplace_back(kText[from - 1]);
    picture.colors.emplace_back(kColors[from - 1]);
  }
  return picture;
}
