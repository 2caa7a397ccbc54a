#pragma once
// What the terminal can do beyond plain cursor movement and colours, as its terminfo entry
// tells: the shortcuts the presenter may use and the line-drawing set for narrow character sets.
#include <array>
#include <cstddef>
#include <string_view>

// A short control string kept without allocation.
struct CapText {
  std::array<char, 16> data{};
  std::size_t size = 0;
  std::string_view View() const { return std::string_view(data.data(), size); }
};

CapText MakeCapText(std::string_view text);  // cut to the room there is

struct TerminalCaps {
  bool cup = false;  // the cursor can be placed anywhere: needed for a full screen
  bool rep = false;  // CSI n b repeats the character before it
  bool ech = false;  // CSI n X erases n cells
  bool el = false;   // CSI K erases to the end of the line
  bool bce = false;  // erasing paints in the current background colour
  // For each VT100 graphics character the program uses, the byte that draws it between
  // enterAcs and exitAcs; 0 where the terminal has none.
  std::array<char, 128> acs{};
  CapText enterAcs;
  CapText exitAcs;
};

// What an xterm-like terminal has: every shortcut and the VT100 graphics set.
TerminalCaps XtermLikeCaps();
// Whether CSI n b may repeat `glyph`, the bytes of one character just sent. As ncurses decides:
// never in a UTF-8 locale, where many terminals repeat only ASCII or nothing at all, and
// elsewhere only a printable ASCII character outside the line-drawing set.
bool MayRepeat(const TerminalCaps& caps, bool utf8, std::string_view glyph, bool lineDrawing);
// A terminfo acsc string: pairs of a VT100 graphics character and the byte the terminal uses.
void ReadAcsPairs(TerminalCaps& caps, std::string_view acsc);
