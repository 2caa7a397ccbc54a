#pragma once
// UTF-8, the program's text, to and from UTF-16, the text of the Windows calls. Bytes that are
// not UTF-8 each become the replacement character; so do unpaired surrogates going back.
#include <string>
#include <string_view>

std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);
// The same in the wide strings of the Windows calls, whose wchar_t is a UTF-16 unit.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
