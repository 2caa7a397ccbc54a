#pragma once
// The Windows console's sixteen colours. Where the console lets a program set its colour table
// and shows it, the program's own screen buffer gets the VGA display's exact colours, or a
// colour vision view's exact colours, and the user's table comes back at every end. Elsewhere
// (the user asked for the console's own colours, the console has no window of its own, or the
// table does not take) the cells carry the view as the nearest of the console's sixteen, as on a
// terminal of sixteen colours. The order of the console calls is here, pure, behind a table of
// the calls, so that it is tested on every system.
// Internal header: only src/terminal and its tests include it.
#include <array>
#include <cstdint>
#include <optional>

#include "terminal/terminal_output.h"
#include "textscreen/color_vision.h"

// Sixteen colours as the console keeps them: 0x00BBGGRR (a COLORREF), PC colour order.
using ConsoleColorTable = std::array<std::uint32_t, 16>;

// The view's colours exactly, as the console's table.
ConsoleColorTable ViewColorTable(ColorView view);

enum class ConsoleBuffer : std::uint8_t { User, Own };

// The console calls behind the colours; false when a call fails.
struct ConsoleColorCalls {
  void* context = nullptr;
  bool (*read)(void* context, ConsoleBuffer buffer, ConsoleColorTable& table) = nullptr;
  bool (*write)(void* context, ConsoleBuffer buffer, const ConsoleColorTable& table) = nullptr;
};

struct ConsoleColors {
  std::optional<ConsoleColorTable> user;  // the user's table, to give back
  bool tableSet = false;                  // the own buffer shows the exact colours
  ColorView tableView = ColorView::Normal;
};

// On entry, with the program's own buffer made: the user's table read, and unless the user chose
// the console's own colours (`chosen` Terminal) or the console has no window to show them
// (`shown` false), the view's exact colours set on the own buffer and read back. Sets the
// palette the rest of the program sees: Vga when the table took, Terminal otherwise.
ConsoleColors TakeConsoleColors(const ConsoleColorCalls& calls, std::optional<Palette> chosen,
                                bool shown, ColorView view);
// Before a frame: the table follows a new view.
void FollowColorView(ConsoleColors& colors, const ConsoleColorCalls& calls, ColorView view);
// The view the cells carry themselves: none where the table shows it.
ColorView CellColorView(const ConsoleColors& colors, ColorView view);
// At an end: the user's table back where the program's was set, once.
void GiveConsoleColorsBack(ConsoleColors& colors, const ConsoleColorCalls& calls);
