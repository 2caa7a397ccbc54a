#pragma once
// The colour file's name when nothing names another: read at start, offered when saving.
#include <string_view>

inline constexpr std::string_view kDefaultConfigFileName = "PAVIX.COL";
