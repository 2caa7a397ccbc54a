#include <algorithm>
#include <new>

#include "picker/picker.h"
#include "picker/picker_dialog.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

std::size_t ScreenCellCount() { return static_cast<std::size_t>(Screen.rows) * kScreenColumns; }

// The copy of the screen the dialog puts back when it closes, taken from free memory now.
bool CopyScreen(PickerDialog& d) {
  try {
    d.screenCopy.assign(Screen.cells.begin(),
                        Screen.cells.begin() + static_cast<std::ptrdiff_t>(ScreenCellCount()));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void Close(PickerDialog& d, const KeyInput& keys) {
  keys.holdMouse(false);
  std::copy(d.screenCopy.begin(), d.screenCopy.end(), Screen.cells.begin());
  PlaceCursor(d.cursor.column, d.cursor.row);
  SetCursorShape(d.cursor.top, d.cursor.bottom);
  EmptyList(d.list);
  std::vector<Cell>().swap(d.screenCopy);
}

void ShowNothingFound(const PickerDialog& d, const KeyInput& keys) {
  const PickerColorSet& c = d.settings.pickerColors;
  WriteColors(d.left + 1, d.top + 1, c.directoryForeground, c.frameBackground,
              "No files found.... press any key");
  NextCode(keys);
}

// Keys that end before the dialog does cancel it.
void HandleInputUntilDone(PickerDialog& d, const KeyInput& keys) {
  while (!d.finished) {
    const std::optional<InputEvent> input = NextInput(keys);
    if (!input) {
      d.status = PickStatusCode::Cancelled;
      return;
    }
    HandlePickerInput(d, *input);
  }
}

// Everything between taking the copy and closing: the list read, then the keys until the dialog
// ends.
void RunDialog(PickerDialog& d, std::string_view spec, const KeyInput& keys) {
  std::string startDirectory;
  if (!ReadCurrentDirectory(startDirectory)) {
    d.status = PickStatusCode::NoCurrentDirectory;
    return;
  }
  d.status = PickStatusCode::Chosen;
  SplitSpecResult split = SplitSpec(spec, startDirectory);
  d.dirSpec = std::move(split.dirSpec);
  d.fileMask = std::move(split.fileMask);
  ComputeGeometry(d);
  ReloadList(d);
  if (d.list.memoryShort) {
    d.status = PickStatusCode::MemoryShort;
    return;
  }
  if (d.list.entries.empty()) {
    ShowNothingFound(d, keys);
    d.status = PickStatusCode::NoEntries;
    return;
  }
  HandleInputUntilDone(d, keys);
}

}  // namespace

std::string PickFile(std::string_view spec, const PickerSettings& settings, int& pickStatus,
                     const KeyInput& keys) {
  PickerDialog d;
  d.settings = settings;
  SetLayout(d, settings.pickerDetailed);
  if (!CopyScreen(d)) {
    pickStatus = PickStatusCode::MemoryShort;
    return {};
  }
  d.cursor = ReadCursor();
  HideCursor();
  keys.holdMouse(true);  // the bar follows the pointer for as long as the dialog is open
  RunDialog(d, spec, keys);
  Close(d, keys);
  pickStatus = d.status;
  return d.status == PickStatusCode::Chosen ? d.result : std::string();
}
