#include "config/run_state.h"
#include "screens/screen_table.h"
#include "textscreen/console.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

constexpr int kWhite = 15, kBlue = 1;
constexpr int kLabelColumn = 8, kValueColumn = 77, kValueWidth = 3;

}  // namespace

void DrawStatusLine() {
  const int row = Run.ScreenRows;
  WriteColors(1, row, kWhite, kBlue, "Change" + std::string(58, ' ') + "color-code: ");
  WriteColors(kScreenColumns, row, kWhite, kBlue, " ");
}

void ShowField(const ColorField& field) {
  const int row = Run.ScreenRows;
  SetTextColor(kWhite);
  SetTextBackground(kBlue);
  PlaceCursor(kLabelColumn, row);
  ConsoleWrite(PadRight(field.label, field.width));
  PlaceCursor(kValueColumn, row);
  ConsoleWrite(PadLeft(IntToText(DrawnValue(ValueOf(field.slot))), kValueWidth));
}
