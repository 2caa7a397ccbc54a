#include "textscreen/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

int WriteAll(int fd, std::string_view bytes, RoomWait roomWait) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return ENOSPC;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || roomWait == nullptr) return errno;
    const int waitMs = roomWait();
    if (waitMs <= 0) return EAGAIN;
    pollfd out{fd, POLLOUT, 0};
    ::poll(&out, 1, waitMs);
  }
  return 0;
}

int ReadAll(int fd, std::string& bytes) {
  char block[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    bytes.append(block, static_cast<std::size_t>(n));
  }
}
