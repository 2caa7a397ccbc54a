#include "screens/screen_table.h"
#include "terminal/console.h"
#include "terminal/terminal_output.h"
#include "textscreen/color_vision.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

constexpr int kWhite = 15, kBlue = 1;
constexpr int kYellow = 14;
constexpr int kLabelColumn = 8, kValueColumn = 77, kValueWidth = 3;
constexpr int kNoteColumn = 48, kNoteWidth = 15;
constexpr int kVisibilityColumn = 50;
constexpr std::string_view kInvisible = "invisible";
// Pavix, like the reader here, takes a 0 in the file for a colour not set: said before it is saved.
constexpr std::string_view kZeroUnset = "0 read as unset";
constexpr std::string_view kAlreadyReadable = "readable as is";

// "~": the terminal shows each colour of the view as the nearest of its sixteen.
std::string ViewNote(ColorView view) {
  std::string note = "view: " + std::string(ColorViewName(view));
  if (ColorPalette() != Palette::Vga) note += " ~";
  return note;
}

void ShowContrast(int drawn) {
  const int tenths = AttributeContrastTenths(drawn);
  const int color = tenths < kTextContrastTenths ? kYellow : kWhite;
  WriteColors(kNoteColumn, Screen.rows, color, kBlue,
              "contrast " + PadLeft(RatioText(tenths), kRatioTextWidth));
}

}  // namespace

void DrawStatusLine() {
  const int row = Screen.rows;
  // 6 + 58 + 12 characters end at column 76, right before the value at kValueColumn.
  WriteColors(1, row, kWhite, kBlue, "Change" + std::string(58, ' ') + "color-code: ");
  WriteColors(kScreenColumns, row, kWhite, kBlue, " ");
}

void ShowField(const ColorField& field) {
  const int row = Screen.rows;
  SetTextColor(kWhite);
  SetTextBackground(kBlue);
  PlaceCursor(kLabelColumn, row);
  ConsoleWrite(PadRight(field.label, field.width));
  ShowValue(DrawnValue(ValueOf(field.slot)));
}

void ShowValue(int value) {
  SetTextColor(kWhite);
  SetTextBackground(kBlue);
  PlaceCursor(kValueColumn, Screen.rows);
  ConsoleWrite(PadLeft(IntToText(value), kValueWidth));
}

void ShowReadability(const ColorField& field) {
  const int row = Screen.rows;
  if (ValueOf(field.slot) == 0) {
    WriteColors(kNoteColumn, row, kYellow, kBlue, PadRight(kZeroUnset, kNoteWidth));
    return;
  }
  const ColorView view = ShownColorView();
  WriteColors(kNoteColumn, row, kWhite, kBlue,
              PadRight(view == ColorView::Normal ? "" : ViewNote(view), kNoteWidth));
  if (view != ColorView::Normal) return;
  const int drawn = DrawnValue(ValueOf(field.slot));
  if (drawn % 16 == drawn / 16 % 8)
    WriteColors(kVisibilityColumn, row, kYellow, kBlue, kInvisible);
  else
    ShowContrast(drawn);
}

void ShowAlreadyReadable() {
  WriteColors(kNoteColumn, Screen.rows, kWhite, kBlue, PadRight(kAlreadyReadable, kNoteWidth));
}
