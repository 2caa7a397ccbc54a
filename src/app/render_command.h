#pragma once
// --render: a screen of the program drawn as the interactive program draws it.
#include <string_view>

#include "screens/screen_picture.h"
#include "screens/screens.h"

// Draws the named screen (one of PictureScreenNames) on the in-memory screen, which the caller
// has set up at the picture's rows, as the menu opens it with these inputs (their keys unused).
void DrawNamedScreen(std::string_view name, const ScreenInputs& inputs);
// A colour screen's name on the command line: "message", "editor", ...
std::string_view ColorScreenName(PictureScreen screen);
