#include "dialogs/load_alternative.h"

#include <filesystem>
#include <string>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"
#include "dialogs/save_prompt.h"
#include "files/file_ops.h"
#include "picker/picker.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

namespace {

constexpr std::string_view kMask = "*.COL";
constexpr std::uint8_t kShade = 0xB1;

void DrawShadedScreen(int rows) {
  FillBox(1, 1, 80, rows, 3, 0, 1);
  FillArea(2, 2, 79, rows - 1, 7, 0, kShade);
  const ColorPair frame = PairOf(color_popframe);
  const ColorPair text = PairOf(color_poptext);
  FillBox(16, rows - 6, 64, rows - 2, frame.fg, frame.bg, 1);
  WriteCentered(rows - 5, text.fg, text.bg, "Load File");
  WriteCentered(rows - 3, text.fg, text.bg, "Choose a color-config file to load.");
}

int ListRowsAt(int screenRows) { return screenRows - 14; }

PickerSettings PickerForLoad() {
  PickerSettings settings = DefaultPickerSettings();
  settings.pickerColumns = 5;
  settings.pickerRowsAt = ListRowsAt;
  settings.pickerTop = 2;
  settings.pickerEscapeAllowed = true;
  return settings;
}

// The picked file's name as seen from the current directory when it lies below that, with the
// system's separators; "" when it does not.
std::string NameBelow(const std::string& fullName, const std::string& directory) {
  const std::filesystem::path relative = PathOf(fullName).lexically_relative(PathOf(directory));
  if (relative.empty() || *relative.begin() == "." || *relative.begin() == "..") return {};
  return TextOf(relative);
}

// Reads the picked file over the current colours, by its full name. The save prompt offers it
// by its name as seen from the current directory when it lies below that, else by its full
// name, and writes exactly this file when that name is left as offered.
void ReadPickedFile(const std::string& fullName, const std::string& directory) {
  const std::string below = NameBelow(fullName, directory);
  TestConfigFile(fullName);
  ReadConfigFile(fullName);
  OfferForSave(below.empty() ? fullName : below, fullName);
}

}  // namespace

void LoadAlternative(const KeyInput& keys) {
  std::string directory;
  std::string picked;
  {
    const ScreenLayer layer([] { DrawShadedScreen(Screen.rows); });
    DrawShadedScreen(Screen.rows);
    ReadCurrentDirectory(directory);  // a failure shows again in the picker, which then gives up
    int pickStatus = 0;
    picked = PickFile(AddSlash(directory) + std::string(kMask), PickerForLoad(), pickStatus, keys);
  }
  HideCursor();
  if (!picked.empty()) ReadPickedFile(picked, directory);
}
