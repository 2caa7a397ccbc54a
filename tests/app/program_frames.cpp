#include "program_frames.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/command_loop.h"
#include "app/main_menu.h"
#include "config/color_table.h"
#include "config/run_state.h"
#include "picker/picker.h"
#include "screens/editing_state.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "textscreen/cp437.h"
#include "textscreen/cursor_moves.h"
#include "textscreen/keys.h"
#include "textscreen/presenter.h"
#include "textscreen/sgr.h"

namespace {

struct ScriptedKey {
  const char* name;
  KeyEvent key;
};

const ScriptedKey kScript[] = {
    {"M (message screen opens)", Letter('m')},
    {"Up on the message screen's first field", Keys::Up},
    {"Esc back to the menu (message)", Keys::Esc},
    {"E (editor screen opens)", Letter('e')},
    {"Esc back to the menu (editor)", Keys::Esc},
    {"A (area screen opens)", Letter('a')},
    {"Up on the area screen", Keys::Up},
    {"Esc back to the menu (area)", Keys::Esc},
    {"F (find screen opens)", Letter('f')},
    {"Up on the find screen", Keys::Up},
    {"Esc back to the menu (find)", Keys::Esc},
    {"B (boxes screen opens)", Letter('b')},
    {"Up on the boxes screen", Keys::Up},
    {"Esc back to the menu (boxes)", Keys::Esc},
    {"L (the picker opens)", Letter('l')},
    {"Down in the picker", Keys::Down},
};

void ResetProgram(int rows) {
  ResetScreen(rows);
  ResetConsole(rows - 1);
  ResetRunState();
  ResetColorConfig();
  for (int s = 0; s < kSlotCount; ++s) ApplyDefault(static_cast<Slot>(s));
  ResetKeyboard();
  ResetEditingState();
  InitPicker();
  HideCursor();
}

// The screen as the program leaves it when it waits for the key after the first `count`.
ScreenState FrameAfter(std::size_t count, int rows) {
  ResetProgram(rows);
  MainMenu();
  KeyScript script;
  for (std::size_t i = 0; i < count; ++i) script.keys.push_back(kScript[i].key);
  ScreenInputs inputs{.keys = script.Input(), .freeBytes = [] { return std::size_t{123456}; }};
  CommandLoop(inputs);
  script.ShowScreenAtEnd();
  return Screen;
}

// Two colour files with a fixed time, so that the picker's list is the same on every run.
void WriteColorFiles(const std::filesystem::path& dir) {
  for (const char* name : {"BLUE.COL", "NIGHT.COL"}) {
    const std::filesystem::path path = dir / name;
    std::ofstream(path) << "; colours\r\n";
    const utimbuf times{946684800, 946684800};
    ::utime(path.c_str(), &times);
  }
}

}  // namespace

// The frames after each key of the script in turn, run in a fresh directory holding two colour
// files.
template <typename Frames>
auto InColorFileDirectory(Frames frames) {
  const std::filesystem::path old = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hueforge-frames-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteColorFiles(dir);
  std::filesystem::current_path(dir);
  auto result = frames();
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  return result;
}

std::vector<ProgramTransition> ProgramTransitions(int rows) {
  return InColorFileDirectory([rows] {
    std::vector<ProgramTransition> transitions;
    ScreenState before = FrameAfter(0, rows);
    for (std::size_t i = 0; i < std::size(kScript); ++i) {
      ScreenState after = FrameAfter(i + 1, rows);
      transitions.push_back(ProgramTransition{kScript[i].name, before, after});
      before = after;
    }
    return transitions;
  });
}

// What a resize lays out is what the same keys show in a window of the new size.
ProgramTransition ResizeTransition(int fromRows, int toRows) {
  return InColorFileDirectory([fromRows, toRows] {
    return ProgramTransition{"resize to 80x" + std::to_string(toRows) + " (picker, full frame)",
                             FrameAfter(std::size(kScript), fromRows),
                             FrameAfter(std::size(kScript), toRows)};
  });
}

namespace {

struct BoundWalk {
  const ScreenState& before;
  const ScreenState& after;
  const TerminalCaps& caps;
  int attr = -1;
  int cursorColumn = -1;
  int cursorRow = -1;
  std::size_t bytes = 0;
};

const Cell& At(const ScreenState& s, int column, int row) {
  return s.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
}

bool Changed(const BoundWalk& w, int column, int row) {
  return !CellsLookSame(At(w.before, column, row), At(w.after, column, row));
}

// What cannot be seen of the cell is left as the terminal has it.
int NeededAttr(int now, const Cell& cell) {
  if (now < 0) return cell.attr;
  if (IsBlankChar(cell.ch)) return (now & 0x8F) | (cell.attr & 0x70);
  if (cell.ch == kFullBlock) return (now & 0x70) | (cell.attr & 0x8F);
  return cell.attr;
}

std::size_t MoveBytes(const BoundWalk& w, int column, int row) {
  if (w.cursorRow < 0) return AbsoluteMove(column, row).size();
  if (w.cursorRow == row && w.cursorColumn == column) return 0;
  std::size_t best =
      std::min(AbsoluteMove(column, row).size(),
               AcrossRows(w.cursorRow, row).size() + AlongRow(w.cursorColumn, column).size());
  // Rewriting the cells in between, a byte each at the least.
  if (w.cursorRow == row && column > w.cursorColumn)
    best = std::min(best, static_cast<std::size_t>(column - w.cursorColumn));
  return best;
}

bool ChangedFrom(const BoundWalk& w, int column, int row) {
  for (int c = column; c < kScreenColumns; ++c)
    if (Changed(w, c, row)) return true;
  return false;
}

struct StretchForm {
  std::size_t bytes = 0;
  bool erased = false;  // the cursor has not moved
};

// The cheapest form of `count` cells of one look from `column`; erasing needs blanks. An erase
// leaves the cursor where it was, so going on in the row after it costs a move: three bytes at
// least, counted when the next stretch moves there.
StretchForm StretchBytes(const BoundWalk& w, const Cell& cell, int column, int row, int count) {
  const std::string_view glyph = Cp437ToUtf8(cell.ch);
  StretchForm best{glyph.size() * static_cast<std::size_t>(count)};
  // The frames go out in UTF-8, and the bound repeats only what the presenter may repeat there.
  if (count > 1 && MayRepeat(w.caps, true, glyph, false))
    best.bytes = std::min(best.bytes, glyph.size() + Csi(count - 1, 'b').size());
  if (!IsBlankChar(cell.ch) || !w.caps.bce) return best;
  const std::size_t moveAfter = ChangedFrom(w, column + count, row) ? 3 : 0;
  const std::size_t erase = Csi(count, 'X').size();
  if (w.caps.ech && erase + moveAfter < best.bytes) best = StretchForm{erase, true};
  if (w.caps.el && column + count == kScreenColumns && 3 < best.bytes) best = StretchForm{3, true};
  return best;
}

// Sends the cells from `column` that look like the first, up to the last changed one; returns the
// next column.
int BoundStretch(BoundWalk& w, int column, int row) {
  const Cell& cell = At(w.after, column, row);
  // Cells of the same look that need nothing may be written over on the way to the last that does.
  int end = column + 1;
  for (int c = column + 1; c < kScreenColumns && CellsLookSame(cell, At(w.after, c, row)); ++c)
    if (Changed(w, c, row)) end = c + 1;
  w.bytes += MoveBytes(w, column, row);
  // The terminal may already be in the first attribute needed.
  if (w.attr < 0) w.attr = cell.attr;
  const int attr = NeededAttr(w.attr, cell);
  w.bytes += SgrChange(w.attr, attr, SgrStyle{}).size;
  w.attr = attr;
  const StretchForm form = StretchBytes(w, cell, column, row, end - column);
  w.bytes += form.bytes;
  w.cursorColumn = form.erased ? column : std::min(end, kScreenColumns - 1);
  w.cursorRow = row;
  return end;
}

}  // namespace

std::size_t LowerBoundBytes(const ScreenState& before, const ScreenState& after,
                            const TerminalCaps& caps) {
  BoundWalk w{before, after, caps};
  for (int row = 0; row < std::min(before.rows, after.rows); ++row)
    for (int column = 0; column < kScreenColumns;)
      column = Changed(w, column, row) ? BoundStretch(w, column, row) : column + 1;
  return w.bytes;
}
