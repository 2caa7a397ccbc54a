// How the program ends from outside and on faults under Windows: the console's control events
// stand for the signals, an unhandled exception for a fault. Both end through the report.
#include <windows.h>

#include <array>
#include <csignal>

#include "errors/fault_address.h"
#include "errors/report_exit.h"
#include "textscreen/error_numbers.h"

namespace {

using namespace ErrorNumbers;

// Set while the report is written: a control event then waits for it to end the program.
volatile LONG BreaksHeld = 0;
// Set while a save holds the events: one that comes waits for the release, then ends the program.
volatile LONG SaveHolds = 0;
volatile LONG SavePending = 0;
HANDLE Released = nullptr;

struct ExceptionEnd {
  DWORD code;
  int number;
};

// As for the signals on other systems: a bad access or instruction is a protection fault, a
// division by zero its own error, the floating-point faults an invalid operation.
constexpr std::array<ExceptionEnd, 12> kExceptionEnds{{
    {EXCEPTION_ACCESS_VIOLATION, GeneralProtection},
    {EXCEPTION_IN_PAGE_ERROR, GeneralProtection},
    {EXCEPTION_ILLEGAL_INSTRUCTION, GeneralProtection},
    {EXCEPTION_PRIV_INSTRUCTION, GeneralProtection},
    {EXCEPTION_STACK_OVERFLOW, GeneralProtection},
    {EXCEPTION_DATATYPE_MISALIGNMENT, GeneralProtection},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, DivisionByZero},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, InvalidFloatingPoint},
    {EXCEPTION_FLT_INVALID_OPERATION, InvalidFloatingPoint},
    {EXCEPTION_FLT_OVERFLOW, InvalidFloatingPoint},
    {EXCEPTION_FLT_UNDERFLOW, InvalidFloatingPoint},
    {EXCEPTION_FLT_STACK_CHECK, InvalidFloatingPoint},
}};

int NumberOfException(DWORD code) {
  for (const ExceptionEnd& end : kExceptionEnds)
    if (end.code == code) return end.number;
  return GeneralProtection;
}

// Ctrl+C and Ctrl+Break end as SIGINT does elsewhere; closing the window, logging off and
// shutting down as a hang-up does. The handler runs on a thread of its own.
BOOL WINAPI OnConsoleControl(DWORD) {
  if (SaveHolds != 0) {
    InterlockedExchange(&SavePending, 1);
    WaitForSingleObject(Released, INFINITE);
  }
  if (BreaksHeld != 0) Sleep(INFINITE);  // the report on its way ends the program
  ReportAndExit(ControlBreak, 0, ReleaseFrom::SignalHandler);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  const auto address = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
  ReportAndExit(NumberOfException(record.ExceptionCode),
                InProgramImage(address) ? ImageOffset(address) : 0, ReleaseFrom::SignalHandler);
}

// The C library's heap and assertion checks end in abort: an invalid pointer operation.
void OnAbort(int) { ReportAndExit(InvalidPointer, 0, ReleaseFrom::SignalHandler); }

}  // namespace

void BlockBreakSignals() { InterlockedExchange(&BreaksHeld, 1); }

void HoldEndingSignals() {
  if (Released == nullptr) Released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (Released == nullptr) return;  // without the hold, as before it
  SavePending = 0;
  ResetEvent(Released);
  InterlockedExchange(&SaveHolds, 1);
}

// The event that came meanwhile ends the program on the handler's thread; this one waits for
// that, as a signal's handler ends it before the program goes on elsewhere.
void ReleaseEndingSignals() {
  InterlockedExchange(&SaveHolds, 0);
  if (Released != nullptr) SetEvent(Released);
  if (SavePending != 0) Sleep(INFINITE);
}

bool EndingSignalPending() { return SavePending != 0; }

void InstallSignalHandlers() {
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  SetUnhandledExceptionFilter(OnUnhandledException);
  std::signal(SIGABRT, OnAbort);
}
