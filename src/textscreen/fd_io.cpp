/*
 * Repeats write and read until the whole transfer is done, since one call may move fewer bytes
 * than asked; a failed call comes back as its errno value.
 */
#include "textscreen/fd_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// A gigabyte at most a call: the Windows C run time counts bytes in an unsigned int.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

}  // namespace

int WriteAll(int fd, std::string_view bytes, RoomWait roomWait) {
  while (!bytes.empty()) {
    const auto n =
        ::write(fd, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), kLargestWrite)));
    if (n > 0) {
      // After a short write the next round starts at the first byte not yet taken.
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return ENOSPC;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || roomWait == nullptr) return errno;
    if (!roomWait(fd)) return EAGAIN;
  }
  return 0;
}

int ReadAll(int fd, std::string& bytes) {
  char block[16 * 1024];
  for (;;) {
    const auto n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    // What was appended before the failure stays in the caller's string.
    if (n < 0) return errno;
    if (n == 0) return 0;
    bytes.append(block, static_cast<std::size_t>(n));
  }
}
