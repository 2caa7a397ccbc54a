#include "config/color_table.h"

// Starts with every value and pair at 0, which the reader treats as not set.
ColorTable ColorConfig;

// clang-format off
const std::array<SlotInfo, kSlotCount> SlotTable{{
    // key                    default fallback paired keeps  blank
    {"color_asbar",           112,    112,     false, false, false},
    {"color_asframe",         4,      4,       true,  false, false},
    {"color_astext",          7,      7,       false, false, false},
    {"color_ashigh",          31,     31,      false, false, true },
    {"color_asspecial",       12,     14,      false, false, false},
    {"color_asaccent",        14,     14,      false, true,  false},
    {"color_ashighaccent",    126,    126,     false, true,  false},
    {"color_msgheader",       7,      7,       false, false, false},
    {"color_msgdate",         14,     14,      false, false, false},
    {"color_msgattribs",      3,      3,       false, false, false},
    {"color_msglinks",        3,      3,       false, false, false},
    {"color_msgdata",         15,     15,      false, false, false},
    {"color_msgline",         9,      9,       true,  false, false},
    {"color_msgquote",        14,     14,      false, false, false},
    {"color_msgtext",         7,      7,       false, false, false},
    {"color_msgbar",          31,     30,      false, false, true },
    {"color_msgbaraccent",    30,     30,      false, true,  false},
    {"color_msgorigin",       15,     15,      false, false, false},
    {"color_msgkludge",       3,      3,       false, false, false},
    {"color_msgspecial",      12,     12,      false, false, false},
    {"color_popframe",        121,    112,     true,  false, false},
    {"color_poptext",         112,    121,     true,  false, false},
    {"color_poptitle",        30,     30,      false, false, false},
    {"color_entry",           30,     30,      false, false, false},
    {"color_editcurnormal",   31,     31,      false, false, false},
    {"color_editcurquote",    6,      6,       false, false, false},
    {"color_editcurblock",    113,    113,     false, false, false},
    {"color_editblock",       112,    112,     false, false, false},
    {"color_edithcr",         8,      8,       false, false, false},
    {"color_findactive",      11,     11,      true,  false, false},
    {"color_findpassive",     1,      1,       true,  false, false},
    {"color_findtext",        7,      7,       false, false, false},
    {"color_finddata",        3,      3,       false, false, false},
    {"color_findhigh",        113,    113,     false, false, false},
    {"color_findaccent",      14,     14,      false, true,  false},
}};

// Order counts here: a key that matches strips the line of its blanks and of as many characters as
// the key has, and the later tests see only what is left. A slot left out of this list would not
// be read from a file.
const std::array<Slot, kSlotCount> ReadOrder{{
    color_msgquote, color_msgtext, color_msgkludge, color_msgorigin, color_msgheader,
    color_msglinks, color_msgdate, color_msgdata, color_msgattribs, color_msgbar,
    color_msgspecial, color_msgline, color_popframe, color_poptext, color_poptitle,
    color_asframe, color_astext, color_ashighaccent, color_ashigh, color_asspecial,
    color_asaccent, color_asbar, color_entry, color_editcurnormal, color_editcurquote,
    color_editcurblock, color_editblock, color_edithcr, color_findactive, color_findpassive,
    color_findtext, color_finddata, color_findhigh, color_msgbaraccent, color_findaccent,
}};
// clang-format on

void ResetColorConfig() { ColorConfig = ColorTable{}; }

const SlotInfo& InfoOf(Slot slot) { return SlotTable[slot]; }
// The reference leads into the table itself, so assigning through it leaves a paired slot's pair
// stale until SyncPairFromValue runs.
ColorValue& ValueOf(Slot slot) { return ColorConfig.value[slot]; }
ColorPair& PairOf(Slot slot) { return ColorConfig.pair[slot]; }

// Both truncate, as the colour file's own arithmetic does, so that 16 * bg + fg gives back every
// value: one beyond a byte from a file survives a visit to its pair field. Drawn, the pair
// shows the value's low byte, like the value itself.
ColorPair PairFromValue(ColorValue value) { return ColorPair{value % 16, value / 16}; }

// 300 has the pair fg 12, bg 18, and 16 * 18 + 12 is 300 again; -20 goes through fg -4, bg -1.
ColorValue ValueFromPair(ColorPair pair) { return static_cast<ColorValue>(16 * pair.bg + pair.fg); }

void SyncPairFromValue(Slot slot) { PairOf(slot) = PairFromValue(ValueOf(slot)); }

// A pair of 0 on 0 gives the value 0, which ApplyZeroFixUps replaces with the slot's default.
void SyncValueFromPair(Slot slot) { ValueOf(slot) = ValueFromPair(PairOf(slot)); }

void SetSlotValue(Slot slot, ColorValue value) {
  ValueOf(slot) = value;
  if (InfoOf(slot).paired) SyncPairFromValue(slot);
}

void ApplyDefault(Slot slot) { SetSlotValue(slot, InfoOf(slot).defaultValue); }
