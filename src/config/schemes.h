#pragma once
// The schemes built into the program, to start from: each of our own design, every field
// reaching the contrast its content needs.
#include <span>
#include <string_view>

#include "config/color_table.h"

struct Scheme {
  std::string_view name;                      // as the command line and the list take it: "amber"
  std::string_view about;                     // a few words for the list
  std::array<ColorValue, kSlotCount> values;  // indexed by Slot
};

// In the order they are listed, the built-in colours first.
std::span<const Scheme> BuiltInSchemes();
const Scheme* SchemeNamed(std::string_view name);
// The scheme's colours over the whole table, each paired slot's pair in step.
void ApplyScheme(const Scheme& scheme);
