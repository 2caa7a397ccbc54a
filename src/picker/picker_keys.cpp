#include <algorithm>
#include <array>

#include "picker/entry_text.h"
#include "picker/picker.h"
#include "picker/picker_dialog.h"
#include "textscreen/keys.h"

namespace {

EntryIndex Count(const PickerDialog& d) { return EntryCount(d.list); }
EntryIndex RowStart(const PickerDialog& d, EntryIndex i) {
  return (i - 1) / d.columns * d.columns + 1;
}

void GoToFirst(PickerDialog& d) {
  if (d.first == 1) {
    MoveBar(d, 1);
    return;
  }
  d.first = 1;
  d.current = 1;
  RedrawList(d);
}

void GoToLast(PickerDialog& d) {
  if (d.last == Count(d)) {
    MoveBar(d, Count(d));
    return;
  }
  d.first = LastPageStart(d);
  d.current = Count(d);
  RedrawList(d);
}

// The bar's entry has already moved; the window follows it by one row when it left the page.
void FollowBar(PickerDialog& d, EntryIndex from) {
  const EntryIndex to = d.current;
  if (to > d.last || to < d.first) {
    // One whole row, so that first stays the start of a row: with 5 columns and 10 rows, a step
    // from entry 50 to 51 moves first from 1 to 6.
    d.first += to > d.last ? d.columns : -d.columns;
    RedrawList(d);
    return;
  }
  // MoveBar repaints the entry in current as a normal one before it moves, so the old entry has to
  // be put back first.
  d.current = from;
  MoveBar(d, to);
}

void StepBy(PickerDialog& d, EntryIndex step) {
  const EntryIndex from = d.current;
  d.current += step;
  FollowBar(d, from);
}

void Down(PickerDialog& d) {
  // Moves only if an entry lies straight below: with 5 columns and 12 entries, 7 goes to 12 but 8
  // stays.
  if (d.current + d.columns <= Count(d)) StepBy(d, d.columns);
}
void Up(PickerDialog& d) {
  if (d.current > d.columns) StepBy(d, -d.columns);
}
void Right(PickerDialog& d) {
  if (d.current < Count(d)) StepBy(d, 1);
}
void Left(PickerDialog& d) {
  if (d.current > 1) StepBy(d, -1);
}

void MouseRight(PickerDialog& d) {
  // Stays in the row and on the page, without scrolling; with one column the remainder is 0 for
  // every entry, so nothing moves.
  if (d.current % d.columns != 0 && d.current < d.last) MoveBar(d, d.current + 1);
}
void MouseLeft(PickerDialog& d) {
  if (d.columns > 1 && d.current % d.columns != 1) MoveBar(d, d.current - 1);
}

void Home(PickerDialog& d) {
  // A single column goes to the start of the list; the remainder test could not serve it, as
  // current % 1 is 0 everywhere.
  if (d.columns == 1)
    GoToFirst(d);
  else if (d.current % d.columns != 1)
    MoveBar(d, RowStart(d, d.current));
}

void End(PickerDialog& d) {
  if (d.columns == 1)
    GoToLast(d);
  else if (d.current % d.columns != 0)
    MoveBar(d, std::min(RowStart(d, d.current) + d.columns - 1, d.last));
}

void CtrlHome(PickerDialog& d) {
  if (d.current > 1) GoToFirst(d);
}
void CtrlEnd(PickerDialog& d) {
  if (d.current < Count(d)) GoToLast(d);
}

void PageUp(PickerDialog& d) {
  if (d.current <= 1) return;
  if (d.first > 1) d.first = std::max<EntryIndex>(d.first - PageSize(d), 1);
  d.current = std::max<EntryIndex>(d.current - PageSize(d), 1);
  RedrawList(d);
}

void PageDown(PickerDialog& d) {
  if (d.current >= Count(d)) return;
  const EntryIndex page = PageSize(d);
  if (d.last == Count(d)) {
    MoveBar(d, std::min(d.current + page, Count(d)));
    return;
  }
  d.first += page;
  d.current += page;
  // last still belongs to the old page here. With 10 rows, one column and 25 entries, a window of
  // 11 to 20 gives 20 + 10 > 25, so first becomes 16 instead of 21, and a bar that was on 13 goes
  // to 23.
  if (d.last + page > Count(d)) d.first = LastPageStart(d);
  d.current = std::min(d.current, std::min(d.first + page - 1, Count(d)));
  RedrawList(d);
}

void SwitchLayout(PickerDialog& d) {
  if (!d.settings.pickerToggleAllowed) return;
  SetLayout(d, !d.detailed);
  d.putBackBeneath();
  ComputeGeometry(d);
  d.first = PageHolding(d, d.current);
  DrawDialog(d);
  DrawPathLine(d);
  RedrawList(d);
}

// The entry of the directory named, or 0.
EntryIndex DirectoryEntryNamed(const PickerDialog& d, std::string_view name) {
  for (EntryIndex i = 1; i <= Count(d); ++i)
    if (IsDirectoryEntry(EntryAt(d.list, i)) && EntryAt(d.list, i).fullName == name) return i;
  return 0;
}

// Back through "..", the bar stands on the directory left, on the page that holds it.
void EnterParent(PickerDialog& d) {
  const std::string parent = ParentDirectory(d.dirSpec);
  std::string left = d.dirSpec.substr(parent.size());
  if (!left.empty() && LastSeparator(left) == left.size() - 1) left.pop_back();
  d.dirSpec = parent;
  ReloadList(d);
  const EntryIndex at = DirectoryEntryNamed(d, left);
  if (at == 0) return;
  d.current = at;
  d.first = PageHolding(d, at);
  RedrawList(d);
}

void Choose(PickerDialog& d) {
  const PickEntry& entry = EntryAt(d.list, d.current);
  if (!IsDirectoryEntry(entry)) {
    d.result = d.dirSpec + entry.fullName;
    d.status = PickStatusCode::Chosen;
    d.finished = true;
    return;
  }
  if (entry.fullName == "..") {
    EnterParent(d);
    return;
  }
  // A drive opens at its current directory, as "C:" typed as a name does.
  d.dirSpec = entry.drive != 0 ? SplitSpec(std::string{entry.drive, ':'}, d.dirSpec).dirSpec
                               : ChildDirectory(d.dirSpec, entry.fullName);
  ReloadList(d);
}

void Cancel(PickerDialog& d) {
  if (!d.settings.pickerEscapeAllowed) return;
  d.result.clear();
  d.status = PickStatusCode::Cancelled;
  d.finished = true;
}

struct KeyAction {
  int code;
  void (*act)(PickerDialog&);
};

constexpr std::array<KeyAction, 19> kKeyActions{{
    {CodeOf(Keys::Down), Down},
    {MouseCodes::Down, Down},
    {CodeOf(Keys::Up), Up},
    {MouseCodes::Up, Up},
    {CodeOf(Keys::Right), Right},
    {CodeOf(Keys::Left), Left},
    {MouseCodes::Right, MouseRight},
    {MouseCodes::Left, MouseLeft},
    {CodeOf(Keys::Home), Home},
    {CodeOf(Keys::End), End},
    {CodeOf(Keys::CtrlHome), CtrlHome},
    {CodeOf(Keys::CtrlEnd), CtrlEnd},
    {CodeOf(Keys::PgUp), PageUp},
    {CodeOf(Keys::PgDn), PageDown},
    {CodeOf(Keys::Space), SwitchLayout},
    {CodeOf(Keys::Enter), Choose},
    {MouseCodes::LeftButton, Choose},
    {CodeOf(Keys::Esc), Cancel},
    {MouseCodes::RightButton, Cancel},
}};

// After any action: a list left empty by a change of directory ends the dialog.
void EndWhenEmpty(PickerDialog& d) {
  // A choice or a cancel already made keeps its status.
  if (!d.finished && d.list.entries.empty()) {
    d.result.clear();
    d.status = PickStatusCode::NoEntries;
    d.finished = true;
  }
}

void PointAt(PickerDialog& d, EntryIndex i) {
  if (i != 0 && i != d.current) MoveBar(d, i);
}

void Press(PickerDialog& d, const MouseEvent& event) {
  const EntryIndex under = EntryAtCell(d, event.column, event.row);
  switch (event.button) {
    case MouseButton::Left:
      if (under == 0) return;
      // Choose acts on current, so the bar goes to the pressed entry first.
      PointAt(d, under);
      Choose(d);
      return;
    case MouseButton::Right:
      Cancel(d);
      return;
    case MouseButton::WheelDown:
      Right(d);
      return;
    case MouseButton::WheelUp:
      Left(d);
      return;
    case MouseButton::Middle:
    case MouseButton::None:
      return;
  }
}

}  // namespace

void HandlePickerKey(PickerDialog& d, int code) {
  for (const KeyAction& action : kKeyActions)
    if (action.code == code) {
      action.act(d);
      break;
    }
  EndWhenEmpty(d);
}

void HandlePickerMouse(PickerDialog& d, const MouseEvent& event) {
  if (event.kind == MouseKind::Motion) PointAt(d, EntryAtCell(d, event.column, event.row));
  if (event.kind == MouseKind::Press) Press(d, event);
  EndWhenEmpty(d);
}

void HandlePickerInput(PickerDialog& d, const InputEvent& input) {
  if (input.fromMouse)
    HandlePickerMouse(d, input.mouse);
  else
    HandlePickerKey(d, input.code);
}
