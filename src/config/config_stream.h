#pragma once
// Reading a colour file line by line in one pass through a fixed buffer, so that neither the
// file's size nor its content changes how much memory a read takes.
#include <array>
#include <cstddef>

inline constexpr std::size_t kConfigLineLimit = 255;

// The line being examined; a NUL or any other byte is just a character of it.
struct ConfigLine {
  std::array<char, kConfigLineLimit> text{};
  std::size_t length = 0;
};

struct ConfigStream {
  int fd = -1;
  std::array<char, 64 * 1024> buffer{};
  std::size_t pos = 0;
  std::size_t end = 0;
  std::size_t ctrlZ = 0;  // first character 26 in [pos, end), or end
  bool physicalEnd = false;
};

// Opens a regular file for reading (a FIFO or a device never blocks the open); any failure,
// a file that is not regular among them, ends the program through the error report.
void OpenConfigStream(ConfigStream& stream, const char* name);
void CloseConfigStream(ConfigStream& stream);
// True at the physical end of the file or at a character 26.
bool ConfigStreamAtEnd(ConfigStream& stream);
// A line ends at CR with an optional LF after it; only its first 255 characters are kept.
void ReadConfigLine(ConfigStream& stream, ConfigLine& line);
