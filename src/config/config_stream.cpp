#include "config/config_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "errors/error_report.h"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFile = 26;

void Refill(ConfigStream& s) {
  if (s.pos < s.end || s.physicalEnd) return;
  ssize_t n;
  do {
    n = ::read(s.fd, s.buffer.data(), s.buffer.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) EndWithFileError(errno, false);
  s.pos = 0;
  s.end = static_cast<std::size_t>(n);
  s.physicalEnd = n == 0;
  const void* z = std::memchr(s.buffer.data(), kEndOfFile, s.end);
  s.ctrlZ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - s.buffer.data()) : s.end;
}

void SkipLineFeed(ConfigStream& s) {
  if (ConfigStreamAtEnd(s)) return;
  if (s.buffer[s.pos] == kLineFeed) ++s.pos;
}

}  // namespace

void OpenConfigStream(ConfigStream& s, const char* name) {
  // The buffer needs no clearing: only what a read put there is ever looked at.
  s.pos = s.end = s.ctrlZ = 0;
  s.physicalEnd = false;
  do {
    s.fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (s.fd < 0 && errno == EINTR);
  if (s.fd < 0) EndWithFileError(errno, false);
  struct stat st {};
  if (::fstat(s.fd, &st) != 0) EndWithFileError(errno, false);
  if (!S_ISREG(st.st_mode)) EndWithFileError(S_ISDIR(st.st_mode) ? EISDIR : EACCES, false);
}

void CloseConfigStream(ConfigStream& s) {
  const int fd = s.fd;
  s.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) EndWithFileError(errno, false);
}

bool ConfigStreamAtEnd(ConfigStream& s) {
  Refill(s);
  return s.pos == s.ctrlZ;
}

void ReadConfigLine(ConfigStream& s, ConfigLine& line) {
  line.length = 0;
  while (!ConfigStreamAtEnd(s)) {
    const char* from = s.buffer.data() + s.pos;
    const std::size_t span = s.ctrlZ - s.pos;
    const void* cr = std::memchr(from, kCarriageReturn, span);
    const std::size_t taken =
        cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : span;
    const std::size_t kept = std::min(taken, kConfigLineLimit - line.length);
    std::memcpy(line.text.data() + line.length, from, kept);
    line.length += kept;
    s.pos += taken;
    if (cr) {
      ++s.pos;
      SkipLineFeed(s);
      return;
    }
  }
}
