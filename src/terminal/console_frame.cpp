#include "terminal/console_frame.h"

#include "textscreen/cp437.h"
#include "textscreen/presenter.h"

namespace {

constexpr std::uint8_t kBlinkBit = 0x80;

std::size_t IndexOf(int column, int row) {
  return static_cast<std::size_t>(row * kScreenColumns + column);
}

}  // namespace

ConsoleCell ConsoleCellOf(Cell cell, bool blinkOn, ColorView view) {
  const int background = ViewedPcColor(view, BackgroundOf(cell.attr));
  const bool hidden = (cell.attr & kBlinkBit) != 0 && !blinkOn;
  const int foreground = hidden ? background : ViewedPcColor(view, ForegroundOf(cell.attr));
  return ConsoleCell{static_cast<char16_t>(Cp437ToUnicode(cell.ch)),
                     static_cast<std::uint16_t>(background << 4 | foreground)};
}

void ConsoleCellsOf(const ScreenState& screen, int rows, bool blinkOn, ColorView view,
                    ConsoleCells& out) {
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < kScreenColumns; ++column)
      out[IndexOf(column, row)] = ConsoleCellOf(screen.cells[IndexOf(column, row)], blinkOn, view);
}

bool AnyBlinkingShown(const ScreenState& screen, int rows) {
  for (int i = 0; i < rows * kScreenColumns; ++i) {
    const Cell cell = screen.cells[static_cast<std::size_t>(i)];
    if (!IsBlankChar(cell.ch) && ConsoleCellOf(cell, true) != ConsoleCellOf(cell, false))
      return true;
  }
  return false;
}

std::vector<ConsoleRun> ChangedRuns(const ConsoleCells& want, const ConsoleCells& shown, int rows,
                                    bool everything) {
  std::vector<ConsoleRun> runs;
  for (int row = 0; row < rows; ++row) {
    if (everything) {
      runs.push_back(ConsoleRun{row, 0, kScreenColumns - 1});
      continue;
    }
    int first = -1;
    int last = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      if (want[IndexOf(column, row)] == shown[IndexOf(column, row)]) continue;
      if (first < 0) first = column;
      last = column;
    }
    if (first >= 0) runs.push_back(ConsoleRun{row, first, last});
  }
  return runs;
}
