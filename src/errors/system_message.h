#pragma once
// Internal header: a system's own error number in words, each system's own
// (system_message_posix.cpp: strerror; system_message_windows.cpp: FormatMessageW, in English).
#include <string>

std::string SystemMessage(int code);
