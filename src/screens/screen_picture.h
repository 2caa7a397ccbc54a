#pragma once
// The colour screens as they open, drawn for a picture of them instead of for editing.
#include <cstdint>

#include "screens/screen_table.h"

enum class PictureScreen : std::uint8_t { Message, Editor, Area, Find, Boxes, Help };

// Draws the screen on the in-memory screen exactly as its key loop draws it before the first
// key; Help is the help box over the message screen, as F1 there opens it.
void DrawScreenPicture(PictureScreen which);

// The tables the screens run from.
const ScreenTable& EditorScreenTable();
const ScreenTable& AreaScreenTable();
const ScreenTable& FindScreenTable();
const ScreenTable& BoxesScreenTable();
const ScreenTable& HelpBoxTable();
