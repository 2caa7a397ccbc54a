#pragma once
// The report's message table: run-time and DOS error numbers to their texts.
// Internal header: only src/errors and its tests include it.
#include <cstdint>

inline constexpr int kMessageEntries = 112;

// The text for an error number; "Unknown Error" for a number the table does not cover. Never
// null, and safe to call from a signal handler.
const char* ErrorMessageText(std::uint16_t number);
