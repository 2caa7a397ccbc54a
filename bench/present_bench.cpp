// What presenting costs, in bytes sent to an 80x25 xterm-256color: for each transition of the
// program (the menu, every screen, the picker, then a resize to 80x40), HUEFORGE's bytes beside
// ncurses drawing the same frames and beside the fewest bytes that change the cells whose look
// changes (after a resize: that paint the whole frame); then the first full frame against its
// target and the time to it. Exits 1 when a target is missed.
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
#include "ncurses_peer.h"
#include "program_frames.h"
#include "program_state.h"
#include "terminal/console.h"
#include "terminal/terminfo_caps.h"
#include "textscreen/cp437.h"
#include "textscreen/presenter.h"
#include "textscreen/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr int kResizedRows = 40;
// What the terminal module finds on an xterm-256color in a UTF-8 locale.
PresentOptions XtermOptions() {
  PresentOptions options;
  options.terminalRows = kRows;
  options.caps = CapsFromTerminfo("xterm-256color");
  return options;
}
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

// Beside the fewest bytes, at most this much more, and fewer than ncurses.
constexpr double kMostOverLowerBound = 1.15;

struct TransitionBytes {
  std::size_t ours = 0;
  std::size_t curses = 0;
  std::size_t bound = 0;
};

bool PrintTransition(const char* name, const TransitionBytes& t) {
  const double ratio = t.bound == 0 ? (t.ours == 0 ? 1.0 : 99.0)
                                    : static_cast<double>(t.ours) / static_cast<double>(t.bound);
  const bool met = ratio <= kMostOverLowerBound && (t.ours < t.curses || t.ours == 0);
  std::printf("| %-40s | %8zu | %8zu | %8zu | %5.2fx | %-6s |\n", name, t.ours, t.curses, t.bound,
              ratio, met ? "met" : "MISSED");
  return met;
}

// Every transition presented as the terminal module presents it, after the first frame.
bool TransitionTable() {
  const PresentOptions options = XtermOptions();
  const std::vector<ProgramTransition> transitions = ProgramTransitions(kRows);
  CursesPeer* curses = StartCursesPeer(kRows);
  Presentation shown = Present(transitions.front().before, TerminalView{}, options);
  CursesDraw(curses, transitions.front().before);
  std::printf("| %-40s | %8s | %8s | %8s | %6s | %-6s |\n", "transition (80x25, xterm-256color)",
              "HUEFORGE", "ncurses", "lower", "ratio", "target");
  bool ok = true;
  TransitionBytes total;
  for (const ProgramTransition& t : transitions) {
    shown = Present(t.after, shown.view, options);
    const TransitionBytes bytes{shown.counters.bytes, CursesDraw(curses, t.after),
                                LowerBoundBytes(t.before, t.after, options.caps)};
    ok = PrintTransition(t.name.c_str(), bytes) && ok;
    total = TransitionBytes{total.ours + bytes.ours, total.curses + bytes.curses,
                            total.bound + bytes.bound};
  }
  // A resize: the terminal's contents are not known, the whole frame goes out at the new size.
  const ProgramTransition resize = ResizeTransition(kRows, kResizedRows);
  PresentOptions resized = options;
  resized.terminalRows = kResizedRows;
  resized.fullRepaint = true;
  shown = Present(resize.after, shown.view, resized);
  CursesResize(curses, kResizedRows);
  ScreenState cleared = resize.after;
  cleared.cells.fill(Cell{});
  const TransitionBytes bytes{shown.counters.bytes, CursesDraw(curses, resize.after),
                              LowerBoundBytes(cleared, resize.after, options.caps)};
  ok = PrintTransition(resize.name.c_str(), bytes) && ok;
  total = TransitionBytes{total.ours + bytes.ours, total.curses + bytes.curses,
                          total.bound + bytes.bound};
  StopCursesPeer(curses);
  ok = PrintTransition("all seventeen transitions", total) && ok;
  return ok;
}

bool MainMenuFrameMeetsTarget() {
  MainMenuScreen();
  const Presentation full = Present(Screen, TerminalView{}, XtermOptions());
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
    // The terminal the frame bytes were counted for.
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    for (const char* name : {"LC_ALL", "LC_CTYPE", "COLORTERM"}) ::unsetenv(name);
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
      kTakeBytes + Present(Screen, TerminalView{}, XtermOptions()).counters.bytes;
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
  ok = TransitionTable() && ok;
  ok = MainMenuFrameMeetsTarget() && ok;
  ok = StartUpTime() && ok;
  return ok ? 0 : 1;
}
