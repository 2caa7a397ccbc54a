// The window the screen needs, and the notice shown in its place, the same on every system.
#include <algorithm>
#include <string>
#include <utility>

#include "terminal/terminal.h"
#include "textscreen/screen.h"

bool WindowFits(TerminalSize size) {
  return size.columns >= kScreenColumns && size.rows >= kMinScreenRows;
}

std::string SmallWindowNotice(TerminalSize size) {
  std::string notice = "HUEFORGE needs " + std::to_string(kScreenColumns) + "x" +
                       std::to_string(kMinScreenRows) + "; this window is " +
                       std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                       ". Enlarge it, or press Ctrl+C to end.";
  if (std::cmp_less(size.columns, notice.size())) notice.resize(std::max(size.columns, 0));
  return notice;
}
