#pragma once
// Formatting of the error report into a fixed buffer: no allocation, so that a signal handler
// can build the same report as the ordinary path.
// Internal header: only src/errors and its tests include it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct ReportBuffer {
  std::array<char, 2048> data{};
  std::size_t size = 0;
};

std::string_view BufferText(const ReportBuffer& buffer);
// What does not fit is cut off; the report is far shorter than the buffer.
void Append(ReportBuffer& buffer, std::string_view text);
void AppendDecimal(ReportBuffer& buffer, long long value);
// Four upper-case hexadecimal digits with leading zeros.
void AppendHex4(ReportBuffer& buffer, std::uint16_t value);
// "SSSS:OOOO": the segment is the address's bits above 16, the offset its low 16 bits.
void AppendAddress(ReportBuffer& buffer, std::uint32_t address);

// The report's lines for an error number and an address (0: none). With a colour sequence,
// each non-empty line is written in it and reset after it.
void FormatReport(ReportBuffer& buffer, int number, std::uint32_t address, std::string_view color);
