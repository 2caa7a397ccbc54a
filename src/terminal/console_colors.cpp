#include "terminal/console_colors.h"

namespace {

std::uint32_t ColorRefOf(int rgb) {
  const auto r = static_cast<std::uint32_t>((rgb >> 16) & 0xFF);
  const auto g = static_cast<std::uint32_t>((rgb >> 8) & 0xFF);
  const auto b = static_cast<std::uint32_t>(rgb & 0xFF);
  return b << 16 | g << 8 | r;
}

// Sets the table and reads it back: a console that takes the call but keeps its own colours
// has not taken it.
bool SetTable(const ConsoleColorCalls& calls, const ConsoleColorTable& table) {
  ConsoleColorTable back{};
  return calls.write(calls.context, ConsoleBuffer::Own, table) &&
         calls.read(calls.context, ConsoleBuffer::Own, back) && back == table;
}

}  // namespace

ConsoleColorTable ViewColorTable(ColorView view) {
  ConsoleColorTable table{};
  for (int pc = 0; pc < 16; ++pc)
    table[static_cast<std::size_t>(pc)] = ColorRefOf(ViewedRgb(view, pc));
  return table;
}

ConsoleColors TakeConsoleColors(const ConsoleColorCalls& calls, std::optional<Palette> chosen,
                                bool shown, ColorView view) {
  ConsoleColors colors;
  ConsoleColorTable user{};
  if (calls.read(calls.context, ConsoleBuffer::User, user)) colors.user = user;
  if (colors.user && shown && chosen.value_or(Palette::Vga) == Palette::Vga) {
    colors.tableSet = SetTable(calls, ViewColorTable(view));
    colors.tableView = view;
    // Whatever a table that did not take left behind goes.
    if (!colors.tableSet) calls.write(calls.context, ConsoleBuffer::User, *colors.user);
  }
  SetColorPalette(colors.tableSet ? Palette::Vga : Palette::Terminal);
  return colors;
}

void FollowColorView(ConsoleColors& colors, const ConsoleColorCalls& calls, ColorView view) {
  if (!colors.tableSet || colors.tableView == view) return;
  colors.tableView = view;
  calls.write(calls.context, ConsoleBuffer::Own, ViewColorTable(view));
}

ColorView CellColorView(const ConsoleColors& colors, ColorView view) {
  return colors.tableSet ? ColorView::Normal : view;
}

void GiveConsoleColorsBack(ConsoleColors& colors, const ConsoleColorCalls& calls) {
  if (colors.tableSet) calls.write(calls.context, ConsoleBuffer::User, *colors.user);
  colors = ConsoleColors{};
}
