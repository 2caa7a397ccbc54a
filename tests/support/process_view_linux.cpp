#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string>

#include "support/process_view.h"

const int kQuietBeforeIdleMs = 0;  // the system call tells a wait without limit exactly

namespace {

// The system calls in which a program waits for its terminal, or for a signal (a window to
// grow, say). For each, the argument that holds the time limit and how a wait without limit
// shows in it.
enum class Limit { None, IntArg, PointerArg };
struct WaitCall {
  long number;
  Limit limit;
  int arg;
};
const WaitCall kWaitCalls[] = {
    {SYS_read, Limit::None, 0},           {SYS_ppoll, Limit::PointerArg, 2},
    {SYS_pselect6, Limit::PointerArg, 4}, {SYS_epoll_pwait, Limit::IntArg, 3},
    {SYS_rt_sigsuspend, Limit::None, 0},  {SYS_rt_sigtimedwait, Limit::PointerArg, 2},
#ifdef SYS_poll
    {SYS_poll, Limit::IntArg, 2},
#endif
#ifdef SYS_select
    {SYS_select, Limit::PointerArg, 4},
#endif
#ifdef SYS_epoll_wait
    {SYS_epoll_wait, Limit::IntArg, 3},
#endif
#ifdef SYS_pause
    {SYS_pause, Limit::None, 0},
#endif
};

bool WithoutLimit(const WaitCall& call, unsigned long long value) {
  switch (call.limit) {
    case Limit::None:
      return true;
    case Limit::IntArg:
      return static_cast<int>(value & 0xFFFFFFFFu) < 0;
    case Limit::PointerArg:
      return value == 0;
  }
  return false;
}

std::string ProcPath(pid_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

// The system call the process is in and its arguments; false when it runs or is gone.
bool CurrentCall(pid_t pid, long& number, std::array<unsigned long long, 6>& args) {
  std::ifstream sys(ProcPath(pid, "syscall"));
  number = -1;
  sys >> number;
  for (auto& arg : args) sys >> std::hex >> arg;
  return static_cast<bool>(sys);
}

}  // namespace

char ProcessState(pid_t pid) {
  std::ifstream stat(ProcPath(pid, "stat"));
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

bool WaitsForInput(pid_t pid) {
  if (ProcessState(pid) != 'S') return false;
  long number = -1;
  std::array<unsigned long long, 6> args{};
  if (!CurrentCall(pid, number, args)) return false;
  for (const WaitCall& call : kWaitCalls) {
    if (call.number == number) return WithoutLimit(call, args[static_cast<std::size_t>(call.arg)]);
  }
  return false;
}

bool SystemCallsVisible() { return std::ifstream(ProcPath(::getpid(), "syscall")).good(); }

bool BlockedInWrite(pid_t pid) {
  long number = -1;
  std::array<unsigned long long, 6> args{};
  return CurrentCall(pid, number, args) && number == SYS_write;
}
