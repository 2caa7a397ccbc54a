#pragma once
// Which colour slot drew each cell of the open colour screen. The screen's own drawing steps
// fill it as they draw, so that a click finds the field whose colour the cell shows.
// Internal header: only src/screens and its tests include it.
#include <optional>

#include "config/color_table.h"

// Every cell back to no slot, as at the entry to a screen.
void ClearCellSlots();
// The cells of the rectangle (clipped to the screen) now show the slot, or no slot.
void MarkCellSlots(int x1, int y1, int x2, int y2, std::optional<Slot> slot);
std::optional<Slot> SlotAtCell(int column, int row);
