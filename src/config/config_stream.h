#pragma once
// Reading a colour file line by line in one pass through a fixed buffer, so that neither the
// file's size nor its content changes how much memory a read takes.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kConfigLineLimit = 255;

// How a line ended: the file's end (or a Ctrl+Z), CR alone, CR LF, or LF alone.
enum class LineEnd { None, Cr, CrLf, Lf };

// The line being examined; a NUL or any other byte is just a character of it.
struct ConfigLine {
  std::array<char, kConfigLineLimit> text{};
  std::size_t length = 0;
  bool cut = false;  // the line was longer than the limit; the rest was skipped
  LineEnd end = LineEnd::None;
};

struct ConfigStream {
  int fd = -1;
  std::array<char, 64 * 1024> buffer{};
  std::uint64_t bufferOffset = 0;  // where buffer[0] stands in the file
  std::size_t pos = 0;
  std::size_t end = 0;
  std::size_t ctrlZ = 0;  // first character 26 in [pos, end), or end
  bool physicalEnd = false;
  bool byteOrderMark = false;  // the file started with the UTF-8 mark, which was skipped
  // Set before the first read: a read that fails ends the stream with readError set instead of
  // ending the program.
  bool keepReadErrors = false;
  int readError = 0;
};

// Opens a regular file for reading (a FIFO or a device never blocks the open); any failure,
// a file that is not regular among them, ends the program through the error report. A UTF-8
// byte-order mark at the very start is skipped.
void OpenConfigStream(ConfigStream& stream, const char* name);
void CloseConfigStream(ConfigStream& stream);
// True at the physical end of the file or at a character 26.
bool ConfigStreamAtEnd(ConfigStream& stream);
// True when the stream ended at a character 26 rather than at the file's physical end.
bool ConfigStreamAtCtrlZ(const ConfigStream& stream);
// Where the stream stands in the file.
std::uint64_t ConfigStreamOffset(const ConfigStream& stream);
// A line ends at CR, at CR LF (one line end) or at LF alone; only its first 255 characters are
// kept.
void ReadConfigLine(ConfigStream& stream, ConfigLine& line);
