#include "screens/screen_fields.h"

#include <algorithm>
#include <array>

#include "screens/color_ops.h"
#include "screens/screen_tables.h"

namespace {

struct ScreenOfTable {
  PictureScreen screen;
  const ScreenTable& table;
};

std::string_view WithoutTrailingBlanks(std::string_view label) {
  return label.substr(0, label.find_last_not_of(' ') + 1);
}

}  // namespace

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
                          DrawnValue(ValueOf(field.slot))});
  return fields;
}
