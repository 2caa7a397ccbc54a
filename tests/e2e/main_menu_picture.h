#pragma once
// The main menu as the user must see it, typed in once from its drawing table, for any height.
#include "e2e/screen_picture.h"

// c frame and title 3/0, g shade and menu lines 7/0, h hot letters 9/0, r/i/b the badge's red,
// grey (black on light grey) and blue bands.
const ColorLegend& MainMenuLegend();
// The whole menu on a screen of `screenRows` rows (25 to 50).
ScreenPicture MainMenuPicture(int screenRows);
