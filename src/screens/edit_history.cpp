/*
 * Keeps undo and redo in one list split at `done`: recording cuts the list there and appends,
 * while undo and redo move the split by one step and write that step's colours to its slot.
 */
#include "screens/edit_history.h"

SlotColors ColorsOf(Slot slot) { return {ValueOf(slot), PairOf(slot)}; }

void SetColors(Slot slot, SlotColors colors) {
  ValueOf(slot) = colors.value;
  PairOf(slot) = colors.pair;
}

void RecordStep(EditHistory& history, const EditStep& step) {
  history.steps.resize(history.done);
  history.steps.push_back(step);
  history.done = history.steps.size();
}

// The pointer leads into the list and holds only until the next RecordStep.
const EditStep* UndoStep(EditHistory& history) {
  if (history.done == 0) return nullptr;
  const EditStep& step = history.steps[--history.done];
  SetColors(step.slot, step.before);
  return &step;
}

const EditStep* RedoStep(EditHistory& history) {
  if (history.done == history.steps.size()) return nullptr;
  const EditStep& step = history.steps[history.done++];
  SetColors(step.slot, step.after);
  return &step;
}
