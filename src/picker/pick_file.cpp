#include <algorithm>
#include <new>
#include <optional>

#include "picker/picker.h"
#include "picker/picker_dialog.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

namespace {

void Close(PickerDialog& d, const KeyInput& keys) {
  keys.holdMouse(false);
  EmptyList(d.list);
}

void ShowNothingFound(const PickerDialog& d, const KeyInput& keys) {
  DrawNothingFound(d);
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
  // The copy of the screen beneath, which the dialog puts back when it closes, is taken from
  // free memory.
  std::optional<ScreenLayer> layer;
  try {
    layer.emplace([&d] { RedrawDialog(d); });
  } catch (const std::bad_alloc&) {
    pickStatus = PickStatusCode::MemoryShort;
    return {};
  }
  d.putBackBeneath = [&layer] { layer->PutBackCellsBeneath(); };
  HideCursor();
  keys.holdMouse(true);  // the bar follows the pointer for as long as the dialog is open
  RunDialog(d, spec, keys);
  Close(d, keys);
  pickStatus = d.status;
  return d.status == PickStatusCode::Chosen ? d.result : std::string();
}
