#pragma once
// SGR (select graphic rendition) sequences for PC text attributes: the one place that builds
// them, for the presenter, the console's own output and the error report. Nothing allocates, so
// that a signal handler may use it.
#include <array>
#include <cstddef>
#include <string_view>

// Terminal colour number (ANSI order) of a PC colour 0-7.
int AnsiColor(int pcColor);

// Room for the longest sequence the encoder writes.
struct SgrText {
  std::array<char, 64> data{};
  std::size_t size = 0;
  std::string_view View() const { return std::string_view(data.data(), size); }
};

// The bytes that change the terminal's attribute from `from` to `to`: the shorter of a change of
// only the parts that differ and a full selection. from -1 (unknown) always selects every part;
// empty when nothing changes. linuxConsole: a bright foreground goes out as bold with 30-37,
// since the Linux console has eight colours.
SgrText SgrChange(int from, int to, bool linuxConsole);
// "\x1b[0;<fg>;<bg>;<blink>m" selecting every part of the attribute.
SgrText SgrFull(int attr, bool linuxConsole);
