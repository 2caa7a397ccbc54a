#include "screens/screen_table.h"
#include "textscreen/console.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

constexpr int kWhite = 15, kBlue = 1;
constexpr int kYellow = 14;
constexpr int kLabelColumn = 8, kValueColumn = 77, kValueWidth = 3;
constexpr int kVisibilityColumn = 50;
constexpr std::string_view kInvisible = "invisible";

}  // namespace

void DrawStatusLine() {
  const int row = Screen.rows;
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

void ShowVisibility(const ColorField& field) {
  const int drawn = DrawnValue(ValueOf(field.slot));
  const bool invisible = drawn % 16 == drawn / 16 % 8;
  if (invisible)
    WriteColors(kVisibilityColumn, Screen.rows, kYellow, kBlue, kInvisible);
  else
    WriteColors(kVisibilityColumn, Screen.rows, kWhite, kBlue, std::string(kInvisible.size(), ' '));
}
