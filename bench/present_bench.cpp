// What presenting costs: the bytes sent for whole frames and for single changes, and how soon
// the program shows its first full frame. Prints figures; exits 1 when a target is missed.
//
// A case is one row of kCases: a function that prepares the screen (presented as a whole frame)
// and one that changes it (presented against the first).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "program_state.h"
#include "textscreen/console.h"
#include "textscreen/cp437.h"
#include "textscreen/presenter.h"
#include "textscreen/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr PresentOptions kXterm{false, false, 80, kRows};
// What the terminal module sends before the first frame: alternate screen, wrap off, no cursor.
constexpr std::size_t kTakeBytes = sizeof "\x1b[?1049h\x1b[?7l\x1b[?25l" - 1;

void StartScreen() {
  ResetProgramState(kRows);
  HideCursor();
}

void MainMenuScreen() {
  StartScreen();
  MainMenu();
}

struct BenchCase {
  const char* name;
  void (*prepare)();
  void (*change)();
  std::size_t changeLimit;  // most bytes the change may cost, 0 for no limit
};

const BenchCase kCases[] = {
    {"main menu, one cell", MainMenuScreen, [] { WriteAt(40, 12, 0x4E, "*"); }, 32},
    {"main menu, cursor shown", MainMenuScreen,
     [] {
       ShowCursor();
       PlaceCursor(11, 21);
     },
     32},
    {"main menu, one menu line recoloured", MainMenuScreen,
     [] { WriteColors(10, 13, 15, 1, "[ ] Area-selection-screen"); }, 0},
};

// One SGR per run of equal attributes, naming only the parts that differ from the run before,
// one absolute move per row; the first run names every part.
std::size_t FrameTarget(const ScreenState& screen) {
  std::size_t bytes = 0;
  int previous = -1;
  for (int row = 0; row < screen.rows; ++row) {
    bytes += 3 + std::to_string(row + 1).size();  // ESC [ row H
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
      bytes += Cp437ToUtf8(cell.ch).size();
      if (cell.attr == previous) continue;
      const int changed = previous < 0 ? 0xFF : previous ^ cell.attr;
      std::size_t params = 0;
      if (changed & 0x0F) params += 3;
      if (changed & 0x70) params += 3;
      if (changed & 0x80) params += (cell.attr & 0x80) ? 2 : 3;
      bytes += 2 + params;  // ESC [ params m, each param with its separator
      previous = cell.attr;
    }
  }
  return bytes;
}

void PrintCounters(const char* what, const Presentation& p) {
  std::printf("  %-14s %6zu bytes  %5d cells sent  %5d skipped  %4d moves  %4d colour changes\n",
              what, p.counters.bytes, p.counters.cellsSent, p.counters.cellsSkipped,
              p.counters.cursorMoves, p.counters.colorChanges);
}

bool RunCase(const BenchCase& c) {
  c.prepare();
  const Presentation full = Present(Screen, TerminalView{}, kXterm);
  c.change();
  const Presentation change = Present(Screen, full.view, kXterm);
  std::printf("%s\n", c.name);
  PrintCounters("full frame", full);
  PrintCounters("change", change);
  if (c.changeLimit == 0) return true;
  const bool met = change.counters.bytes <= c.changeLimit;
  std::printf("  change target: at most %zu bytes, %s\n", c.changeLimit, met ? "met" : "MISSED");
  return met;
}

bool MainMenuFrameMeetsTarget() {
  MainMenuScreen();
  const Presentation full = Present(Screen, TerminalView{}, kXterm);
  const std::size_t target = FrameTarget(Screen);
  const double ratio = static_cast<double>(full.counters.bytes) / static_cast<double>(target);
  const bool met = ratio <= 1.10;
  std::printf(
      "main menu full frame: %zu bytes, target %zu (characters + one colour change per "
      "run + one move per row): %.1f %% of target, %s\n",
      full.counters.bytes, target, ratio * 100.0, met ? "within 10 %" : "MISSED");
  return met;
}

// The program in a fresh 80x25 pseudo-terminal, in an empty directory: milliseconds from the
// spawn until `frameBytes` bytes (the first full frame) have arrived, or -1.
double MillisecondsToFirstFrame(std::size_t frameBytes) {
  char dirTemplate[] = "/tmp/hueforge-bench-XXXXXX";
  const char* dir = ::mkdtemp(dirTemplate);
  winsize ws{};
  ws.ws_row = kRows;
  ws.ws_col = 80;
  int master = -1;
  const auto start = Clock::now();
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &ws);
  if (child < 0) return -1;
  if (child == 0) {
    if (dir != nullptr && ::chdir(dir) != 0) ::_exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(HUEFORGE_PROGRAM, HUEFORGE_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::size_t received = 0;
  double elapsed = -1;
  char buffer[8192];
  const auto deadline = start + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    pollfd in{master, POLLIN, 0};
    if (::poll(&in, 1, 50) <= 0) continue;
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    received += static_cast<std::size_t>(n);
    if (received >= frameBytes) {
      elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }
  ::kill(child, SIGTERM);
  int status = 0;
  const auto reapBy = Clock::now() + std::chrono::seconds(2);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > reapBy) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    while (::read(master, buffer, sizeof buffer) > 0 && Clock::now() < reapBy) {}
  }
  ::close(master);
  if (dir != nullptr) ::rmdir(dir);
  return elapsed;
}

bool StartUpTime() {
  MainMenuScreen();
  const std::size_t frameBytes =
      kTakeBytes + Present(Screen, TerminalView{}, kXterm).counters.bytes;
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const double ms = MillisecondsToFirstFrame(frameBytes);
    if (ms < 0) {
      std::printf("start-up: the first full frame (%zu bytes) did not arrive from %s\n", frameBytes,
                  HUEFORGE_PROGRAM);
      return false;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "start-up to the first full frame (80x25, %zu runs): median %.2f ms, best %.2f ms, "
      "worst %.2f ms\n",
      times.size(), times[times.size() / 2], times.front(), times.back());
  return true;
}

}  // namespace

int main() {
  bool ok = true;
  for (const BenchCase& c : kCases) ok = RunCase(c) && ok;
  ok = MainMenuFrameMeetsTarget() && ok;
  ok = StartUpTime() && ok;
  return ok ? 0 : 1;
}
