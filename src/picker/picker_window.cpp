#include <algorithm>

#include "picker/entry_text.h"
#include "picker/picker.h"
#include "picker/picker_dialog.h"
#include "terminal/key_input.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

constexpr int kDetailedWidth = 54;
constexpr int kColumnWidth = 14;
constexpr int kMaxNameColumns = (kScreenColumns - 1) / kColumnWidth;  // 5: the box fits
constexpr int kDefaultTop = 5;
constexpr int kDefaultRows = 40;
constexpr int kMaxListRows = 48;
constexpr int kBlink = 128;
constexpr std::string_view kProgressText = "Reading files";

int BoxLeft(const PickerSettings& settings, int width) {
  const int setting = settings.pickerLeft;
  // width is the distance between the two side edges, so left + width must not pass the last
  // column. A position too far right is pulled back to the last one that fits; 0 or one off the
  // screen centres the box.
  if (setting >= 1 && setting <= kScreenColumns - width) return setting;
  if (setting > kScreenColumns - width && setting <= kScreenColumns) return kScreenColumns - width;
  return (kScreenColumns - width) / 2;
}

int ListRows(const PickerSettings& settings) {
  const int setting =
      settings.pickerRowsAt != nullptr ? settings.pickerRowsAt(Screen.rows) : settings.pickerRows;
  const int rows = setting >= 1 && setting <= kMaxListRows ? setting : kDefaultRows;
  return std::min(rows, Screen.rows - 2);  // a taller list would push the box off the top
}

int BoxTop(const PickerSettings& settings) {
  const int setting = settings.pickerTop;
  return setting >= 1 && setting <= Screen.rows - 2 ? setting + 1 : kDefaultTop;
}

int NormalAttr(const PickerColorSet& c, const PickEntry& entry) {
  return MakeAttr(IsDirectoryEntry(entry) ? c.directoryForeground : c.fileForeground,
                  c.listBackground);
}

void DrawEntry(PickerDialog& d, EntryIndex i, bool bar) {
  const EntryIndex offset = i - d.first;
  const auto row = static_cast<int>(d.top + 1 + offset / d.columns);
  const auto column = static_cast<int>(d.left + 1 + kColumnWidth * (offset % d.columns));
  PickEntry& entry = EntryAt(d.list, i);
  SettleWriteAccess(d.dirSpec, entry);
  const PickerColorSet& c = d.settings.pickerColors;
  const int attr = bar ? MakeAttr(c.barForeground, c.barBackground) : NormalAttr(c, entry);
  WriteAt(column, row, attr, " " + EntryText(entry, d.detailed) + " ");
}

}  // namespace

void SetLayout(PickerDialog& d, bool detailed) {
  d.detailed = detailed;
  // At least 1, since entry numbers are divided by columns.
  d.columns = detailed ? 1 : std::clamp(d.settings.pickerColumns, 1, kMaxNameColumns);
}

void ComputeGeometry(PickerDialog& d) {
  const auto width = static_cast<int>(d.detailed ? kDetailedWidth : kColumnWidth * d.columns + 1);
  d.left = BoxLeft(d.settings, width);
  d.right = d.left + width;
  d.rows = ListRows(d.settings);
  d.top = BoxTop(d.settings);
  d.bottom = d.top + static_cast<int>(d.rows) + 1;
  // On 25 screen rows the default list is cut to 23, so a top of 5 gives bottom 29; the box then
  // slides up to rows 1 to 25.
  if (d.bottom > Screen.rows) {
    d.bottom = Screen.rows;
    d.top = d.bottom - static_cast<int>(d.rows) - 1;
  }
}

EntryIndex PageSize(const PickerDialog& d) { return d.rows * d.columns; }

EntryIndex LastPageStart(const PickerDialog& d) {
  // With 5 columns, 10 rows and 52 entries the last row is number 10, counted from 0, so the page
  // starts at row 1, which is entry 6. A list shorter than a page gives entry 1.
  const EntryIndex lastRow = (EntryCount(d.list) - 1) / d.columns;
  return std::max<EntryIndex>(lastRow - (d.rows - 1), 0) * d.columns + 1;
}

EntryIndex EntryAtCell(const PickerDialog& d, int column, int row) {
  const int cellWidth = d.detailed ? kDetailedWidth - 1 : kColumnWidth;
  const int listRow = row - (d.top + 1);
  const int listColumn = column - (d.left + 1);
  // The negative test comes before the division, as -1 / 14 is 0 and would count the left frame as
  // the first column.
  if (listRow < 0 || listRow >= d.rows || listColumn < 0 || listColumn / cellWidth >= d.columns)
    return 0;
  const EntryIndex i = d.first + listRow * d.columns + listColumn / cellWidth;
  return i <= d.last ? i : 0;
}

EntryIndex PageHolding(const PickerDialog& d, EntryIndex k) {
  const EntryIndex page = PageSize(d);
  const EntryIndex first = (k - 1) / page * page + 1;
  return first + page - 1 > EntryCount(d.list) ? LastPageStart(d) : first;
}

void DrawDialog(const PickerDialog& d) {
  const PickerColorSet& c = d.settings.pickerColors;
  ClearArea(d.left, d.top, d.right, d.bottom, c.fileForeground, c.listBackground);
  DrawBox(d.left, d.top, d.right, d.bottom, c.frameForeground, c.frameBackground,
          d.settings.pickerFrameStyle);
}

void DrawPathLine(const PickerDialog& d) {
  const PickerColorSet& c = d.settings.pickerColors;
  WriteColors(d.left + 2, d.top, c.frameForeground, c.frameBackground,
              PathLineText(d.dirSpec, d.fileMask, d.right - d.left - 2));
}

void RedrawList(PickerDialog& d) {
  const PickerColorSet& c = d.settings.pickerColors;
  d.last = std::min(d.first + PageSize(d) - 1, EntryCount(d.list));
  // A last row with fewer entries than columns leaves cells that no entry paints over, where the
  // page shown before would remain.
  if (d.columns > 1 && d.last == EntryCount(d.list))
    ClearArea(d.left + 1, d.bottom - 1, d.right - 1, d.bottom - 1, c.fileForeground,
              c.listBackground);
  for (EntryIndex i = d.first; i <= d.last; ++i)
    if (i != d.current) DrawEntry(d, i, false);
  DrawEntry(d, d.current, true);
}

void MoveBar(PickerDialog& d, EntryIndex to) {
  // Both entries must lie on the page, because DrawEntry derives the cell from first without a
  // check.
  DrawEntry(d, d.current, false);
  d.current = to;
  DrawEntry(d, d.current, true);
}

namespace {

void DrawNoFiles(const PickerDialog& d) {
  const PickerColorSet& c = d.settings.pickerColors;
  WriteColors(d.left + 2, d.top + 1, c.fileForeground, c.listBackground, "No files ... ");
}

}  // namespace

void ReloadList(PickerDialog& d) {
  const PickerColorSet& c = d.settings.pickerColors;
  DrawDialog(d);
  const auto showProgress = [&d, &c] {
    WriteAt(d.left + 2, d.top + 1, MakeAttr(c.fileForeground + kBlink, c.listBackground),
            kProgressText);
    PresentScreen();
  };
  ScanDirectory(d.dirSpec, d.fileMask, d.settings.pickerAttributes, showProgress, d.list);
  DrawPathLine(d);
  if (d.list.entries.empty()) {
    DrawNoFiles(d);
    return;
  }
  d.first = 1;
  d.current = 1;
  RedrawList(d);
}

void DrawNothingFound(const PickerDialog& d) {
  const PickerColorSet& c = d.settings.pickerColors;
  WriteColors(d.left + 1, d.top + 1, c.directoryForeground, c.frameBackground,
              "No files found.... press any key");
}

void RedrawDialog(PickerDialog& d) {
  ComputeGeometry(d);
  DrawDialog(d);
  DrawPathLine(d);
  if (d.list.entries.empty()) {
    DrawNoFiles(d);
    DrawNothingFound(d);
    return;
  }
  d.first = std::min(d.first, LastPageStart(d));
  if (d.current < d.first || d.current >= d.first + PageSize(d))
    d.first = PageHolding(d, d.current);
  RedrawList(d);
}
