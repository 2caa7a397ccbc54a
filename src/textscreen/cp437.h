#pragma once
// Code page 437 <-> Unicode.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

char32_t Cp437ToUnicode(std::uint8_t ch);  // 0x00 and 0xFF give a blank
std::string_view Cp437ToUtf8(std::uint8_t ch);
// Appends the UTF-8 bytes of any Unicode character.
void AppendUtf8(std::string& out, char32_t code);
// The code page 437 byte of a Unicode character, if it has one (ASCII maps to itself).
std::optional<std::uint8_t> Cp437FromUnicode(char32_t code);
// A well-formed UTF-8 sequence: its character and its length in bytes.
struct Utf8Char {
  char32_t code;
  std::size_t length;
};
// The sequence at the start of bytes; nothing when they do not start with a well-formed one
// (overlong forms and surrogate halves are not).
std::optional<Utf8Char> Utf8CharAt(std::string_view bytes);
// UTF-8 text to code page 437, each character without a byte replaced by the given one.
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');
