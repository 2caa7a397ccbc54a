#pragma once
// A pseudo console of the test's own, to which the test process attaches, so that the console
// module and the program run on a real console: under Wine as on Windows. Windows only.
#include <windows.h>

#include <string>
#include <thread>

#include "terminal/terminal.h"

struct PseudoConsole {
  HANDLE input = nullptr;   // CONIN$, standard input while attached; inheritable
  HANDLE output = nullptr;  // CONOUT$ when attached: the user's buffer; standard output meanwhile
  void* console = nullptr;
  HANDLE keysIn = nullptr, keysOut = nullptr, shownIn = nullptr, shownOut = nullptr;
  HANDLE stdIn = nullptr, stdOut = nullptr;
  std::thread drain;
  bool attached = false;
};

// Makes the console and attaches the test process to it. Empty, or why it could not be done
// (the test then skips).
std::string OpenPseudoConsole(PseudoConsole& console, TerminalSize size);
// Starts a program on the console, in directory, with the console as its standard input,
// output and error. False when it could not be started.
bool StartOnConsole(const PseudoConsole& console, std::wstring commandLine,
                    const std::wstring& directory, PROCESS_INFORMATION& process);
// The test process leaves the console to the programs started on it.
void DetachFromPseudoConsole(PseudoConsole& console);
// Detaches and closes it, which ends as a hang-up every program still on it; safe after a failed
// open.
void ClosePseudoConsole(PseudoConsole& console);

// The buffer the console shows now, opened anew; the caller closes it.
HANDLE OpenShownBuffer();
TerminalSize WindowOf(HANDLE buffer);
TerminalSize BufferOf(HANDLE buffer);
// One row of a buffer as text, from column 0.
std::string RowOf(HANDLE buffer, int row, int columns);
DWORD ModeOf(HANDLE handle);
// A key typed, as the console gives it: pressed and released.
void TypeKey(HANDLE input, WORD virtualKey, WORD scanCode, wchar_t character, DWORD controls = 0);
