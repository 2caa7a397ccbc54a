/*
 * Remembers for each screen cell the slot it was last marked with, or that it has none.
 * MarkCellSlots fills a rectangle, where later marks replace earlier ones, ClearCellSlots empties
 * the map and SlotAtCell reads it.
 */
#include "screens/cell_slots.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "textscreen/screen.h"

namespace {

constexpr std::int8_t kNoSlot = -1;

std::array<std::int8_t, kScreenColumns* kMaxScreenRows> CellSlots = [] {
  std::array<std::int8_t, kScreenColumns * kMaxScreenRows> cells{};
  cells.fill(kNoSlot);
  return cells;
}();

std::size_t IndexOf(int column, int row) {
  // Columns and rows count from 1, so column 1 of row 2 is index kScreenColumns.
  return static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
}

}  // namespace

void ClearCellSlots() { CellSlots.fill(kNoSlot); }

void MarkCellSlots(int x1, int y1, int x2, int y2, std::optional<Slot> slot) {
  const auto value = slot ? static_cast<std::int8_t>(*slot) : kNoSlot;
  // Cuts the rectangle to the screen; one wholly outside marks nothing.
  for (int row = std::max(y1, 1); row <= std::min(y2, Screen.rows); ++row)
    for (int column = std::max(x1, 1); column <= std::min(x2, kScreenColumns); ++column)
      CellSlots[IndexOf(column, row)] = value;
}

std::optional<Slot> SlotAtCell(int column, int row) {
  if (!OnScreen(column, row)) return std::nullopt;
  const std::int8_t value = CellSlots[IndexOf(column, row)];
  return value == kNoSlot ? std::nullopt : std::optional<Slot>(static_cast<Slot>(value));
}
