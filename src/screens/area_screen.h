#pragma once
// The area-selection mock-up's sample list: 46 area rows of 78 characters, one per list row.
// Internal header: only src/screens and its tests include it.
#include <array>
#include <string_view>

inline constexpr int kSampleAreaRows = 46;
inline constexpr int kSampleAreaWidth = 78;

// Text columns: 1 a blank, 2-41 the description, 42 a blank, 43-62 the tag, 63-69 the new
// messages, 70-76 the last message, both right-aligned, 77-78 blanks.
extern const std::array<std::string_view, kSampleAreaRows> SampleAreaTable;
