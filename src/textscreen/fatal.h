#pragma once
// How the text-screen layer ends the program (a failing terminal, Ctrl-Break). The error report
// installs its handler here at start-up; without one the program simply exits with the number.
using FatalHandler = void (*)(int number);

void SetFatalHandler(FatalHandler handler);
[[noreturn]] void Fatal(int number);
