#pragma once
// --render: a screen of the program drawn as the interactive program draws it.
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "screens/screen_picture.h"
#include "screens/screens.h"
#include "textscreen/screen.h"

// Draws the named screen (one of PictureScreenNames) on the in-memory screen, which the caller
// has set up at the picture's rows, as the menu opens it with these inputs (their keys unused).
void DrawNamedScreen(std::string_view name, const ScreenInputs& inputs);
// The menu and the five colour screens, each drawn as DrawNamedScreen draws it at the screen's
// rows, their cells one screen under another: the sheet of --render all.
std::vector<Cell> SheetCells(const ScreenInputs& inputs);
inline constexpr int kSheetScreens = 6;
// A colour screen's name on the command line: "message", "editor", ...
std::string_view ColorScreenName(PictureScreen screen);

// SOURCE_DATE_EPOCH, the convention of reproducible builds: a whole number of seconds since
// 1970. Nothing for a value that is not one (or one past what the calendar functions take).
std::optional<std::time_t> SourceDateSeconds(std::string_view value);
// Inputs that make a picture the same on every run: the date and time of `seconds` in UTC, the
// editor's numbers from a fixed seed, 640,000 bytes of free memory.
ScreenInputs ReproducibleInputs(std::time_t seconds);
