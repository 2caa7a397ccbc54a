#pragma once
// String helpers of the text-screen toolkit. Texts are byte strings in code page 437.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string PadRight(std::string_view text, int width, char fill = ' ');
std::string PadLeft(std::string_view text, int width, char fill = ' ');
// mode 'L' left end, 'R' right end, 'B' both ends, 'A' everywhere.
std::string StripChar(char mode, char ch, std::string_view text);
std::string IntToText(long long value);
// Optional sign, then decimal digits or "$" and hex digits, nothing else; empty text gives 0.
// Anything else, or a number beyond 32 bits, gives nullopt.
std::optional<std::int64_t> ParseInteger(std::string_view text);
// ParseInteger with 0 for anything it does not accept.
std::int64_t TextToInt(std::string_view text);
// A number as two characters: its decimal text kept to two characters, "0" put in front of one.
std::string TwoDigitText(int number);
// The months' names, "Jan" to "Dec", indexed by the month number minus 1.
inline constexpr std::array<std::string_view, 12> MonthNames{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// MonthNames' name of months 1 to 12; the empty text for any other number.
std::string_view MonthName(int month);
// Text from outside the program (a file's bytes, a file name, an argument) as it may go on a
// terminal line: every control character (below 32, 127, and 128 to 159 written in UTF-8) and
// every byte of an invalid UTF-8 sequence becomes \xNN, a newline \n; the rest stays as it is.
// What it gives is unchanged by a second pass.
std::string EscapedForTerminal(std::string_view text);
