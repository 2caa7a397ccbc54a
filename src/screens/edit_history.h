#pragma once
// The undo history of one visit to a colour screen: every key that changes a field's colour is
// one step, which U takes back and R does again.
// Internal header: only src/screens and its tests include it.
#include <cstddef>
#include <vector>

#include "config/color_table.h"

// A slot's value and its pair, as one step changes them together.
struct SlotColors {
  ColorValue value = 0;
  ColorPair pair{};
  bool operator==(const SlotColors&) const = default;
};

SlotColors ColorsOf(Slot slot);
void SetColors(Slot slot, SlotColors colors);

struct EditStep {
  int field = 1;  // the field the change was made in, current again when it is taken back
  Slot slot = color_msgtext;
  SlotColors before{};
  SlotColors after{};
};

struct EditHistory {
  std::vector<EditStep> steps;
  std::size_t done = 0;  // the first `done` steps are in effect; the rest can be redone
};

// Records a change; the steps that could have been redone are dropped.
void RecordStep(EditHistory& history, const EditStep& step);
// Puts the slot of the last step in effect back as it was before, or redoes the first step
// taken back; the step acted on, or nullptr when there is none.
const EditStep* UndoStep(EditHistory& history);
const EditStep* RedoStep(EditHistory& history);
