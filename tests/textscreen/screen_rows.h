#pragma once
// Reading the in-memory screen back as text, so that tests compare rows with a literal picture.
#include <string>

#include "textscreen/cp437.h"
#include "textscreen/screen.h"

// Columns from..to of a row, each cell's character drawn as its UTF-8 glyph.
inline std::string RowPicture(int row, int from = 1, int to = kScreenColumns) {
  std::string text;
  for (int column = from; column <= to; ++column) text += Cp437ToUtf8(CellAt(column, row).ch);
  return text;
}

// The attributes of a row's cells, as a list of numbers.
inline std::string RowColors(int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) {
    if (column > from) text += ' ';
    text += std::to_string(CellAt(column, row).attr);
  }
  return text;
}
