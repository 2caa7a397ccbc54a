#pragma once
// How output reaches the user's eyes: the colours (the VGA display's exact ones or the
// terminal's own sixteen) and the character set of the user's locale.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "textscreen/presenter.h"
#include "textscreen/sgr.h"

enum class Palette : std::uint8_t { Vga, Terminal };

// Vga when COLORTERM says the terminal takes 24-bit colour ("truecolor", "24bit").
Palette PaletteFromEnvironment();
// "vga" or "terminal", as the command line names them.
std::optional<Palette> PaletteNamed(std::string_view name);
// Overrides the environment's choice (the command line does).
void SetColorPalette(Palette palette);
// The terminal's colours until the environment is read or a palette is set.
Palette ColorPalette();
// The palette set (by the command line), if one was.
std::optional<Palette> ChosenColorPalette();
SgrStyle OutputSgrStyle(bool linuxConsole);
// The colour vision view the terminal shows the screen through; normal until one is set.
void SetColorView(ColorView view);
ColorView ShownColorView();

// For each byte 0x80-0xFF of a narrow character set, its Unicode character, 0 where none.
using NarrowCharset = std::array<char32_t, 128>;

struct LocaleCharset {
  bool utf8 = true;
  NarrowCharset narrow{};  // when not utf8
};

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG) once the environment is read,
// UTF-8 before. The program's own locale stays "C", so that no other code changes its rules with
// the user's settings.
const LocaleCharset& UserCharset();
// Whether a nl_langinfo(CODESET) name is UTF-8.
bool IsUtf8Codeset(std::string_view codeset);
// A code page 437 character as text the user's locale can show, for plain console output.
std::string_view Cp437ForOutput(std::uint8_t ch);

// Reads the environment: COLORTERM (unless a palette was set) and the locale's character set,
// kept for the console's own output as well; returns what the presenter needs of them and of
// the terminal's capabilities.
PresentOptions OutputOptionsFromEnvironment(bool linuxConsole, const TerminalCaps& caps);
