#include "terminal/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The wake-up pipe's read and write ends; -1 while there is none.
int WakeRead = -1;
volatile sig_atomic_t WakeWrite = -1;

// Filled by the stop handler only, emptied by the reader only with the stop held back.
struct KeptInputRecord {
  std::uint8_t bytes[4096];
  volatile sig_atomic_t count;
};
KeptInputRecord Kept{};

bool MakeNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void DrainWakeUps() {
  char scrap[64];
  while (::read(WakeRead, scrap, sizeof scrap) > 0) {}
}

// Async-signal-safe.
bool InputPending() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return ::poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0;
}

sigset_t StopSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  return set;
}

ssize_t TakeKept(std::uint8_t* buffer, int size) {
  const auto count = static_cast<std::size_t>(Kept.count);
  const std::size_t taken = size < 0 ? 0 : std::min(count, static_cast<std::size_t>(size));
  std::memcpy(buffer, Kept.bytes, taken);
  std::memmove(Kept.bytes, Kept.bytes + taken, count - taken);
  Kept.count = static_cast<sig_atomic_t>(count - taken);
  return static_cast<ssize_t>(taken);
}

}  // namespace

void OpenWakeUp() {
  if (WakeRead >= 0) return;
  int ends[2];
  if (::pipe(ends) != 0) return;
  if (!MakeNonBlocking(ends[0]) || !MakeNonBlocking(ends[1])) {
    ::close(ends[0]);
    ::close(ends[1]);
    return;
  }
  WakeRead = ends[0];
  WakeWrite = ends[1];
}

void WakeUpReader() {
  if (WakeWrite < 0) return;
  const int savedErrno = errno;
  const char byte = 0;
  // A full pipe wakes the reader as well.
  [[maybe_unused]] const ssize_t n = ::write(WakeWrite, &byte, 1);
  errno = savedErrno;
}

InputWait WaitForInputOrWakeUp(int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeRead, POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeoutMs);
  if (ready < 0 && errno == EINTR) return InputWait::WokenUp;
  if (ready < 0) return InputWait::Failed;
  if (ready == 0) return InputWait::TimedOut;
  if (fds[1].revents != 0) {
    DrainWakeUps();
    return InputWait::WokenUp;
  }
  return (fds[0].revents & POLLIN) != 0 ? InputWait::Ready : InputWait::HungUp;
}

void KeepPendingInput() {
  const int savedErrno = errno;
  auto count = static_cast<std::size_t>(Kept.count);
  while (count < sizeof Kept.bytes && InputPending()) {
    const ssize_t n = ::read(STDIN_FILENO, Kept.bytes + count, sizeof Kept.bytes - count);
    if (n <= 0) break;
    count += static_cast<std::size_t>(n);
  }
  Kept.count = static_cast<sig_atomic_t>(count);
  errno = savedErrno;
}

bool InputKept() { return Kept.count > 0; }

ssize_t ReadAvailable(std::uint8_t* buffer, int size) {
  const sigset_t stop = StopSignal();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &stop, &before);
  ssize_t n = -1;
  if (Kept.count > 0)
    n = TakeKept(buffer, size);
  else if (InputPending())
    n = ::read(STDIN_FILENO, buffer, static_cast<std::size_t>(size));
  else
    errno = EAGAIN;
  const int savedErrno = errno;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = savedErrno;
  return n;
}
