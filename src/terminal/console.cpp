#include "terminal/console.h"

#include <algorithm>
#include <string>

#include "terminal/terminal.h"
#include "terminal/terminal_output.h"
#include "textscreen/cp437.h"
#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"
#include "textscreen/screen.h"
#include "textscreen/sgr.h"

ConsoleState Console;

namespace {

void WriteStdout(std::string_view bytes) {
  if (!TerminalWriteAll(bytes)) Fatal(ErrorNumbers::WriteFault);
}

// Released console: each run of text goes out in the console colours and is reset after it, so
// that the user's terminal keeps its own colours for whatever follows. The program's own text is
// code page 437; text from outside it is already in the user's character set.
void WriteReleased(std::string_view text, bool outside) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) {
      out += SgrFull(ConsoleAttr(), OutputSgrStyle(Console.linuxConsole)).View();
      if (outside)
        out += text.substr(start, end - start);
      else
        for (std::size_t i = start; i < end; ++i)
          out += Cp437ForOutput(static_cast<std::uint8_t>(text[i]));
      out += kSgrReset;
    }
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  WriteStdout(out);
}

void ScrollUp() {
  for (int row = 1; row < Screen.rows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      CellAt(column, row) = CellAt(column, row + 1);
  ClearArea(1, Screen.rows, kScreenColumns, Screen.rows, Console.foreground, Console.background);
}

void NewLine() {
  Screen.cursor.column = 1;
  if (Screen.cursor.row < Screen.rows)
    ++Screen.cursor.row;
  else
    ScrollUp();
}

void WriteOnScreen(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      NewLine();
      continue;
    }
    if (Screen.cursor.column > kScreenColumns) NewLine();
    if (OnScreen(Screen.cursor.column, Screen.cursor.row))
      CellAt(Screen.cursor.column, Screen.cursor.row) =
          Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(ConsoleAttr())};
    ++Screen.cursor.column;
  }
}

}  // namespace

void ResetConsole(int lastRow) {
  Console = ConsoleState{};
  Console.lastRow = lastRow;
}

void SetTextColor(int color) {
  Console.foreground = ((color % 16) + 16) % 16;
  Console.blink = color > 15;
}

void SetTextBackground(int color) { Console.background = ((color % 8) + 8) % 8; }

void ConsoleRelease() {
  TerminalRelease();
  Console.released = true;
}

int ConsoleAttr() {
  return Console.foreground | (Console.background << 4) | (Console.blink ? 0x80 : 0);
}

void ClearScreen() {
  ClearArea(1, 1, kScreenColumns, Screen.rows, Console.foreground, Console.background);
  if (Console.blink)
    for (int row = 1; row <= Screen.rows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column) CellAt(column, row).attr |= 0x80;
  PlaceCursor(1, 1);
}

void ConsoleWrite(std::string_view text) {
  if (Console.released)
    WriteReleased(text, false);
  else
    WriteOnScreen(text);
}

void ConsoleWriteOutsideLine(std::string_view text) {
  if (Console.released)
    WriteReleased(std::string(text) + "\n", true);
  else
    ConsoleWriteLine(text);
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleWrite("\n");
}
