/*
 * Pads, strips, parses and escapes texts without keeping anything between calls. ParseInteger
 * takes off the sign and "$" and leaves the digits to DigitsValue, and TextToInt turns its
 * refusals into 0. EscapedForTerminal alone reads UTF-8 characters; the other helpers work on
 * single bytes.
 */
#include "textscreen/text.h"

#include <cctype>
#include <limits>

#include "textscreen/cp437.h"

std::string PadRight(std::string_view text, int width, char fill) {
  const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
  std::string out(text.substr(0, std::min(text.size(), w)));
  out.resize(w, fill);
  return out;
}

// Like PadRight, this keeps the front of a text that is too long, so 123 in width 2 becomes "12",
// not "23".
std::string PadLeft(std::string_view text, int width, char fill) {
  const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
  std::string_view kept = text.substr(0, std::min(text.size(), w));
  return std::string(w - kept.size(), fill) + std::string(kept);
}

std::string StripChar(char mode, char ch, std::string_view text) {
  std::string out(text);
  if (mode == 'A') {
    std::erase(out, ch);
    return out;
  }
  // When the text is nothing but ch, the search gives npos and the erase empties it.
  if (mode == 'L' || mode == 'B') out.erase(0, out.find_first_not_of(ch));
  if (mode == 'R' || mode == 'B') {
    const std::size_t last = out.find_last_not_of(ch);
    out.erase(last == std::string::npos ? 0 : last + 1);
  }
  return out;
}

std::string IntToText(long long value) { return std::to_string(value); }

namespace {

// The value of one digit in base, or -1 for a character that is no digit there.
int DigitValue(char c, int base) {
  // The ctype functions take no negative values, which a byte above 127 can be as a plain char.
  const auto u = static_cast<unsigned char>(c);
  if (std::isdigit(u)) return c - '0';
  if (base == 16 && std::isxdigit(u)) return std::tolower(u) - 'a' + 10;
  return -1;
}

// The digits' value, or nothing for a character that is no digit or a value above limit.
std::optional<std::uint64_t> DigitsValue(std::string_view digits, int base, std::uint64_t limit) {
  std::uint64_t magnitude = 0;
  for (char c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Testing after each digit keeps magnitude within 32 bits before the next multiplication, so
    // the 64-bit sum cannot wrap however long the text is.
    if (magnitude > limit) return std::nullopt;
  }
  return magnitude;
}

void AppendEscapedByte(std::string& out, char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(byte);
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

}  // namespace

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  if (text.empty()) return 0;
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  const bool hex = !text.empty() && text.front() == '$';
  if (hex) text.remove_prefix(1);
  // A sign or "$" with no digits is refused, although empty text was accepted as 0 above.
  if (text.empty()) return std::nullopt;
  // A decimal number must fit a signed 32-bit integer; a hexadecimal one may use all 32 bits.
  const std::uint64_t limit = hex        ? std::numeric_limits<std::uint32_t>::max()
                              : negative ? std::uint64_t{1} << 31
                                         : (std::uint64_t{1} << 31) - 1;
  const std::optional<std::uint64_t> magnitude = DigitsValue(text, hex ? 16 : 10, limit);
  if (!magnitude) return std::nullopt;
  // The sign applies to hexadecimal too: "-$1F" gives -31, and "$FFFFFFFF" gives 4294967295, not
  // -1.
  const auto value = static_cast<std::int64_t>(*magnitude);
  return negative ? -value : value;
}

std::int64_t TextToInt(std::string_view text) { return ParseInteger(text).value_or(0); }

std::string TwoDigitText(int number) { return PadLeft(IntToText(number), 2, '0'); }

std::string_view MonthName(int month) {
  if (month < 1 || month > 12) return {};
  return MonthNames[static_cast<std::size_t>(month - 1)];
}

std::string EscapedForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Char> c = Utf8CharAt(text.substr(i));
    // A byte that starts no valid character is taken alone, so reading resumes at the very next
    // byte.
    const std::size_t length = c ? c->length : 1;
    if (c && c->code == '\n')
      out += "\\n";
    else if (c && c->code >= 32 && (c->code < 127 || c->code > 159))
      out.append(text.substr(i, length));
    else
      for (std::size_t k = i; k < i + length; ++k) AppendEscapedByte(out, text[k]);
    i += length;
  }
  return out;
}
