#include "app/fix_command.h"

#include "screens/screen_fields.h"

void FixScheme(std::string& changes, ColorView view) {
  for (const FieldChange& change : MakeFieldsReadable(view)) {
    const int before = change.field.drawnValue;
    changes += std::string(InfoOf(change.field.slot).key) + ": " + AttributeColorsText(before) +
               " \u2192 " + AttributeColorsText(change.after) + ", " +
               RatioText(AttributeContrastTenths(before, view)) + " \u2192 " +
               RatioText(AttributeContrastTenths(change.after, view)) + "\n";
  }
}
