/*
 * Builds and tests the record of terminal abilities. Both routes that fill the line-drawing table
 * clear it first, so a character that is not named stays 0, and characters outside the VT100 set
 * are ignored.
 */
#include "textscreen/terminal_caps.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr std::string_view kVt100Graphics = "afgjklmnqtuvwxyz{}~";

void IdentityAcs(TerminalCaps& caps) {
  caps.acs.fill(0);
  for (char c : kVt100Graphics) caps.acs[static_cast<std::size_t>(c)] = c;
  caps.enterAcs = MakeCapText("\x1b(0");
  caps.exitAcs = MakeCapText("\x1b(B");
}

}  // namespace

CapText MakeCapText(std::string_view text) {
  CapText cap;
  cap.size = std::min(text.size(), cap.data.size());
  std::copy_n(text.begin(), cap.size, cap.data.begin());
  return cap;
}

TerminalCaps XtermLikeCaps() {
  TerminalCaps caps;
  caps.cup = caps.rep = caps.ech = caps.el = caps.bce = true;
  IdentityAcs(caps);
  return caps;
}

bool MayRepeat(const TerminalCaps& caps, bool utf8, std::string_view glyph, bool lineDrawing) {
  return caps.rep && !utf8 && !lineDrawing && glyph.size() == 1 && glyph[0] >= ' ' &&
         glyph[0] < 0x7F;
}

void ReadAcsPairs(TerminalCaps& caps, std::string_view acsc) {
  caps.acs.fill(0);
  // Stops when a last byte has no partner: "qxm" maps q to x and leaves m alone.
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto from = static_cast<unsigned char>(acsc[i]);
    if (from < caps.acs.size() && kVt100Graphics.find(acsc[i]) != std::string_view::npos)
      caps.acs[from] = acsc[i + 1];
  }
}
