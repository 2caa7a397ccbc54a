#include "config/config_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "errors/error_report.h"
#include "files/open_for_reading.h"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFile = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void Refill(ConfigStream& s) {
  // A character 26 keeps pos below end, so no further read happens and the stream stays at its
  // end.
  if (s.pos < s.end || s.physicalEnd) return;
  ssize_t n;
  do {
    n = ::read(s.fd, s.buffer.data(),
               static_cast<unsigned>(s.buffer.size()));  // 64K: any count type
  } while (n < 0 && errno == EINTR);
  if (n < 0 && !s.keepReadErrors) EndWithFileError(errno, false);
  if (n < 0) s.readError = errno;
  // The old buffer's length is still in end here, so this must come before end is set.
  s.bufferOffset += s.end;
  s.pos = 0;
  s.end = n < 0 ? 0 : static_cast<std::size_t>(n);
  s.physicalEnd = n <= 0;
  const void* z = std::memchr(s.buffer.data(), kEndOfFile, s.end);
  s.ctrlZ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - s.buffer.data()) : s.end;
}

void SkipByteOrderMark(ConfigStream& s) {
  if (ConfigStreamAtEnd(s)) return;
  const std::string_view start(s.buffer.data(), std::min(s.ctrlZ, kByteOrderMark.size()));
  s.byteOrderMark = start == kByteOrderMark;
  if (s.byteOrderMark) s.pos = kByteOrderMark.size();
}

// Where the next CR or LF stands in what the buffer holds, or ctrlZ.
std::size_t NextLineEnd(const ConfigStream& s) {
  std::size_t at = s.pos;
  while (at < s.ctrlZ && s.buffer[at] != kCarriageReturn && s.buffer[at] != kLineFeed) ++at;
  return at;
}

// Ends the line at the line end at pos, stepping over it; the LF of a CR LF may stand in the
// next buffer.
void EndLine(ConfigStream& s, ConfigLine& line) {
  const char c = s.buffer[s.pos++];
  line.end = c == kLineFeed ? LineEnd::Lf : LineEnd::Cr;
  // When the CR is the buffer's last byte, ConfigStreamAtEnd reads the next buffer and sets pos to
  // 0, where the LF would stand.
  if (line.end == LineEnd::Cr && !ConfigStreamAtEnd(s) && s.buffer[s.pos] == kLineFeed) {
    ++s.pos;
    line.end = LineEnd::CrLf;
  }
}

}  // namespace

void OpenConfigStream(ConfigStream& s, const char* name) {
  // The buffer needs no clearing: only what a read put there is ever looked at.
  s.bufferOffset = 0;
  s.pos = s.end = s.ctrlZ = 0;
  s.physicalEnd = s.byteOrderMark = false;
  s.readError = 0;
  int error = 0;
  s.fd = OpenForReading(name, error);
  if (s.fd < 0) EndWithFileError(error, false);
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

bool ConfigStreamAtCtrlZ(const ConfigStream& s) { return s.ctrlZ < s.end; }

std::uint64_t ConfigStreamOffset(const ConfigStream& s) { return s.bufferOffset + s.pos; }

void ReadConfigLine(ConfigStream& s, ConfigLine& line) {
  line.length = 0;
  line.cut = false;
  line.end = LineEnd::None;
  while (!ConfigStreamAtEnd(s)) {
    const std::size_t stop = NextLineEnd(s);
    // A line of 300 characters keeps 255 and sets cut; once the line is full, kept is 0 and the
    // loop only skips to the line end.
    const std::size_t kept = std::min(stop - s.pos, kConfigLineLimit - line.length);
    std::memcpy(line.text.data() + line.length, s.buffer.data() + s.pos, kept);
    line.length += kept;
    line.cut = line.cut || kept < stop - s.pos;
    s.pos = stop;
    // Otherwise the buffer ran out or a character 26 came; the loop's test then refills, or the
    // line ends with LineEnd::None.
    if (stop < s.ctrlZ) return EndLine(s, line);
  }
}
