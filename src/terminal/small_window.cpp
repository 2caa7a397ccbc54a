// The window the screen needs, and the notice shown in its place, the same on every system.
#include <algorithm>
#include <string>
#include <utility>

#include "terminal/terminal.h"
#include "textscreen/screen.h"

bool WindowFits(TerminalSize size) {
  return size.columns >= kScreenColumns && size.rows >= kMinScreenRows;
}

// The longest form that fits the width: the notice never wraps, and the way out stays in it as
// long as any form fits; below the shortest, that one cut at the window's edge.
std::string SmallWindowNotice(TerminalSize size) {
  const std::string needed = std::to_string(kScreenColumns) + "x" + std::to_string(kMinScreenRows);
  const std::string now = std::to_string(size.columns) + "x" + std::to_string(size.rows);
  const std::string forms[] = {
      "HUEFORGE needs " + needed + "; this window is " + now +
          ". Enlarge it, or press Ctrl+C to end.",
      "HUEFORGE needs " + needed + " (now " + now + "); Ctrl+C ends.",
      "Needs " + needed + "; Ctrl+C ends.",
  };
  for (const std::string& form : forms)
    if (std::cmp_less_equal(form.size(), size.columns)) return form;
  return forms[std::size(forms) - 1].substr(0, static_cast<std::size_t>(std::max(size.columns, 0)));
}
