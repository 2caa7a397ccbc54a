// Placeholder until the terminal module lands.
#include "textscreen/terminal.h"

#include <cstdlib>

bool TerminalUsable(TerminalSize&, std::string&) { return false; }
void TerminalStart() {}
bool TerminalActive() { return false; }
void TerminalRelease() {}
void TerminalReleaseFromSignal() {}
void TerminalPresent() {}
void TerminalSetMouse(bool) {}
int TerminalRead(std::uint8_t*, int, int) { std::abort(); }
std::uint8_t TerminalEraseChar() { return 0x7F; }
bool TerminalIsLinuxConsole() { return false; }
