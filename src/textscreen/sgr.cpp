#include "textscreen/sgr.h"

#include <array>

int AnsiColor(int pcColor) {
  static constexpr std::array<int, 8> kMap{0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[static_cast<std::size_t>(pcColor & 7)];
}

std::string SgrFull(int attr, bool linuxConsole) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  std::string s = "\x1b[0;";
  if (fg >= 8 && linuxConsole)
    s += "1;" + std::to_string(30 + AnsiColor(fg));
  else
    s += std::to_string((fg >= 8 ? 90 : 30) + AnsiColor(fg));
  s += ";" + std::to_string(40 + AnsiColor(bg));
  if (attr & 0x80) s += ";5";
  s += "m";
  return s;
}
