#include "screens/screen_table.h"
#include "textscreen/console.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

constexpr int kWhite = 15, kBlue = 1;
constexpr int kLabelColumn = 8, kValueColumn = 77, kValueWidth = 3;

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
  MoveCursor(kLabelColumn, row);
  ConsoleWrite(PadRight(field.label, field.width));
  MoveCursor(kValueColumn, row);
  ConsoleWrite(PadLeft(IntToText(DrawnValue(ValueOf(field.slot))), kValueWidth));
}
