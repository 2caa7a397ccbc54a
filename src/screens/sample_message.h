#pragma once
// The sample message that the reader and the editor mock-ups both show, line by line.
// Internal header: only src/screens and its tests include it.
#include <string_view>

namespace SampleMessage {
inline constexpr std::string_view Salutation = "Hello Hendro,";
inline constexpr std::string_view FirstQuote = " HtM> Well, what kind of funny program is this?";
inline constexpr std::string_view SecondQuote =
    " HtM> Finding this in my inbound I checked it, but couldn't figure it out what";
inline constexpr std::string_view ThirdQuote = " HtM> to do with it. Do you have any idea?";
inline constexpr std::string_view Answer =
    "It is just a funny program to setup your colorconfiguration for Pavix.";
inline constexpr std::string_view Signature = "Greetings, Rolf";
inline constexpr std::string_view Tearline = "--- Pavix\xF1 ;-)";
inline constexpr std::string_view Origin =
    " * Origin: Listen very carefully, I shall say this only once (2:280/1017)";
}  // namespace SampleMessage
