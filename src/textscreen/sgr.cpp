#include "textscreen/sgr.h"

#include <array>
#include <cstdio>

int AnsiColor(int pcColor) {
  static constexpr std::array<int, 8> kMap{0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[static_cast<std::size_t>(pcColor & 7)];
}

std::string SgrFull(int attr, bool linuxConsole) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const bool bold = fg >= 8 && linuxConsole;
  const int fgCode = (fg >= 8 && !linuxConsole ? 90 : 30) + AnsiColor(fg);
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "\x1b[0;%s%d;%d%sm", bold ? "1;" : "", fgCode,
                              40 + AnsiColor(bg), (attr & 0x80) != 0 ? ";5" : "");
  return std::string(buffer, static_cast<std::size_t>(n));
}
