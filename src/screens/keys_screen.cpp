#include <array>

#include "screens/screen_table.h"
#include "screens/screen_tables.h"
#include "screens/screens.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

// Step ids: the title and the blank list, one entry per slot in the file's order, the status line.
enum Step : int {
  Background = 1,
  FirstEntry,
  Status = FirstEntry + kSlotCount,
};

constexpr StepRange EntryOf(Slot slot) {
  const int id = FirstEntry + static_cast<int>(slot);
  return {id, id};
}

void DrawListBackground(const ShownFacts&) {
  WriteAt(1, 1, kSlotBarAttr,
          PadRight(" All 35 colors in the order of the color file", kScreenColumns));
  FillArea(1, 2, kScreenColumns, Screen.rows - 1, kSlotListAttr % 16, kSlotListAttr / 16, ' ');
}

constexpr std::array<DrawStep, kSlotCount + 3> MakeSteps() {
  std::array<DrawStep, kSlotCount + 3> steps{};
  steps[0] = CallStep(Background, DrawListBackground);
  for (int entry = 1; entry <= kSlotCount; ++entry) {
    const auto slot = static_cast<Slot>(entry - 1);
    steps[static_cast<std::size_t>(entry)] = SlotEntryStep(EntryOf(slot).first, entry, slot);
  }
  steps[kSlotCount + 1] = StatusLineStep(Status);
  steps[kSlotCount + 2] = FieldStatusStep(Status);
  return steps;
}

constexpr std::array<DrawStep, kSlotCount + 3> kSteps = MakeSteps();

// Every slot by its key, in the file's order; the paired ones through their pair, as their own
// screens edit them, so that the pair keeps in step. Each is marked as its own screen draws it:
// the frames and the line reach their target as shapes there, not as the sample text here.
// clang-format off
constexpr std::array<ColorField, kSlotCount> kFields{{
    {"color_asbar", 20, color_asbar, false, EntryOf(color_asbar)},
    {"color_asframe", 20, color_asframe, true, EntryOf(color_asframe), {}, Ink::Shapes},
    {"color_astext", 20, color_astext, false, EntryOf(color_astext)},
    {"color_ashigh", 20, color_ashigh, false, EntryOf(color_ashigh)},
    {"color_asspecial", 20, color_asspecial, false, EntryOf(color_asspecial)},
    {"color_asaccent", 20, color_asaccent, false, EntryOf(color_asaccent)},
    {"color_ashighaccent", 20, color_ashighaccent, false, EntryOf(color_ashighaccent)},
    {"color_msgheader", 20, color_msgheader, false, EntryOf(color_msgheader)},
    {"color_msgdate", 20, color_msgdate, false, EntryOf(color_msgdate)},
    {"color_msgattribs", 20, color_msgattribs, false, EntryOf(color_msgattribs)},
    {"color_msglinks", 20, color_msglinks, false, EntryOf(color_msglinks)},
    {"color_msgdata", 20, color_msgdata, false, EntryOf(color_msgdata)},
    {"color_msgline", 20, color_msgline, true, EntryOf(color_msgline), {}, Ink::Shapes},
    {"color_msgquote", 20, color_msgquote, false, EntryOf(color_msgquote)},
    {"color_msgtext", 20, color_msgtext, false, EntryOf(color_msgtext)},
    {"color_msgbar", 20, color_msgbar, false, EntryOf(color_msgbar)},
    {"color_msgbaraccent", 20, color_msgbaraccent, false, EntryOf(color_msgbaraccent)},
    {"color_msgorigin", 20, color_msgorigin, false, EntryOf(color_msgorigin)},
    {"color_msgkludge", 20, color_msgkludge, false, EntryOf(color_msgkludge)},
    {"color_msgspecial", 20, color_msgspecial, false, EntryOf(color_msgspecial)},
    {"color_popframe", 20, color_popframe, true, EntryOf(color_popframe), {}, Ink::Shapes},
    {"color_poptext", 20, color_poptext, true, EntryOf(color_poptext)},
    {"color_poptitle", 20, color_poptitle, false, EntryOf(color_poptitle)},
    {"color_entry", 20, color_entry, false, EntryOf(color_entry)},
    {"color_editcurnormal", 20, color_editcurnormal, false, EntryOf(color_editcurnormal)},
    {"color_editcurquote", 20, color_editcurquote, false, EntryOf(color_editcurquote)},
    {"color_editcurblock", 20, color_editcurblock, false, EntryOf(color_editcurblock)},
    {"color_editblock", 20, color_editblock, false, EntryOf(color_editblock)},
    {"color_edithcr", 20, color_edithcr, false, EntryOf(color_edithcr)},
    {"color_findactive", 20, color_findactive, true, EntryOf(color_findactive), {}, Ink::Shapes},
    {"color_findpassive", 20, color_findpassive, true, EntryOf(color_findpassive), {}, Ink::Shapes},
    {"color_findtext", 20, color_findtext, false, EntryOf(color_findtext)},
    {"color_finddata", 20, color_finddata, false, EntryOf(color_finddata)},
    {"color_findhigh", 20, color_findhigh, false, EntryOf(color_findhigh)},
    {"color_findaccent", 20, color_findaccent, false, EntryOf(color_findaccent)},
}};
// clang-format on

constexpr ScreenTable kKeysScreen{
    .fields = kFields,
    .steps = kSteps,
    .marksCurrentField = true,
};

}  // namespace

const ScreenTable& KeysScreenTable = kKeysScreen;

std::optional<KeyEvent> KeysScreen(ScreenInputs& inputs) {
  return FieldEditLoop(kKeysScreen, inputs);
}
