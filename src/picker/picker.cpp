#include "picker/picker.h"

#include "textscreen/keys.h"
#include "textscreen/screen.h"

PickerSettings Picker;

namespace {

constexpr PickerColorSet kColorColors{7, 1, 0, 15, 14, 0, 3};
constexpr PickerColorSet kMonochromeColors{15, 0, 0, 15, 7, 0, 7};

}  // namespace

void InitPicker() {
  Picker = PickerSettings{};
  Picker.PickerColors = ColorDisplay() ? kColorColors : kMonochromeColors;
  Keyboard.MouseThresholdX = 3;
}
