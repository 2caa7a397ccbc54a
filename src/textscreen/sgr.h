#pragma once
// SGR (select graphic rendition) sequences for PC text attributes: the one place that builds
// them, for the presenter, the console's own output and the error report. Nothing allocates, so
// that a signal handler may use it.
#include <array>
#include <cstddef>
#include <string_view>

#include "textscreen/color_vision.h"

// Back to the terminal's own colours, after text written in the PC's.
inline constexpr std::string_view kSgrReset = "\x1b[0m";

// Beyond the PC attribute's eight bits: reverse video, for a full block drawn as a blank.
inline constexpr int kSgrReverse = 0x100;

struct SgrStyle {
  bool linuxConsole = false;  // eight colours: a bright foreground goes out as bold with 30-37
  bool rgb = false;           // the VGA display's exact colours as 24-bit SGR 38;2 and 48;2
  // The colours as the view sees them: exactly in rgb, else as the nearest of the sixteen.
  ColorView view = ColorView::Normal;
};

// Terminal colour number (ANSI order) of a PC colour 0-7.
int AnsiColor(int pcColor);
// The VGA text display's colour 0-15 as 0xRRGGBB.
int VgaRgb(int pcColor);

// Room for the longest sequence the encoder writes.
struct SgrText {
  std::array<char, 64> data{};
  std::size_t size = 0;
  std::string_view View() const { return std::string_view(data.data(), size); }
};

// The bytes that change the terminal's attribute from `from` to `to`: the shorter of a change of
// only the parts that differ and a full selection. from -1 (unknown) always selects every part;
// empty when nothing changes.
SgrText SgrChange(int from, int to, SgrStyle style);
// "\x1b[0;<fg>;<bg>;<blink>;<reverse>m" selecting every part of the attribute.
SgrText SgrFull(int attr, SgrStyle style);
