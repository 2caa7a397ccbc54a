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

// The mark a slot has where a mock-up edits it: the frames and the line reach their target as
// shapes there, not as the sample text here.
Ink InkOnItsMockUp(Slot slot) {
  for (const ScreenTable* table : {&MessageScreenTable, &EditorScreenTable, &AreaScreenTable,
                                   &FindScreenTable, &BoxesScreenTable})
    for (const ColorField& field : table->fields)
      if (field.slot == slot) return field.ink;
  return Ink::Text;
}

// Every slot by its key, in the file's order; the paired ones through their pair, as their own
// screens edit them, so that the pair keeps in step.
std::array<ColorField, kSlotCount> MakeFields() {
  std::array<ColorField, kSlotCount> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto slot = static_cast<Slot>(i);
    fields[i] = {SlotTable[i].key,    20, slot, SlotTable[i].paired, EntryOf(slot), {},
                 InkOnItsMockUp(slot)};
  }
  return fields;
}

// Made from the slot table and the mock-ups' tables, which are constants: they are in place
// before this is made.
const std::array<ColorField, kSlotCount> kFields = MakeFields();

const ScreenTable kKeysScreen{
    .fields = kFields,
    .steps = kSteps,
    .marksCurrentField = true,
};

}  // namespace

const ScreenTable& KeysScreenTable = kKeysScreen;

std::optional<KeyEvent> KeysScreen(ScreenInputs& inputs) {
  return FieldEditLoop(kKeysScreen, inputs);
}
