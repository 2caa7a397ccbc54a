#include "app/contrast_command.h"

#include <algorithm>
#include <vector>

#include "app/render_command.h"
#include "screens/screen_fields.h"
#include "textscreen/color_vision.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

struct FieldContrast {
  ScreenField field;
  int tenths;
};

std::vector<FieldContrast> FieldsByContrast(ColorView view) {
  std::vector<FieldContrast> rows;
  for (const ScreenField& field : ColorScreenFields())
    rows.push_back({field, AttributeContrastTenths(field.drawnValue, view)});
  std::stable_sort(rows.begin(), rows.end(), [](const FieldContrast& a, const FieldContrast& b) {
    return a.tenths < b.tenths;
  });
  return rows;
}

// Takes the same function that later prints the column, so width and text agree. Without rows the
// width is 0.
template <typename Text>
int WidestOf(const std::vector<FieldContrast>& rows, Text text) {
  std::size_t widest = 0;
  for (const FieldContrast& row : rows) widest = std::max(widest, text(row).size());
  return static_cast<int>(widest);
}

std::string ScreenText(const FieldContrast& row) {
  return std::string(ColorScreenName(row.field.screen));
}
std::string LabelText(const FieldContrast& row) { return std::string(row.field.label); }
std::string KeyText(const FieldContrast& row) { return std::string(InfoOf(row.field.slot).key); }

// A field exactly at the limit is not counted.
int CountBelow(const std::vector<FieldContrast>& rows, int tenths) {
  return static_cast<int>(std::count_if(
      rows.begin(), rows.end(), [tenths](const FieldContrast& r) { return r.tenths < tenths; }));
}

}  // namespace

int ContrastReport(std::string& out, ColorView view) {
  const std::vector<FieldContrast> rows = FieldsByContrast(view);
  const int screenWidth = WidestOf(rows, ScreenText);
  const int labelWidth = WidestOf(rows, LabelText);
  const int keyWidth = WidestOf(rows, KeyText);
  for (const FieldContrast& row : rows)
    out += PadLeft(RatioText(row.tenths), kRatioTextWidth) + "  " +
           PadRight(ScreenText(row), screenWidth) + "  " + PadRight(LabelText(row), labelWidth) +
           "  " + PadRight(KeyText(row), keyWidth) + "  " +
           AttributeColorsText(row.field.drawnValue) + "\n";
  const int belowText = CountBelow(rows, kTextContrastTenths);
  const int belowLarge = CountBelow(rows, kLargeTextContrastTenths);
  out += IntToText(static_cast<long long>(rows.size())) + " fields: " + IntToText(belowText) +
         " below " + RatioText(kTextContrastTenths) + ", " + IntToText(belowLarge) + " below " +
         RatioText(kLargeTextContrastTenths) + "\n";
  return belowLarge > 0 ? kContrastLowStatus : kContrastReadableStatus;
}
