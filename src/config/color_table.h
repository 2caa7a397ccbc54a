#pragma once
// The colour table: the 35 colours of a Pavix scheme, one slot per configuration key. The slot
// table below is the one place that says what a slot is; the reader, the writer and the screens
// all work from it.
#include <array>
#include <cstdint>
#include <string_view>

using ColorValue = std::int16_t;

// In the order of the colour file.
enum Slot : std::uint8_t {
  color_asbar,
  color_asframe,
  color_astext,
  color_ashigh,
  color_asspecial,
  color_asaccent,
  color_ashighaccent,
  color_msgheader,
  color_msgdate,
  color_msgattribs,
  color_msglinks,
  color_msgdata,
  color_msgline,
  color_msgquote,
  color_msgtext,
  color_msgbar,
  color_msgbaraccent,
  color_msgorigin,
  color_msgkludge,
  color_msgspecial,
  color_popframe,
  color_poptext,
  color_poptitle,
  color_entry,
  color_editcurnormal,
  color_editcurquote,
  color_editcurblock,
  color_editblock,
  color_edithcr,
  color_findactive,
  color_findpassive,
  color_findtext,
  color_finddata,
  color_findhigh,
  color_findaccent,
};
inline constexpr int kSlotCount = 35;

struct SlotInfo {
  std::string_view key;
  ColorValue defaultValue;
  ColorValue fallback;   // what a file line with the key but no usable value gives
  bool paired;           // keeps a ColorPair beside its value
  bool keepsOnDefaults;  // left alone when the defaults are applied for a missing file
  bool searchWithBlank;  // found as "key " so that a longer key does not match it
};

extern const std::array<SlotInfo, kSlotCount> SlotTable;  // indexed by Slot
// The order in which the reader tests the keys of a line.
extern const std::array<Slot, kSlotCount> ReadOrder;

// Foreground 0-15 and background 0-15; a background of 8-15 is background 0-7 blinking.
struct ColorPair {
  int fg = 0;
  int bg = 0;
  bool operator==(const ColorPair&) const = default;
};

struct ColorTable {
  std::array<ColorValue, kSlotCount> value{};
  std::array<ColorPair, kSlotCount> pair{};
};

extern ColorTable ColorConfig;

void ResetColorConfig();  // every slot 0, as before the first read
const SlotInfo& InfoOf(Slot slot);
ColorValue& ValueOf(Slot slot);
ColorPair& PairOf(Slot slot);
ColorPair PairFromValue(ColorValue value);
ColorValue ValueFromPair(ColorPair pair);
void SyncPairFromValue(Slot slot);  // pair = (value mod 16, value div 16)
void SyncValueFromPair(Slot slot);  // value = 16 * bg + fg
// Sets a slot's value, and a paired slot's pair in step with it.
void SetSlotValue(Slot slot, ColorValue value);
// Gives a slot its default, and a paired slot the default's pair too.
void ApplyDefault(Slot slot);
