#include "screens/cell_slots.h"
#include "screens/screen_table.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

// With 25 rows this is 12, and with 50 it is 24.
int MiddleRow() { return (Screen.rows - 1) / 2; }

int RowOf(RowRef row) {
  switch (row.base) {
    case RowBase::Top:
      return row.offset;
    case RowBase::Bottom:
      // Offset 0 is the last row, so offsets from the bottom are zero or negative: -1 on 25 rows
      // gives row 24.
      return Screen.rows + row.offset;
    case RowBase::Middle:
      return MiddleRow() + row.offset;
  }
  return row.offset;
}

ListPlace SlotEntryPlace(int entry) {
  const int columns = Screen.rows - kSlotListTop >= kSlotCount ? 1 : 2;
  const int perColumn = (kSlotCount + columns - 1) / columns;
  const int width = kScreenColumns / columns;
  return {1 + (entry - 1) / perColumn * width, kSlotListTop + (entry - 1) % perColumn, width};
}

namespace {

int AttrOf(const DrawStep& step) {
  // The pair must be refreshed before it is read below, or the step would draw the colours from
  // before the value changed.
  if (step.form == ColorForm::FreshPair) SyncPairFromValue(step.slot);
  if (step.form == ColorForm::Value) return DrawnValue(ValueOf(step.slot));
  const ColorPair& pair = PairOf(step.slot);
  return MakeAttr(pair.fg, pair.bg);
}

std::string TextOf(const DrawStep& step, int row, const ShownFacts& shown) {
  std::string text = step.makeText != nullptr ? step.makeText(shown, row) : std::string(step.text);
  // Without a last column the text keeps its own length and covers only its own cells.
  if (step.lastColumn == 0) return text;
  // Both end columns count: 29 to 53 is 25 cells.
  const int width = step.lastColumn - step.column + 1;
  const char fill = static_cast<char>(step.fill);
  return step.align == Align::Left ? PadRight(text, width, fill) : PadLeft(text, width, fill);
}

// Steps of the open screen note their slot in the cells they write; the help box and the
// palette, drawn over it, leave the notes alone.
bool Noting(const ScreenTable& screen) { return IsOpenScreen(screen); }

void DrawText(const ScreenTable& screen, const DrawStep& step, int attr, const ShownFacts& shown) {
  // When the first row resolves below the last, as a fill between top and bottom can on a low
  // screen, nothing is drawn.
  for (int row = RowOf(step.first); row <= RowOf(step.last); ++row) {
    const std::string text = TextOf(step, row, shown);
    WriteAt(step.column, row, attr, text);
    // The padding counts as part of the text, so a blank fill is noted too. An empty text would
    // give a rectangle that ends left of its start.
    if (Noting(screen) && !text.empty())
      MarkCellSlots(step.column, row, step.column + static_cast<int>(text.size()) - 1, row,
                    step.slot);
  }
}

// Notes only the four edges, so cells inside an unfilled box keep the slot that drew them.
void NoteFrame(int x1, int y1, int x2, int y2, Slot slot) {
  MarkCellSlots(x1, y1, x2, y1, slot);
  MarkCellSlots(x1, y2, x2, y2, slot);
  MarkCellSlots(x1, y1, x1, y2, slot);
  MarkCellSlots(x2, y1, x2, y2, slot);
}

void DrawFrame(const ScreenTable& screen, const DrawStep& step, int attr) {
  const int x1 = step.column, y1 = RowOf(step.first), x2 = step.lastColumn, y2 = RowOf(step.last);
  const bool filled = step.kind == StepKind::FilledBox;
  // The box calls take the colours apart: attribute 31 is foreground 15 on background 1.
  if (filled)
    FillBox(x1, y1, x2, y2, attr % 16, attr / 16, step.style);
  else
    DrawBox(x1, y1, x2, y2, attr % 16, attr / 16, step.style);
  if (!Noting(screen)) return;
  if (filled)
    MarkCellSlots(x1, y1, x2, y2, step.slot);
  else
    NoteFrame(x1, y1, x2, y2, step.slot);
}

void DrawLine(const ScreenTable& screen, const DrawStep& step, int attr) {
  const int row = RowOf(step.first);
  DrawHorizontalLine(step.column, step.lastColumn, row, attr % 16, attr / 16, step.style);
  if (Noting(screen)) MarkCellSlots(step.column, row, step.lastColumn, row, step.slot);
}

constexpr int kKeyWidth = 19, kValueWidth = 3;
constexpr int kSampleColumn = 26;  // within the entry, after the key and the value
constexpr std::string_view kSampleText = " Sample text";

// " key value " in the list's colours, the current field's in those of a bar; the sample up to the
// entry's last column but one, which stays blank as the gap between columns.
void DrawSlotEntry(const ScreenTable& screen, const DrawStep& step) {
  const ListPlace place = SlotEntryPlace(step.entry);
  const bool current = IsOpenScreen(screen) && CurrentField().slot == step.slot;
  WriteAt(place.left, place.row, current ? kSlotBarAttr : kSlotListAttr,
          " " + PadRight(InfoOf(step.slot).key, kKeyWidth) + " " +
              PadLeft(IntToText(DrawnValue(ValueOf(step.slot))), kValueWidth) + " ");
  const int sampleLeft = place.left + kSampleColumn - 1;
  const int right = place.left + place.width - 1;
  WriteAt(sampleLeft, place.row, AttrOf(step), PadRight(kSampleText, right - sampleLeft));
  WriteAt(right, place.row, kSlotListAttr, " ");
  if (Noting(screen)) MarkCellSlots(place.left, place.row, right, place.row, step.slot);
}

void DrawStatusRow(const ScreenTable& screen) {
  DrawStatusLine();
  // Clears the row's notes, so a click on the status line selects no field.
  if (Noting(screen)) MarkCellSlots(1, Screen.rows, kScreenColumns, Screen.rows, std::nullopt);
}

}  // namespace

void DrawStepItem(const ScreenTable& screen, const DrawStep& step, const ShownFacts& shown) {
  switch (step.kind) {
    case StepKind::Text:
      return DrawText(screen, step, AttrOf(step), shown);
    case StepKind::Box:
    case StepKind::FilledBox:
      return DrawFrame(screen, step, AttrOf(step));
    case StepKind::Line:
      return DrawLine(screen, step, AttrOf(step));
    case StepKind::StatusLine:
      return DrawStatusRow(screen);
    case StepKind::FieldStatus:
      return ShowField(screen.fields[static_cast<std::size_t>(Editing.currentField - 1)]);
    case StepKind::Call:
      return step.call(shown);
    case StepKind::SlotEntry:
      return DrawSlotEntry(screen, step);
  }
}

void DrawSteps(const ScreenTable& screen, const ShownFacts& shown) {
  for (const DrawStep& step : screen.steps) DrawStepItem(screen, step, shown);
}

void DrawStepRange(const ScreenTable& screen, StepRange range, const ShownFacts& shown) {
  // Both ends are included, and steps that share an id are drawn together.
  for (const DrawStep& step : screen.steps)
    if (step.id >= range.first && step.id <= range.last) DrawStepItem(screen, step, shown);
}
