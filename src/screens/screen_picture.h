#pragma once
// The colour screens as they open, drawn for a picture of them instead of for editing.
#include <cstdint>

#include "screens/screens.h"

enum class PictureScreen : std::uint8_t { Message, Editor, Area, Find, Boxes, Keys, Help };

// Runs the screen from the screen now shown, as the menu opens it, and leaves on the in-memory
// screen what it shows while it waits for the first key; Help is the help box over the message
// screen, as F1 there opens it. The inputs' keys are not used.
void DrawScreenPicture(PictureScreen which, ScreenInputs inputs);
