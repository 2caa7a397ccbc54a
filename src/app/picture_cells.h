#pragma once
// The cells a picture shows, row by row, 80 a row: a screen's, or on a sheet the cells of
// several screens one under another.
#include <cstddef>
#include <span>

#include "textscreen/screen.h"

struct PictureCells {
  int rows = 0;
  std::span<const Cell> cells;

  // A screen is the usual picture, so it converts without ceremony.
  PictureCells(const ScreenState& screen)  // NOLINT(google-explicit-constructor)
      : rows(screen.rows),
        cells(screen.cells.data(), static_cast<std::size_t>(screen.rows * kScreenColumns)) {}
  PictureCells(int rowCount, std::span<const Cell> all) : rows(rowCount), cells(all) {}
};
