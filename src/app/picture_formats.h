#pragma once
// A drawn screen as a picture for other programs. Every character and colour of a picture comes
// from the cells of the screen, row by row, 80 columns each.
#include <string>

#include "app/command_line.h"
#include "textscreen/screen.h"
#include "textscreen/sgr.h"

// UTF-8 characters with the SGR colours and blink the terminal gets in that style, each row ended
// by an SGR reset and a line feed: for cat and less -R.
std::string AnsiPicture(const ScreenState& screen, SgrStyle style);
// Code page 437 bytes, SGR as ANSI.SYS knows it (bright as bold), CR LF: for the art viewers.
// Through a view each colour is the nearest of the sixteen.
std::string AnsPicture(const ScreenState& screen, ColorView view = ColorView::Normal);
// One page without scripts or outside files: the cells in a <pre>, the VGA colours, blink in CSS.
// Through a view, the view's exact colours.
std::string HtmlPicture(const ScreenState& screen, ColorView view = ColorView::Normal);
// One picture: a rectangle per run of background, a text per run of foreground, VGA colours.
std::string SvgPicture(const ScreenState& screen, ColorView view = ColorView::Normal);

// The ansi picture in the style of the running terminal's output.
std::string Picture(const ScreenState& screen, PictureFormat format,
                    ColorView view = ColorView::Normal);

// The picture's cell size in SVG units.
inline constexpr int kSvgCellWidth = 8;
inline constexpr int kSvgCellHeight = 16;
