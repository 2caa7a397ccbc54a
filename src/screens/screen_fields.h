#pragma once
// The fields of the colour screens as the user meets them, for reports on a whole scheme.
#include <string_view>
#include <vector>

#include "config/color_table.h"
#include "screens/screen_picture.h"

struct ScreenField {
  PictureScreen screen;
  std::string_view label;  // as the status line names the field, without the blanks after it
  Slot slot;
  int drawnValue;  // the attribute the screen draws the field's slot in now
};

// Every slot once, as a field of the colour screens in the colours of the table: the fields of
// the five mock-ups, the screens in the menu's order and each in Space order, then those of the
// keys screen whose slot no mock-up edits.
std::vector<ScreenField> ColorScreenFields();
