// Bytes sent to the terminal for one key on the colour screens: each case opens a screen with
// scripted keys, presents the screen as it stood before the last key, then presents the change
// the last key made, and prints what that second presentation sent.
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "config/color_table.h"
#include "program_state.h"
#include "screens/screens.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "textscreen/keys.h"
#include "textscreen/presenter.h"
#include "textscreen/screen.h"

namespace {

struct BenchCase {
  const char* name;
  std::optional<KeyEvent> (*screen)(ScreenInputs&);
  std::vector<KeyEvent> keys;  // the last one is measured
};

void ResetRun(int rows) {
  ResetProgramState(rows);
  ApplyAllDefaults();
}

// The screen as the program leaves it when it waits for the key after `count` keys.
ScreenState ScreenAfter(const BenchCase& c, std::size_t count, int rows) {
  ResetRun(rows);
  KeyScript script;
  script.keys.assign(c.keys.begin(), c.keys.begin() + static_cast<long>(count));
  ScreenInputs inputs{.keys = script.Input(), .freeBytes = [] { return std::size_t{123456}; }};
  c.screen(inputs);
  script.ShowScreenAtEnd();
  return Screen;
}

int ChangedCells(const ScreenState& a, const ScreenState& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.cells.size(); ++i) n += a.cells[i] == b.cells[i] ? 0 : 1;
  return n;
}

void Measure(const BenchCase& c, int rows) {
  const ScreenState before = ScreenAfter(c, c.keys.size() - 1, rows);
  const auto start = std::chrono::steady_clock::now();
  const ScreenState after = ScreenAfter(c, c.keys.size(), rows);
  const auto drawn = std::chrono::steady_clock::now();
  PresentOptions options;
  options.terminalRows = rows;
  options.fullRepaint = true;
  const Presentation first = Present(before, TerminalView{}, options);
  options.fullRepaint = false;
  const Presentation second = Present(after, first.view, options);
  const double us = std::chrono::duration<double, std::micro>(drawn - start).count();
  std::printf(
      "%-34s %3d rows  changed %4d cells  sent %4d cells %6zu bytes  %3d moves  %3d "
      "colours  screen+keys %.0f us\n",
      c.name, rows, ChangedCells(before, after), second.counters.cellsSent, second.counters.bytes,
      second.counters.cursorMoves, second.counters.colorChanges, us);
}

}  // namespace

int main() {
  const std::vector<BenchCase> cases{
      {"message: Up on field 1 (body)", MessageScreen, {Keys::Up}},
      {"message: Up on field 2 (quotes)", MessageScreen, {Keys::Space, Keys::Up}},
      {"message: Space from field 1", MessageScreen, {Keys::Space}},
      {"message: F2 (changes nothing)", MessageScreen, {Keys::F2}},
      {"boxes: Up on the frame", BoxesScreen, {Keys::Up}},
      {"boxes: Space from field 1", BoxesScreen, {Keys::Space}},
      {"area: Up on field 2 (list text)", AreaScreen, {Keys::Space, Keys::Up}},
      {"area: F2 (whole mock-up repainted)", AreaScreen, {Keys::F2}},
      {"editor: Insert", EditorScreen, {Keys::Insert}},
      {"find: Up on field 1 (frames)", FindScreen, {Keys::Up}},
  };
  for (int rows : {25, 50})
    for (const BenchCase& c : cases) Measure(c, rows);
}
