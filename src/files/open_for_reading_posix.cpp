#include <fcntl.h>

#include <cerrno>

#include "files/open_for_reading.h"

int OpenForReading(const std::string& utf8Path, int& error) {
  int fd;
  do {
    fd = ::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  error = fd < 0 ? errno : 0;
  return fd;
}
