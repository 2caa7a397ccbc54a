#include "screens/screen_fields.h"

#include <algorithm>
#include <array>

#include "screens/color_ops.h"
#include "screens/screen_tables.h"
#include "textscreen/readable_colors.h"

namespace {

struct ScreenOfTable {
  PictureScreen screen;
  const ScreenTable& table;
};

// For a label of blanks alone, find_last_not_of gives npos, and adding 1 wraps to 0: an empty
// view. "Data " becomes "Data".
std::string_view WithoutTrailingBlanks(std::string_view label) {
  return label.substr(0, label.find_last_not_of(' ') + 1);
}

}  // namespace

int TargetTenths(Ink ink) {
  return ink == Ink::Text ? kTextContrastTenths : kLargeTextContrastTenths;
}

std::vector<ScreenField> ColorScreenFields() {
  const std::array<ScreenOfTable, 6> screens{{
      {PictureScreen::Message, MessageScreenTable},
      {PictureScreen::Editor, EditorScreenTable},
      {PictureScreen::Area, AreaScreenTable},
      {PictureScreen::Find, FindScreenTable},
      {PictureScreen::Boxes, BoxesScreenTable},
      {PictureScreen::Keys, KeysScreenTable},
  }};
  std::vector<ScreenField> fields;
  const auto listed = [&fields](Slot slot) {
    return std::any_of(fields.begin(), fields.end(),
                       [slot](const ScreenField& field) { return field.slot == slot; });
  };
  for (const ScreenOfTable& s : screens)
    for (const ColorField& field : s.table.fields)
      if (!listed(field.slot))
        fields.push_back({s.screen, WithoutTrailingBlanks(field.label), field.slot,
                          DrawnValue(ValueOf(field.slot)), field.ink});
  return fields;
}

int ReadableAttr(int drawnValue, Ink ink, ColorView view) {
  return NearestReadableAttr(drawnValue, TargetTenths(ink), view);
}

std::vector<FieldChange> MakeFieldsReadable(ColorView view) {
  std::vector<FieldChange> changes;
  for (const ScreenField& field : ColorScreenFields()) {
    const int after = ReadableAttr(field.drawnValue, field.ink, view);
    if (after == field.drawnValue) continue;
    SetSlotValue(field.slot, static_cast<ColorValue>(after));
    changes.push_back({field, after});
  }
  return changes;
}
