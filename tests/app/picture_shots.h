#pragma once
// The screens the picture tests draw: every screen --render names, at 25 and 50 rows, drawn at
// the default colours with fixed inputs.
#include <string>
#include <string_view>
#include <vector>

#include "textscreen/screen.h"

struct Shot {
  std::string screen;
  int rows;
};

// Every screen at 25 and at 50 rows.
std::vector<Shot> EveryShot();
std::string Describe(const Shot& shot);  // "menu at 25"
// The screen drawn on the in-memory screen, as --render draws it; a copy of that screen.
ScreenState RenderedScreen(std::string_view screen, int rows);
