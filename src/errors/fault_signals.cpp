// Signals and faults end the program through the report. Everything here runs inside a signal
// handler: no allocation, no locks, only the prepared state and write(2).
#include <csignal>

#include <array>

#include "errors/fault_address.h"
#include "errors/report_exit.h"
#include "textscreen/error_numbers.h"

namespace {

using namespace ErrorNumbers;

struct SignalEnd {
  int signal;
  int number;
  bool fault;  // reported with the address of the faulting code
};

// An invalid instruction is a protection fault as the PC reported it; an abort comes from the
// C library's heap and assertion checks, so it is an invalid pointer operation. Every other
// signal that would end the program unasked is an end from outside, like Ctrl-Break, so that
// none of them leaves the terminal taken.
constexpr std::array<SignalEnd, 16> kSignalEnds{{
    {SIGINT, ControlBreak, false},
    {SIGTERM, ControlBreak, false},
    {SIGHUP, ControlBreak, false},
    {SIGQUIT, ControlBreak, false},
    {SIGUSR1, ControlBreak, false},
    {SIGUSR2, ControlBreak, false},
    {SIGALRM, ControlBreak, false},
    {SIGVTALRM, ControlBreak, false},
    {SIGPROF, ControlBreak, false},
    {SIGXCPU, ControlBreak, false},
    {SIGSYS, GeneralProtection, true},
    {SIGSEGV, GeneralProtection, true},
    {SIGBUS, GeneralProtection, true},
    {SIGILL, GeneralProtection, true},
    {SIGFPE, InvalidFloatingPoint, true},
    {SIGABRT, InvalidPointer, true},
}};

// Big enough for the report buffers even after the main stack has overflowed.
constexpr std::size_t kAltStackSize = 64 * 1024;
alignas(16) std::array<char, kAltStackSize> AltStack;

int NumberOf(int signal, const siginfo_t* info) {
  if (signal == SIGFPE && info != nullptr && info->si_code == FPE_INTDIV) return DivisionByZero;
  for (const SignalEnd& end : kSignalEnds)
    if (end.signal == signal) return end.number;
  return ControlBreak;
}

bool IsFault(int signal) {
  for (const SignalEnd& end : kSignalEnds)
    if (end.signal == signal) return end.fault;
  return false;
}

// A fault whose instruction the system does not tell is reported without an address.
void OnSignal(int signal, siginfo_t* info, void* context) {
  const std::uintptr_t at = IsFault(signal) ? FaultInstruction(info, context) : 0;
  ReportAndExit(NumberOf(signal, info), at != 0 ? ImageOffset(at) : 0, ReleaseFrom::SignalHandler);
}

sigset_t MaskBeforeHold;

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const SignalEnd& end : kSignalEnds)
    if (end.number == ControlBreak) sigaddset(&set, end.signal);
  return set;
}

}  // namespace

void BlockBreakSignals() {
  const sigset_t set = EndingSignals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void HoldEndingSignals() {
  const sigset_t set = EndingSignals();
  sigprocmask(SIG_BLOCK, &set, &MaskBeforeHold);
}

// One that came meanwhile is delivered here, and its handler ends the program.
void ReleaseEndingSignals() { sigprocmask(SIG_SETMASK, &MaskBeforeHold, nullptr); }

bool EndingSignalPending() {
  const sigset_t set = EndingSignals();
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (const SignalEnd& end : kSignalEnds)
    if (sigismember(&set, end.signal) == 1 && sigismember(&pending, end.signal) == 1) return true;
  return false;
}

void InstallSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = AltStack.data();
  stack.ss_size = AltStack.size();
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&action.sa_mask);
  for (const SignalEnd& end : kSignalEnds) sigaction(end.signal, &action, nullptr);
  // A file growing past the user's size limit would otherwise kill the program with the terminal
  // still taken; ignored, the write fails with EFBIG and ends through the report as a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  // Output goes to a terminal; should it ever be a closed pipe, the failed write ends the program
  // through the report like any other output error.
  std::signal(SIGPIPE, SIG_IGN);
}
