#pragma once
// A drawn screen as a picture for other programs. Every character and colour of a picture comes
// from the cells of the screen, row by row, 80 columns each.
#include <string>

#include "app/command_line.h"
#include "app/picture_cells.h"
#include "textscreen/screen.h"
#include "textscreen/sgr.h"

// UTF-8 characters with the SGR colours and blink the terminal gets in that style, each row ended
// by an SGR reset and a line feed: for cat and less -R.
std::string AnsiPicture(const PictureCells& screen, SgrStyle style);
// Code page 437 bytes, SGR as ANSI.SYS knows it (bright as bold), CR LF: for the art viewers.
// Through a view each colour is the nearest of the sixteen.
std::string AnsPicture(const PictureCells& screen, ColorView view = ColorView::Normal);
// One picture without scripts or outside files, in the VGA colours (through a view, the view's
// exact colours), 8 by 16 pixels a cell: a rectangle per run of background, the shades, frame
// pieces and blocks drawn as rectangles, each other character of the font placed in its cell,
// blinking in CSS.
std::string SvgPicture(const PictureCells& screen, ColorView view = ColorView::Normal);
// One page holding that picture.
std::string HtmlPicture(const PictureCells& screen, ColorView view = ColorView::Normal);

// The picture in the format: the ansi picture in the style of the running terminal's output;
// png only where it is built in (PngPicturesBuiltIn).
std::string Picture(const PictureCells& screen, PictureFormat format,
                    ColorView view = ColorView::Normal);
