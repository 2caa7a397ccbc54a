#pragma once
// The fields of the colour screens as the user meets them, for reports on a whole scheme.
#include <cstdint>
#include <string_view>
#include <vector>

#include "config/color_table.h"
#include "screens/screen_picture.h"
#include "textscreen/color_vision.h"

// What a field's colours draw: text, read at 4.5:1, or only frames, bars and fills that carry no
// text, seen at 3.0:1.
enum class Ink : std::uint8_t { Text, Shapes };
int TargetTenths(Ink ink);

struct ScreenField {
  PictureScreen screen;
  std::string_view label;  // as the status line names the field, without the blanks after it
  Slot slot;
  int drawnValue;  // the attribute the screen draws the field's slot in now
  Ink ink;
};

// The attribute a field drawn in `drawnValue` takes to reach its target as the view shows it,
// as C sets it: the nearest colours that reach it, the blink bit kept.
int ReadableAttr(int drawnValue, Ink ink, ColorView view);

struct FieldChange {
  ScreenField field;  // as it was drawn before
  int after;          // the attribute it is drawn in now
};
// Every field of the five colour screens below its target through the view set as C sets it,
// each paired slot's pair in step; the changes in screen and field order.
std::vector<FieldChange> MakeFieldsReadable(ColorView view);

// Every slot once, as a field of the colour screens in the colours of the table: the fields of
// the five mock-ups, the screens in the menu's order and each in Space order, then those of the
// keys screen whose slot no mock-up edits.
std::vector<ScreenField> ColorScreenFields();
