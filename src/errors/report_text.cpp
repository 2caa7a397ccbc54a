/*
 * Builds the error report by appending pieces to a buffer the caller owns. FormatReport chooses
 * which lines appear, the number and address helpers turn values into text, and all of it passes
 * through Append, which alone writes the buffer and keeps its size within bounds.
 */
#include "errors/report_text.h"

#include <algorithm>

#include "errors/error_messages.h"
#include "textscreen/sgr.h"

namespace {

void BeginLine(ReportBuffer& buffer, std::string_view color) { Append(buffer, color); }

// The reset goes before the newline, so the colour ends with its line; an empty colour opened
// nothing that needs closing.
void EndLine(ReportBuffer& buffer, std::string_view color) {
  if (!color.empty()) Append(buffer, kSgrReset);
  Append(buffer, "\n");
}

void AppendLine(ReportBuffer& buffer, std::string_view color, std::string_view text) {
  BeginLine(buffer, color);
  Append(buffer, text);
  EndLine(buffer, color);
}

}  // namespace

// A view into the buffer, not a copy: it must not outlive the buffer.
std::string_view BufferText(const ReportBuffer& buffer) {
  return std::string_view(buffer.data.data(), buffer.size);
}

void Append(ReportBuffer& buffer, std::string_view text) {
  const std::size_t room = buffer.data.size() - buffer.size;
  const std::size_t count = std::min(room, text.size());
  std::copy_n(text.data(), count, buffer.data.data() + buffer.size);
  buffer.size += count;
}

void AppendDecimal(ReportBuffer& buffer, long long value) {
  std::array<char, 24> digits{};
  std::size_t count = 0;
  // Works on the negative side so that the smallest value has no overflow.
  long long rest = value < 0 ? value : -value;
  do {
    // For 205, rest is -205 and its remainder -5, so '0' - -5 gives '5'. The digits are stored
    // last first (5, 0, 2) and read back from the end.
    digits[count++] = static_cast<char>('0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) Append(buffer, "-");
  while (count > 0) Append(buffer, std::string_view(&digits[--count], 1));
}

void AppendHex4(ReportBuffer& buffer, std::uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4)
    Append(buffer, kDigits.substr((value >> shift) & 0xF, 1));
}

void AppendAddress(ReportBuffer& buffer, std::uint32_t address) {
  // 0x00012345 becomes "0001:2345".
  AppendHex4(buffer, static_cast<std::uint16_t>(address >> 16));
  Append(buffer, ":");
  AppendHex4(buffer, static_cast<std::uint16_t>(address & 0xFFFF));
}

// Appends to what the buffer already holds. With number 0 and an address, just "bug at" and the
// closing request appear; with both zero, nothing does.
void FormatReport(ReportBuffer& buffer, int number, std::uint32_t address, std::string_view color) {
  const char* message = ErrorMessageText(static_cast<std::uint16_t>(number));
  if (number > 0) {
    Append(buffer, "\n");
    AppendLine(buffer, color, "This is cool! We've found an error. Uhh uhh uhhuhh...");
    AppendLine(buffer, color, "Shut up Beavis! This really sucks!");
    AppendLine(buffer, color, "The person running this program happened to get an");
    BeginLine(buffer, color);
    Append(buffer, "errornumber uh uh error ");
    AppendDecimal(buffer, number);
    Append(buffer, " and this means : ");
    Append(buffer, message);
    EndLine(buffer, color);
    AppendLine(buffer, color, "If it's really important, please notify the author of this!");
  }
  if (address != 0) {
    BeginLine(buffer, color);
    Append(buffer, "bug at ");
    AppendAddress(buffer, address);
    EndLine(buffer, color);
  }
  if (number > 0) AppendLine(buffer, color, message);
  if (address != 0) AppendLine(buffer, color, "Please report this bug..");
}
