#include "ncurses_peer.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textscreen/cp437.h"
#include "textscreen/sgr.h"

// The curses header defines macros with everyday names; nothing after it may use them.
#include <curses.h>

struct CursesPeer {
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* screen = nullptr;
  long written = 0;
};

namespace {

short CursesColor(int pcColor) {
  return static_cast<short>(AnsiColor(pcColor & 7) + (pcColor >= 8 ? 8 : 0));
}

// Pair 0 is reserved by curses, so numbers run from 1 to 128: attribute 0x1F gives 1 + 15 + 16 * 1
// = 32. Bit 7 is left out, and DrawCell turns it into A_BLINK.
short PairOf(int attr) { return static_cast<short>(1 + (attr & 15) + 16 * ((attr >> 4) & 7)); }

void InitPairs() {
  start_color();
  for (int attr = 0; attr < 128; ++attr)
    init_pair(PairOf(attr), CursesColor(attr & 15), CursesColor((attr >> 4) & 7));
}

void DrawCell(int column, int row, const Cell& cell) {
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
  cchar_t c{};
  setcchar(&c, text, (cell.attr & 0x80) != 0 ? A_BLINK : A_NORMAL, PairOf(cell.attr), nullptr);
  mvadd_wch(row, column, &c);
}

long BytesSoFar(CursesPeer* peer) {
  std::fflush(peer->out);
  return std::ftell(peer->out);
}

}  // namespace

CursesPeer* StartCursesPeer(int rows) {
  // Must come before newterm, or curses would not write the wide characters as UTF-8.
  std::setlocale(LC_ALL, "C.UTF-8");
  ::setenv("LINES", std::to_string(rows).c_str(), 1);
  ::setenv("COLUMNS", "80", 1);
  auto* peer = new CursesPeer;
  peer->out = std::tmpfile();
  peer->in = std::fopen("/dev/null", "r");
  peer->screen = newterm("xterm-256color", peer->out, peer->in);
  set_term(peer->screen);
  InitPairs();
  curs_set(0);
  doupdate();
  // Start-up output is counted here, which keeps it out of the first draw's result.
  peer->written = BytesSoFar(peer);
  return peer;
}

std::size_t CursesDraw(CursesPeer* peer, const ScreenState& frame) {
  for (int row = 0; row < frame.rows && row < LINES; ++row)
    for (int column = 0; column < kScreenColumns; ++column)
      DrawCell(column, row, frame.cells[static_cast<std::size_t>(row * kScreenColumns + column)]);
  const bool cursorShown = !(frame.cursor.top == 0 && frame.cursor.bottom == 0);
  curs_set(cursorShown ? 1 : 0);
  // The frame counts rows and columns from 1, curses from 0.
  if (cursorShown) wmove(stdscr, frame.cursor.row - 1, frame.cursor.column - 1);
  wnoutrefresh(stdscr);
  doupdate();
  const long now = BytesSoFar(peer);
  const auto bytes = static_cast<std::size_t>(now - peer->written);
  peer->written = now;
  return bytes;
}

void CursesResize(CursesPeer*, int rows) {
  resize_term(rows, 80);
  clearok(curscr, TRUE);
}

void StopCursesPeer(CursesPeer* peer) {
  // Curses still writes to the output file here, so the files are closed only afterwards.
  endwin();
  delscreen(peer->screen);
  std::fclose(peer->out);
  std::fclose(peer->in);
  delete peer;
}
