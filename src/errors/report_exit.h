#pragma once
// The one way the report ends the process, shared by the ordinary path and the signal handlers.
// Internal header: only src/errors and its tests include it.
#include <cstdint>

enum class ReleaseFrom { Program, SignalHandler };

// The exit status of an error number: its low eight bits, except that an error whose low bits
// are all zero (256) still ends with a failure status, 1.
int ExitStatusOf(int number);

// Gives the terminal back, prints the report in the console's colours and exits. A second call
// (a fault while reporting) exits at once with the first status. Async-signal-safe when called
// with ReleaseFrom::SignalHandler.
[[noreturn]] void ReportAndExit(int number, std::uint32_t address, ReleaseFrom from);

// Signal and fault handlers on their own stack; see fault_signals.cpp.
void InstallSignalHandlers();
// A Ctrl-Break arriving while the report is printed must not cut it short.
void BlockBreakSignals();
