#pragma once
// A terminal emulated by libvterm: bytes go in as a program would write them, and the screen
// comes back as cells. The alternate screen, UTF-8 and the terminal's answers to queries are
// handled as a real terminal would; the modes a program sets (alternate screen, cursor, mouse)
// are tracked, so a test can tell whether they were given back. Columns and rows count from 1.
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

// One cell as the terminal shows it. Colours are palette indices as sent by SGR (bold never
// brightens them), -1 for the terminal's default colour, -2 for a direct RGB colour, whose
// value (0xRRGGBB) is then in fgRgb / bgRgb.
struct TermCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  int fgRgb = -1;
  int bgRgb = -1;
  bool operator==(const TermCell&) const = default;
};

struct TermProps {
  bool altScreen = false;
  bool altScreenEverOn = false;
  bool cursorVisible = true;
  int mouse = 0;  // 0: no mouse reporting
};

struct TermPos {
  int column = 1;
  int row = 1;
};

struct EmulatedTerminal {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int rows = 0;
  int columns = 0;
  bool cursorVisible = true;
  bool altScreen = false;
  bool altScreenEverOn = false;
  int mouse = 0;
  std::string answers;  // what the terminal sent back (query answers), not yet taken

  EmulatedTerminal(int rowCount, int columnCount);
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;
};

void EmulatorFeed(EmulatedTerminal& term, std::string_view bytes);
TermCell EmulatorCell(const EmulatedTerminal& term, int column, int row);
// Every column of a row, UTF-8.
std::string EmulatorRowText(const EmulatedTerminal& term, int row);
TermPos EmulatorCursor(const EmulatedTerminal& term);
TermProps EmulatorProps(const EmulatedTerminal& term);
void EmulatorResize(EmulatedTerminal& term, int columns, int rows);
// The answers the terminal has to send back since the last call.
std::string TakeAnswers(EmulatedTerminal& term);

// The terminal palette index a PC colour 0-15 shows as.
int PcToPalette(int pcColor);
// Text written with LF line ends as the terminal gets it when output goes through the line
// discipline (CR LF); give the terminal one row more than the text has for its last line end.
std::string WithCarriageReturns(std::string_view text);
// The code points of a UTF-8 text.
std::u32string DecodeUtf8(std::string_view text);
// The cell as "U+2592 fg 7 bg 0 blink", for failure messages.
std::string DescribeCell(const TermCell& cell);
// Whether the bytes hold a repeat of the character before (CSI n b).
bool HoldsRepeat(std::string_view bytes);
