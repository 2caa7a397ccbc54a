#pragma once
// The open picker dialog: its geometry, its window over the entry list and the key actions.
// PickFile runs it; the pieces are here so that they can be driven one at a time.
// Internal header: only src/picker and its tests include it.
#include <functional>
#include <string>

#include "picker/dir_scan.h"
#include "picker/picker.h"
#include "textscreen/mouse_event.h"
#include "textscreen/screen.h"

struct PickerDialog {
  PickerSettings settings;
  bool detailed = true;
  EntryIndex columns = 1;                        // entries to a row: 1 in the detailed layout
  EntryIndex rows = 1;                           // list rows in the box
  int left = 0, top = 0, right = 0, bottom = 0;  // the frame
  std::string dirSpec;
  std::string fileMask;
  EntryList list;
  EntryIndex first = 1;                  // the first entry shown, always the first of a row
  EntryIndex last = 0;                   // the last entry shown
  EntryIndex current = 1;                // the entry under the bar
  std::function<void()> putBackBeneath;  // the cells beneath the dialog, put back
  std::string result;
  int status = 0;
  bool finished = false;
};

void SetLayout(PickerDialog& d, bool detailed);
void ComputeGeometry(PickerDialog& d);
EntryIndex PageSize(const PickerDialog& d);
EntryIndex LastPageStart(const PickerDialog& d);
// The shown entry drawn in the screen cell, or 0 for a cell that holds none.
EntryIndex EntryAtCell(const PickerDialog& d, int column, int row);

// The page of entries that holds entry k: the pages from entry 1 on, the one reaching past the
// end replaced by the last page.
EntryIndex PageHolding(const PickerDialog& d, EntryIndex k);

void DrawDialog(const PickerDialog& d);
void DrawPathLine(const PickerDialog& d);
void RedrawList(PickerDialog& d);
void MoveBar(PickerDialog& d,
             EntryIndex to);  // the old entry in normal colours, the new as the bar
// Reads the directory anew and shows it; an empty one shows "No files ... ".
void ReloadList(PickerDialog& d);
// Over an empty list, before the dialog ends: the key that ends it is waited for.
void DrawNothingFound(const PickerDialog& d);
// The open dialog drawn again at the screen's height, from its state: the same directory,
// layout and bar, on the same page where the bar still fits on it, else on the page that holds
// the bar; never past the last page.
void RedrawDialog(PickerDialog& d);
// Acts on one GetKey code; an empty list afterwards finishes the dialog with status 3.
void HandlePickerKey(PickerDialog& d, int code);
// Acts on where the pointer is: motion over an entry puts the bar on it, a left press there
// chooses it, the wheel moves the bar by one entry, the right button cancels.
void HandlePickerMouse(PickerDialog& d, const MouseEvent& event);
// A key by its code, a mouse event by where it happened.
void HandlePickerInput(PickerDialog& d, const InputEvent& input);
