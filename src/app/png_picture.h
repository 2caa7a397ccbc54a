#pragma once
// The picture as PNG, to share where an SVG is not shown: one pixel per VGA pixel (8 by 16 a
// cell), in the VGA colours (through a view, the view's exact colours); the shades, frame pieces
// and blocks drawn as the SVG draws them, every other character through FreeType in a monospace
// font that fontconfig finds, one bit a pixel, so that each pixel is a colour of its cell.
// Built with libpng, FreeType and fontconfig where the build finds all three; blinking text is
// shown in its visible half.
#include <string>

#include "app/picture_cells.h"
#include "textscreen/color_vision.h"

bool PngPicturesBuiltIn();
// The PNG file's bytes; empty where PNG is not built in, or when no monospace font is found
// (`problem` then says which).
std::string PngPicture(const PictureCells& screen, ColorView view, std::string* problem = nullptr);
