#include "app/main_menu.h"

#include <array>
#include <string>

#include "terminal/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"
#include "version.h"

namespace {

struct MenuLine {
  int row;
  const char* text;
  const char* hotLetter;
};

constexpr std::array<MenuLine, 8> kMenuLines{{
    {8, "[ ] Message-screen color configuration", "M"},
    {10, "[ ] Editor-screen color configuration", "E"},
    {12, "[ ] Area-selection-screen", "A"},
    {14, "[ ] Find-screen", "F"},
    {16, "[ ] Boxes (dialogs/help)", "B"},
    {18, "[ ] Keys: all 35 colors in file order", "K"},
    {20, "[ ] Load alternative color configuration", "L"},
    {22, "[ ] Quit", "Q"},
}};

// The menu box's inside, where a line can be clicked.
constexpr int kBoxInsideLeft = 9, kBoxInsideRight = 72;

constexpr int kCyan = 3, kGrey = 7, kRed = 4, kBlue = 1, kLightBlue = 9, kBlack = 0;

// The count must not be negative, as the cast would make it a huge length.
std::string Repeat(int count, char ch) { return std::string(static_cast<std::size_t>(count), ch); }

// The divider stands in column 52: each text's start column plus its padded width gives 52, as in
// 13 + 39. The line in row 5 is 1 + 50 + 1 + 27 + 1 = 80 characters, which puts its junction in
// the same column.
void DrawTitleBlock() {
  const std::string bar = "\xB3";
  WriteColors(52, 1, kCyan, kBlack, "\xC2");
  WriteColors(13, 2, kCyan, kBlack, PadRight("Pavix/color-configuration", 39) + bar);
  WriteColors(10, 3, kCyan, kBlack, PadRight("   the colour scheme editor for Pavix", 42) + bar);
  WriteColors(19, 4, kCyan, kBlack, PadRight(" version " HUEFORGE_VERSION, 33) + bar);
  WriteColors(1, 5, kCyan, kBlack,
              "\xC3" + Repeat(50, '\xC4') + "\xC1" + Repeat(27, '\xC4') + "\xB4");
}

void DrawMenuBox() {
  // The fill stays one cell inside the outer frame at the left, right and bottom.
  FillArea(2, 6, 79, Screen.rows - 1, kGrey, kBlack, 0xB1);
  FillBox(8, 7, 73, 23, kCyan, kBlack, 1);
  for (const MenuLine& line : kMenuLines) WriteColors(10, line.row, kGrey, kBlack, line.text);
  // The hot letters go through the console, which leaves its colours at 9 on 0.
  SetTextColor(kLightBlue);
  SetTextBackground(kBlack);
  for (const MenuLine& line : kMenuLines) {
    // The menu texts start in column 10 with '[ ]', so column 11 is the blank between the
    // brackets.
    PlaceCursor(11, line.row);
    ConsoleWrite(line.hotLetter);
  }
}

// Starting at 53 with a width of 27, the badge fills columns 53 to 79, between the divider and the
// frame.
void DrawBadge() {
  WriteColors(53, 2, kRed, kBlack, Repeat(27, '\xDB'));
  WriteColors(53, 4, kBlue, kBlack, Repeat(27, '\xDB'));
  WriteAt(53, 3, 112, PadRight("         HUEFORGE", 27));
}

}  // namespace

std::optional<KeyEvent> MenuKeyAt(int column, int row) {
  if (column < kBoxInsideLeft || column > kBoxInsideRight) return std::nullopt;
  for (const MenuLine& line : kMenuLines)
    if (line.row == row) return Letter(line.hotLetter[0]);
  return std::nullopt;
}

void ShowMainMenu() {
  HideCursor();
  MainMenu();
}

void MainMenu() {
  ClearScreen();
  FillBox(1, 1, 80, Screen.rows, kCyan, kBlack, 1);
  DrawTitleBlock();
  DrawMenuBox();
  DrawBadge();
}
