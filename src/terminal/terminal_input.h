#pragma once
// Internal header: only src/terminal and its tests include it.
// The terminal's input below the key reader: the wait for input or for a signal handler's
// wake-up (a self-pipe, so that a signal can never slip in just before the wait), and the input
// a stop takes in ahead of time, so that keys typed before it are not left to the shell.
#include <sys/types.h>

#include <cstdint>

enum class InputWait : std::uint8_t { Ready, TimedOut, WokenUp, HungUp, Failed };

// Opens the wake-up pipe once. Without one (no descriptor left) a wake-up waits for the next key.
void OpenWakeUp();
// Async-signal-safe: the wait in progress, or the next one, returns at once with WokenUp.
void WakeUpReader();
// Waits up to timeoutMs (-1: no limit) for input or a wake-up. An interrupted wait counts as
// woken up; HungUp when the terminal hung up and holds nothing more.
InputWait WaitForInputOrWakeUp(int timeoutMs);

// Async-signal-safe: moves what the terminal holds now into the program, as far as there is room.
void KeepPendingInput();
bool InputKept();
// The kept input first, else what the terminal holds now; never waits for more. -1 with errno
// EAGAIN when there is none. A stop cannot take the input between the look and the read.
ssize_t ReadAvailable(std::uint8_t* buffer, int size);

// The tty's bytes: waits up to timeoutMs (-1: no limit) for input; returns the bytes read, 0 on
// timeout or once the window took a new size that fits the screen (TerminalResized then gives
// it). A repaint that became due while waiting (SIGCONT, a window too small) is sent before it
// goes on waiting. A terminal that hung up (a failed read, with or without SIGHUP) ends the
// program as a hang-up does. Defined with the rest of the terminal (terminal.cpp), as is the
// one below.
int TerminalRead(std::uint8_t* buffer, int size, int timeoutMs);
// The terminal's erase character (termios VERASE), 0x7F or 0x08.
std::uint8_t TerminalEraseChar();
