#pragma once
// A file that opens as a regular file but whose reads fail: a process's own memory read from
// address 0, which is never mapped.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

inline constexpr const char* kFailingReads = "/proc/self/mem";

// Whether reading kFailingReads fails here with EIO, as the tests that use it expect.
inline bool ReadsFailHere() {
  const int fd = ::open(kFailingReads, O_RDONLY);
  if (fd < 0) return false;
  char byte;
  const bool failed = ::read(fd, &byte, 1) < 0 && errno == EIO;
  ::close(fd);
  return failed;
}
