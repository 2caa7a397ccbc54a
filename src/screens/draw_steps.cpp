#include "screens/screen_table.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

int MiddleRow() { return (Screen.rows - 1) / 2; }

int RowOf(RowRef row) {
  switch (row.base) {
    case RowBase::Top:
      return row.offset;
    case RowBase::Bottom:
      return Screen.rows + row.offset;
    case RowBase::Middle:
      return MiddleRow() + row.offset;
  }
  return row.offset;
}

namespace {

int AttrOf(const DrawStep& step) {
  if (step.form == ColorForm::FreshPair) SyncPairFromValue(step.slot);
  if (step.form == ColorForm::Value) return DrawnValue(ValueOf(step.slot));
  const ColorPair& pair = PairOf(step.slot);
  return MakeAttr(pair.fg, pair.bg);
}

std::string TextOf(const DrawStep& step, int row) {
  std::string text = step.makeText != nullptr ? step.makeText(row) : std::string(step.text);
  if (step.lastColumn == 0) return text;
  const int width = step.lastColumn - step.column + 1;
  const char fill = static_cast<char>(step.fill);
  return step.align == Align::Left ? PadRight(text, width, fill) : PadLeft(text, width, fill);
}

void DrawText(const DrawStep& step, int attr) {
  for (int row = RowOf(step.first); row <= RowOf(step.last); ++row)
    WriteAt(step.column, row, attr, TextOf(step, row));
}

void DrawFrame(const DrawStep& step, int attr) {
  const int x1 = step.column, y1 = RowOf(step.first), x2 = step.lastColumn, y2 = RowOf(step.last);
  if (step.kind == StepKind::FilledBox)
    FillBox(x1, y1, x2, y2, attr % 16, attr / 16, step.style);
  else
    DrawBox(x1, y1, x2, y2, attr % 16, attr / 16, step.style);
}

}  // namespace

void DrawStepItem(const ScreenTable& screen, const DrawStep& step) {
  switch (step.kind) {
    case StepKind::Text:
      return DrawText(step, AttrOf(step));
    case StepKind::Box:
    case StepKind::FilledBox:
      return DrawFrame(step, AttrOf(step));
    case StepKind::Line: {
      const int attr = AttrOf(step);
      return DrawHorizontalLine(step.column, step.lastColumn, RowOf(step.first), attr % 16,
                                attr / 16, step.style);
    }
    case StepKind::StatusLine:
      return DrawStatusLine();
    case StepKind::FieldStatus:
      return ShowField(screen.fields[static_cast<std::size_t>(Editing.CurrentField - 1)]);
    case StepKind::Call:
      return step.call();
  }
}

void DrawSteps(const ScreenTable& screen) {
  for (const DrawStep& step : screen.steps) DrawStepItem(screen, step);
}

void DrawStepRange(const ScreenTable& screen, StepRange range) {
  for (const DrawStep& step : screen.steps)
    if (step.id >= range.first && step.id <= range.last) DrawStepItem(screen, step);
}
