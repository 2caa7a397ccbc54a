// The fields of the five colour screens as reports on a scheme see them: what each one's
// colours draw, text or only shapes, as the screens show it.
#include "screens/screen_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen_fixture.h"
#include "screens/cell_slots.h"
#include "screens/screen_picture.h"
#include "screens/screen_tables.h"
#include "textscreen/color_vision.h"

namespace {

// A character of the font rather than a frame piece, a block, a shade or a blank.
bool IsCharacter(std::uint8_t ch) { return ch != ' ' && ch != 0 && (ch < 0xB0 || ch > 0xDF); }

// Whether any cell the screen drew in the slot shows a character.
bool DrawsText(PictureScreen screen, Slot slot) {
  ResetScreenRun(25);
  DrawScreenPicture(screen, Inputs);
  for (int row = 1; row <= Screen.rows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      if (SlotAtCell(column, row) == slot && IsCharacter(CellAt(column, row).ch)) return true;
  return false;
}

TEST(ScreenFields, EachIsMarkedTextExactlyWhenItsColoursDrawText) {
  ResetScreenRun(25);
  for (const ScreenField& field : ColorScreenFields())
    EXPECT_EQ(field.ink == Ink::Text, DrawsText(field.screen, field.slot)) << field.label;
}

// The keys screen shows every slot as text, yet a slot keeps the mark of the mock-up that draws it.
TEST(ScreenFields, TheKeysScreenMarksEachSlotAsItsOwnScreenDoes) {
  ResetScreenRun(25);
  for (const ColorField& key : KeysScreenTable.fields)
    for (const ScreenField& field : ColorScreenFields())
      if (field.slot == key.slot) {
        EXPECT_EQ(key.ink, field.ink) << key.label;
      }
}

TEST(ScreenFields, TextIsReadAtFourAndAHalfShapesAtThree) {
  EXPECT_EQ(TargetTenths(Ink::Text), kTextContrastTenths);
  EXPECT_EQ(TargetTenths(Ink::Shapes), kLargeTextContrastTenths);
}

}  // namespace
