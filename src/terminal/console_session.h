#pragma once
// What the Windows console module decides, apart from the calls that carry it out: the input
// mode it runs with and the one it gives back, what a presentation writes after the window
// changed, and when blinking text changes its phase. Pure functions of plain records, tested on
// every system; terminal_windows.cpp makes the calls.
// Internal header: only src/terminal and its tests include it.
#include <cstdint>
#include <optional>

#include "terminal/terminal.h"

// The console's input mode bits, with the values the console gives them.
namespace ConsoleModes {
inline constexpr std::uint32_t ProcessedInput = 0x0001, LineInput = 0x0002, EchoInput = 0x0004,
                               WindowInput = 0x0008, MouseInput = 0x0010, InsertMode = 0x0020,
                               QuickEditMode = 0x0040, ExtendedFlags = 0x0080;
}

// Mouse and window events, no line editing; QuickEdit and insert mode off (the extended flags
// say so), so that a click is a click and not the start of a selection. Ctrl+C stays a signal
// for the control handler.
inline constexpr std::uint32_t kOwnInputMode =
    ConsoleModes::ProcessedInput | ConsoleModes::WindowInput | ConsoleModes::MouseInput |
    ConsoleModes::ExtendedFlags;

// The input mode that gives the user's back: the one found. The console takes the QuickEdit and
// insert bits only with the extended flags, so a mode found with either bit but without the flags
// gets them; otherwise QuickEdit would stay off as the program left it.
std::uint32_t InputModeToGiveBack(std::uint32_t found);

// Started by a double-click (Explorer, a shortcut, wineconsole), the program has its console to
// itself, and the window closes when it ends: the end then waits for a key after the closing
// lines or the report. Started from a shell the console is shared and the shell stays. Under
// Wine run from a Unix terminal the console is the program's alone but the terminal stays; that
// console shows no window of its own.
bool HoldsWindowAtEnd(std::uint32_t consoleProcesses, bool windowShown, bool underWine);
inline constexpr char kHoldWindowLine[] = "Press any key to close this window.";

// What the program's own buffer holds, as far as the program knows.
struct ConsoleShown {
  TerminalSize fitted;       // the window size the buffer was made
  bool frameKnown = false;   // it holds the last frame written
  bool noticeShown = false;  // it holds the small-window notice for that size
};

// A window of this size: true when it changed, and the buffer is then made as big as the window
// (no scroll bars, nothing beyond it) and written anew.
bool TakeWindowSize(ConsoleShown& shown, TerminalSize window);

enum class ConsoleWrite {
  Nothing,      // the notice is there already
  Notice,       // cleared, the small-window notice at the top
  ChangedRuns,  // the cells that differ from the last frame
  WholeFrame,   // cleared, every row, and the cursor placed again
};

// What a presentation writes in the window last taken; `shown` becomes what it leaves.
ConsoleWrite NextWrite(ConsoleShown& shown);

// The PC's blink: on and off about every quarter of a second.
inline constexpr std::uint64_t kBlinkPhaseMs = 250;

// The timer of the blinking text; times in milliseconds of a steady clock.
struct BlinkClock {
  bool running = false;      // blinking text is shown
  bool on = true;            // the phase in which it is seen
  std::uint64_t nextMs = 0;  // the next change of phase while running
};

// After a frame was shown: the clock starts with the first blinking text shown and stops, in
// the phase that shows it, once none is left.
void KeepBlinkClock(BlinkClock& clock, bool blinkingShown, std::uint64_t nowMs);
// True when the phase changed at nowMs; the frame is then shown again.
bool BlinkPhaseDue(BlinkClock& clock, std::uint64_t nowMs);

// How long a wait for input started at startMs may still take at nowMs: the caller's limit
// (timeoutMs, -1: none), cut short at the next change of the blink phase; nullopt for no limit.
// While the window is too small neither runs: the notice waits for the window to grow.
std::optional<std::uint64_t> InputWaitMs(int timeoutMs, std::uint64_t startMs, std::uint64_t nowMs,
                                         const BlinkClock& clock, bool windowFits);
