/*
 * Forks a child that runs the body with its standard output in a pipe, while the parent collects
 * the output and then the wait status. The text helpers work on that output afterwards, removing
 * colours or extracting the reported address.
 */
#include "child_end.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "errors/error_report.h"

namespace {

// Marks a body that returned, so a body that itself exits with 99 is counted the same way.
constexpr int kReturnedStatus = 99;
constexpr unsigned kDeadlineSeconds = 20;

std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // An interrupted read is retried; end of file or another error returns what has arrived so
    // far.
    if (n > 0) {
      text.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

}  // namespace

ChildEnd RunWithErrorReport(const std::function<void()>& body) {
  // What this process buffered must not be written a second time by the child.
  std::fflush(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[1]);
    ::alarm(kDeadlineSeconds);
    InstallErrorReport();
    body();
    _exit(kReturnedStatus);
  }
  ::close(pipeFds[1]);
  ChildEnd end;
  // Read before waiting: a child that fills the pipe would block in its write and never end.
  end.output = ReadAll(pipeFds[0]);
  end.text = WithoutColors(end.output);
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  end.exited = WIFEXITED(status) && WEXITSTATUS(status) != kReturnedStatus;
  end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

long long BugAddress(const std::string& output) {
  const std::size_t at = output.find("bug at ");
  // 16 is the 7 characters of "bug at ", four hex digits, a separator and four more.
  if (at == std::string::npos || output.size() < at + 16) return -1;
  const std::string segment = output.substr(at + 7, 4);
  const std::string offset = output.substr(at + 12, 4);
  // "0012:03AF" becomes 0x12 << 16 | 0x3AF = 0x1203AF.
  return (std::stoll(segment, nullptr, 16) << 16) | std::stoll(offset, nullptr, 16);
}

std::string WithoutColors(const std::string& output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output.compare(i, 2, "\x1b[") == 0) {
      const std::size_t end = output.find('m', i);
      if (end != std::string::npos) {
        // Lands on the 'm', which the loop's increment then skips; an unfinished sequence is kept
        // as text.
        i = end;
        continue;
      }
    }
    text += output[i];
  }
  return text;
}
