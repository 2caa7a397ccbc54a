#pragma once
// The real terminal: the only code that touches the tty. Everything above draws into the
// in-memory screen, which it takes as frames, and reads the key and mouse events it gives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textscreen/keys.h"

using TerminalSize = WindowSize;

// True when standard input and output are a terminal that can place the cursor; otherwise
// `problem` holds one line saying what is missing. Touches nothing.
bool TerminalAvailable(std::string& problem);
// A window smaller than the screen's 80x25 is not drawn on: it shows this one line instead,
// with the size it has, cut to the window's width, until it is enlarged.
bool WindowFits(TerminalSize size);
std::string SmallWindowNotice(TerminalSize size);
// The size the terminal has now (as last read once started).
TerminalSize TerminalCurrentSize();

// Raw mode (the suspend key, Ctrl+Z, the only signal key left), alternate screen, automatic wrap
// off, cursor hidden; the bytes that undo all of it are prepared at the same moment. Also takes
// SIGWINCH, SIGTSTP and SIGCONT. Started in the background, it first waits, stopped as a job, until
// it is brought to the foreground. A stop gives the terminal back and keeps what was typed
// before it for the next read; a continue in the foreground takes the terminal again.
void TerminalStart();
// Once started: while the window is too small, shows the notice and waits, dropping what is
// typed except Ctrl-Break. Reading waits the same way during the run.
void TerminalWaitForRoom();
bool TerminalActive();
// Gives the terminal back as it was found: mouse reporting off, pending input drained, colours
// reset, the cursor at the start of the last row (cleared) and shown, wrap on, main screen,
// original mode. The last frame is presented first.
// Idempotent. After a stop gave the terminal back already, it is the shell's, and nothing is sent
// or set. A stop or continue that comes meanwhile waits until it is done. Returns 0, or the
// error the program ends with when the output or the mode could not be given back.
[[nodiscard]] int TerminalGiveBack();
// The same, ending the program on a failure.
void TerminalRelease();
// The same from a signal handler: async-signal-safe; pending input is flushed, late mouse reports
// are not waited for.
void TerminalReleaseFromSignal();

// Writes all of bytes to standard output, waiting out interruptions and a full output queue.
// Async-signal-safe. False when the output failed.
bool TerminalWriteAll(std::string_view bytes);
// On the way out: from now on the writes give up once totalMs have passed in all, so that a
// terminal that stopped reading (a frozen link) cannot hold the program. Async-signal-safe.
void TerminalLimitWrites(int totalMs);

// Sends what differs between the in-memory screen and what the terminal shows, in one write.
void TerminalPresent();
void TerminalSetMouse(bool on);
// Waits once, up to timeoutMs (-1: no limit), for input and appends the key and mouse events it
// stands for; returns how many, 0 when the wait ended with none (on a tty also once the window
// took a new size that fits the screen). A repaint that became due while waiting (SIGCONT, a
// window too small) is sent before it goes on waiting. Ctrl-Break ends the program (255). A
// terminal that hung up ends the program as a hang-up does. The Windows console gives its new
// sizes among the events.
int TerminalReadEvents(std::vector<KeyOrMouse>& out, int timeoutMs);
// True once after the window took a new size that fits the screen, with that size.
bool TerminalResized(WindowSize& size);
bool TerminalIsLinuxConsole();
// At the very end, after the closing lines or the report: where the window closes with the
// program (on Windows, started by a double-click), "Press any key to close this window." and a
// wait for a key, so that they can be read. Nothing elsewhere.
void TerminalHoldWindow();
