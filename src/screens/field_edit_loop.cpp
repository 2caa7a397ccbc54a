#include <array>

#include "config/run_state.h"
#include "screens/screen_table.h"
#include "screens/screens.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

constexpr std::uint8_t kEscCharacter = 27;
constexpr std::uint8_t kSpaceScan = 0x39;
constexpr std::uint8_t kF1Scan = 0x3B;

struct ArrowKey {
  std::uint8_t scan;
  ColorOp op;
};

// In the order the loop tests them.
constexpr std::array<ArrowKey, 4> kArrowKeys{{
    {0x50, ColorOp::ForegroundPrevious},
    {0x4B, ColorOp::BackgroundPrevious},
    {0x48, ColorOp::ForegroundNext},
    {0x4D, ColorOp::BackgroundNext},
}};

const ColorField& FieldNumber(const ScreenTable& screen, int number) {
  return screen.fields[static_cast<std::size_t>(number - 1)];
}

// A file's value beyond a byte keeps its pair until a key changes it; the change then starts
// from the low byte the field is drawn in, as it does for a plain value.
void ApplyToField(const ColorField& field, ColorOp op, bool blink) {
  ColorValue& value = ValueOf(field.slot);
  if (!field.pairForm) {
    value = ApplyColorOp(op, value, blink);
    return;
  }
  const int drawn = DrawnValue(value);
  if (value != drawn) PairOf(field.slot) = PairFromValue(static_cast<ColorValue>(drawn));
  PairOf(field.slot) = ApplyColorOp(op, PairOf(field.slot), blink);
}

void TestBlinkKey(const ColorField& field) {
  const std::uint8_t c = Run.CurrentKey.character;
  if (c == 'B' || c == 'b') ApplyToField(field, ColorOp::ToggleBlink, false);
}

void NextField(const ScreenTable& screen) {
  Editing.CurrentField = Editing.CurrentField % static_cast<int>(screen.fields.size()) + 1;
}

void HandleKey(const ScreenTable& screen, const ColorField& field) {
  const bool blink = IsBlinking(ValueOf(field.slot));
  for (const ArrowKey& arrow : kArrowKeys)
    if (Run.CurrentKey.scan == arrow.scan) ApplyToField(field, arrow.op, blink);
  const bool blinkAfterHelp = field.pairForm && screen.pairBlinkAfterHelp;
  if (!blinkAfterHelp) TestBlinkKey(field);
  if (Run.CurrentKey.scan == kSpaceScan) NextField(screen);
  if (screen.extraKey != nullptr && Run.CurrentKey.scan == screen.extraScan) screen.extraKey();
  if (Run.CurrentKey.scan == kF1Scan) HelpBox();
  if (blinkAfterHelp) TestBlinkKey(field);
  if (field.pairForm) SyncValueFromPair(field.slot);
}

void RedrawAfterKey(const ScreenTable& screen, const ColorField& keyField) {
  DrawStepRange(screen, keyField.redraw);
  DrawStepRange(screen, keyField.thenRedraw);
  if (screen.repaintAfterKey) DrawSteps(screen);
  if (screen.statusUpdate != nullptr)
    screen.statusUpdate();
  else
    ShowField(CurrentField());
}

}  // namespace

const ScreenTable& OpenScreen() { return *Editing.open; }

const ColorField& CurrentField() { return FieldNumber(OpenScreen(), Editing.CurrentField); }

void FieldEditLoop(const ScreenTable& screen) {
  SaveScreen(1);
  const ScreenTable* beneath = Editing.open;
  Editing.open = &screen;
  Editing.CurrentField = 1;
  if (screen.onEntry != nullptr) screen.onEntry();
  if (screen.background != nullptr) screen.background();
  DrawSteps(screen);
  while (Run.CurrentKey.character != kEscCharacter) {
    Run.CurrentKey = ReadKeyEvent();
    const ColorField& keyField = CurrentField();
    HandleKey(screen, keyField);
    RedrawAfterKey(screen, keyField);
  }
  Editing.open = beneath;
  RestoreScreen(1);
  DisposeScreen(1);
  HideCursor();
}
