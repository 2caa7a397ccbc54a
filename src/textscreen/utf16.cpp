/*
 * Converts by way of code points: Utf8CharAt and AppendUtf8 handle the UTF-8 side, and the
 * surrogate arithmetic is done here. The wide variants only copy units to or from a
 * std::u16string.
 */
#include "textscreen/utf16.h"

#include <optional>

#include "textscreen/cp437.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  while (!utf8.empty()) {
    const std::optional<Utf8Char> c = Utf8CharAt(utf8);
    const char32_t code = c ? c->code : kReplacement;
    utf8.remove_prefix(c ? c->length : 1);
    if (code < 0x10000) {
      out += static_cast<char16_t>(code);
    } else {
      // For U+1F600 the remainder is 0xF600: its upper ten bits give 0xD83D, its lower ten 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool pairs =
        high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
    if (pairs) {
      // The ++i takes the low half here, so that the loop does not meet it again as an unpaired
      // surrogate.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00));
    } else {
      AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
  }
  return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  const std::u16string units = Utf16FromUtf8(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string Utf8FromWide(std::wstring_view wide) {
  std::u16string units;
  for (const wchar_t unit : wide) units += static_cast<char16_t>(unit);
  return Utf8FromUtf16(units);
}
