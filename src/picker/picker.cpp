/*
 * Supplies the picker's starting settings, where ColorDisplay() picks one of two colour sets and
 * the other fields keep their defaults from picker.h.
 */
#include "picker/picker.h"

#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

constexpr PickerColorSet kColorColors{7, 1, 0, 15, 14, 0, 3};
constexpr PickerColorSet kMonochromeColors{15, 0, 0, 15, 7, 0, 7};

}  // namespace

void InitPicker() { Keyboard.mouseThresholdX = 3; }

PickerSettings DefaultPickerSettings() {
  PickerSettings settings;
  settings.pickerColors = ColorDisplay() ? kColorColors : kMonochromeColors;
  return settings;
}
