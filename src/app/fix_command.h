#pragma once
// --fix: the scheme with every field below its target made readable, as C makes it.
#include <string>

#include "textscreen/color_vision.h"

// Sets every field of the five colour screens that is below its target through the view as C
// sets it, and appends a line for each change: "color_findpassive: blue on black → light blue
// on black, 1.5:1 → 4.1:1".
void FixScheme(std::string& changes, ColorView view);
