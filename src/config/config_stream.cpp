#include "config/config_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "errors/error_report.h"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFile = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

void SkipLineFeed(ConfigStream& s, ConfigLine& line) {
  if (ConfigStreamAtEnd(s)) return;
  if (s.buffer[s.pos] != kLineFeed) return;
  ++s.pos;
  line.end = LineEnd::CrLf;
}

void SkipByteOrderMark(ConfigStream& s) {
  if (ConfigStreamAtEnd(s)) return;
  const std::string_view start(s.buffer.data(), std::min(s.ctrlZ, kByteOrderMark.size()));
  s.byteOrderMark = start == kByteOrderMark;
  if (s.byteOrderMark) s.pos = kByteOrderMark.size();
}

// Where the next CR or LF stands in what the buffer holds, or ctrlZ.
std::size_t NextLineEnd(const ConfigStream& s) {
  const char* from = s.buffer.data() + s.pos;
  const std::size_t span = s.ctrlZ - s.pos;
  const void* cr = std::memchr(from, kCarriageReturn, span);
  const std::size_t beforeCr =
      cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : span;
  const void* lf = std::memchr(from, kLineFeed, beforeCr);
  return s.pos + (lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : beforeCr);
}

// Ends the line at the line end at pos, stepping over it.
void EndLine(ConfigStream& s, ConfigLine& line) {
  const char c = s.buffer[s.pos++];
  if (c == kLineFeed) {
    line.end = LineEnd::Lf;
    return;
  }
  line.end = LineEnd::Cr;
  SkipLineFeed(s, line);
}

// The high bit of each of the eight bytes that is a CR or an LF; exact for the lowest one.
std::uint64_t LineEndBytes(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const std::uint64_t cr = bytes ^ (kOnes * kCarriageReturn);
  const std::uint64_t lf = bytes ^ (kOnes * kLineFeed);
  return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

// Copies up to the line end or until the line is full, looking at each character once and at
// eight at a time where it can: the lines of a colour file are short, and this is faster for
// them than a search and a copy. True when it stopped at the line end.
bool CopyToLineEnd(ConfigStream& s, ConfigLine& line) {
  const char* from = s.buffer.data() + s.pos;
  const std::size_t span = std::min(s.ctrlZ - s.pos, kConfigLineLimit - line.length);
  char* to = line.text.data() + line.length;
  std::size_t i = 0;
  for (std::uint64_t bytes; i + 8 <= span; i += 8) {
    std::memcpy(&bytes, from + i, 8);
    std::memcpy(to + i, &bytes, 8);  // what lies after the line end is never looked at
    const std::uint64_t ends = LineEndBytes(bytes);
    if (ends == 0) continue;
    if constexpr (std::endian::native == std::endian::little)
      i += static_cast<std::size_t>(std::countr_zero(ends)) / 8;
    break;
  }
  while (i < span && from[i] != kCarriageReturn && from[i] != kLineFeed) {
    to[i] = from[i];
    ++i;
  }
  line.length += i;
  s.pos += i;
  return i < span;
}

}  // namespace

void OpenConfigStream(ConfigStream& s, const char* name) {
  // The buffer needs no clearing: only what a read put there is ever looked at.
  s.pos = s.end = s.ctrlZ = 0;
  s.physicalEnd = s.byteOrderMark = false;
  do {
    s.fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (s.fd < 0 && errno == EINTR);
  if (s.fd < 0) EndWithFileError(errno, false);
  struct stat st {};
  if (::fstat(s.fd, &st) != 0) EndWithFileError(errno, false);
  if (!S_ISREG(st.st_mode)) EndWithFileError(S_ISDIR(st.st_mode) ? EISDIR : EACCES, false);
  SkipByteOrderMark(s);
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
  line.cut = false;
  line.end = LineEnd::None;
  while (!ConfigStreamAtEnd(s)) {
    if (line.length < kConfigLineLimit) {
      if (CopyToLineEnd(s, line)) return EndLine(s, line);
      continue;
    }
    // The line is full: the rest of it is skipped.
    const std::size_t stop = NextLineEnd(s);
    line.cut = line.cut || stop > s.pos;
    s.pos = stop;
    if (stop < s.ctrlZ) return EndLine(s, line);
  }
}
