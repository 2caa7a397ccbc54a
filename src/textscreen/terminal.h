#pragma once
// The real terminal: the only code that touches the tty. Everything above draws into the
// in-memory screen and reads keys through keys.h.
#include <cstdint>
#include <string>
#include <string_view>

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// True when standard input and output are a terminal of at least 80x25; otherwise `problem`
// holds one line saying what is needed and what was found. Touches nothing.
bool TerminalUsable(TerminalSize& size, std::string& problem);

// Raw mode, alternate screen, automatic wrap off, cursor hidden; the bytes that undo all of it
// are prepared at the same moment. Also takes SIGWINCH, SIGTSTP and SIGCONT.
void TerminalStart();
bool TerminalActive();
// Gives the terminal back as it was found: mouse reporting off, pending input drained, colours
// reset, cursor shown, wrap on, main screen, original mode. The last frame is presented first.
// Idempotent. After a stop gave the
// terminal back already, it is the shell's, and nothing is sent or set.
void TerminalRelease();
// The same from a signal handler: async-signal-safe; pending input is flushed, late mouse reports
// are not waited for.
void TerminalReleaseFromSignal();

// Writes all of bytes to standard output, waiting out interruptions and a full output queue.
// Async-signal-safe. False when the output failed.
bool TerminalWriteAll(std::string_view bytes);

// Sends what differs between the in-memory screen and what the terminal shows, in one write.
void TerminalPresent();
void TerminalSetMouse(bool on);
// Waits up to timeoutMs (-1: no limit) for input; returns the bytes read, 0 on timeout. A repaint
// that became due while waiting (resize, SIGCONT) is sent before it goes on waiting.
int TerminalRead(std::uint8_t* buffer, int size, int timeoutMs);
// The terminal's erase character (termios VERASE), 0x7F or 0x08.
std::uint8_t TerminalEraseChar();
bool TerminalIsLinuxConsole();
