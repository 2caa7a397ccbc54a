#pragma once
// --render: a screen of the program drawn as the interactive program draws it.
#include <string_view>

// Draws the named screen (one of PictureScreenNames) on the in-memory screen, which the caller
// has set up with the run's values at the picture's rows.
void DrawNamedScreen(std::string_view name);
