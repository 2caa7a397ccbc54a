#include <array>

#include "screens/cell_slots.h"
#include "screens/edit_history.h"
#include "screens/palette_box.h"
#include "screens/screen_table.h"
#include "screens/screens.h"
#include "terminal/terminal_output.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

namespace {

struct ArrowKey {
  KeyEvent key;
  ColorOp op;
};

// In the order the loop tests them.
constexpr std::array<ArrowKey, 4> kArrowKeys{{
    {Keys::Down, ColorOp::ForegroundPrevious},
    {Keys::Left, ColorOp::BackgroundPrevious},
    {Keys::Up, ColorOp::ForegroundNext},
    {Keys::Right, ColorOp::BackgroundNext},
}};

// The screen the loop runs, its inputs and what this visit shows; set only while the loop runs.
struct OpenLoop {
  const ScreenTable* screen = nullptr;
  ScreenInputs* inputs = nullptr;
  ShownFacts* shown = nullptr;
};

OpenLoop Open;

ScreenInputs& OpenInputs() { return *Open.inputs; }

// What the next drawing shows: the visit's facts with the free memory as it stands now.
const ShownFacts& ShownNow() {
  Open.shown->freeBytes = Open.inputs->freeBytes();
  return *Open.shown;
}

// The facts of a visit: the start's date, and the sample numbers the screen chooses at entry.
ShownFacts FactsOfVisit(const ScreenTable& screen, ScreenInputs& inputs) {
  ShownFacts shown;
  shown.date = inputs.dateTexts;
  if (screen.chooseSample != nullptr) shown.sample = screen.chooseSample(inputs.random);
  return shown;
}

// Makes a screen the open one for as long as it lives, however the loop is left. Mouse
// reporting stays on meanwhile, so that a click between two keys is not lost.
class OpenScope {
 public:
  OpenScope(const ScreenTable& screen, ScreenInputs& inputs)
      : beneath_(Open), keys_(inputs.keys), shown_(FactsOfVisit(screen, inputs)) {
    Open = OpenLoop{&screen, &inputs, &shown_};
    keys_.holdMouse(true);
  }
  ~OpenScope() {
    keys_.holdMouse(false);
    Open = beneath_;
  }
  OpenScope(const OpenScope&) = delete;
  OpenScope& operator=(const OpenScope&) = delete;

 private:
  OpenLoop beneath_;
  const KeyInput& keys_;
  ShownFacts shown_;
};

bool SameScan(KeyEvent key, KeyEvent named) { return key.scan == named.scan; }

const ColorField& FieldNumber(const ScreenTable& screen, int number) {
  return screen.fields[static_cast<std::size_t>(number - 1)];
}

// A file's value beyond a byte keeps its pair until a key changes it; the change then starts
// from the low byte the field is drawn in, as it does for a plain value.
void ApplyToField(const ColorField& field, ColorOp op) {
  ColorValue& value = ValueOf(field.slot);
  if (!field.pairForm) {
    value = ApplyColorOp(op, value, Editing.blinkState);
    return;
  }
  const int drawn = DrawnValue(value);
  if (value != drawn) PairOf(field.slot) = PairFromValue(static_cast<ColorValue>(drawn));
  PairOf(field.slot) = ApplyColorOp(op, PairOf(field.slot), Editing.blinkState);
}

void TestBlinkKey(const ColorField& field, KeyEvent key) {
  if (UpperLetterOf(key) != 'B') return;
  ApplyToField(field, ColorOp::ToggleBlink);
  const ColorValue after = field.pairForm ? ValueFromPair(PairOf(field.slot)) : ValueOf(field.slot);
  Editing.blinkState = IsBlinking(after);
}

int FieldCount(const ScreenTable& screen) { return static_cast<int>(screen.fields.size()); }

void NextField(const ScreenTable& screen) {
  Editing.currentField = Editing.currentField % FieldCount(screen) + 1;
}

void PreviousField(const ScreenTable& screen) {
  Editing.currentField = (Editing.currentField + FieldCount(screen) - 2) % FieldCount(screen) + 1;
}

void SetFieldValue(const ColorField& field, int value) {
  SetSlotValue(field.slot, static_cast<ColorValue>(value));
}

// P: the palette over the screen; false when the keys ended inside it.
bool ChooseFromPalette(const ColorField& field) {
  const PaletteChoice choice = PaletteBox(DrawnValue(ValueOf(field.slot)), OpenInputs().keys);
  if (choice.value) SetFieldValue(field, *choice.value);
  return !choice.keysEnded;
}

// C: the nearest colours that reach the field's target as the screen is shown now.
void MakeFieldReadable(const ColorField& field) {
  const int drawn = DrawnValue(ValueOf(field.slot));
  const int readable = ReadableAttr(drawn, field.ink, ShownColorView());
  if (readable != drawn) SetFieldValue(field, readable);
}

// The editing aids, on keys the loop leaves alone otherwise: Tab and Shift+Tab between fields,
// D for the default, C for readable colours, P for the palette, V for the next colour vision
// view. False when the keys ended inside the palette.
bool HandleAddedKey(const ScreenTable& screen, const ColorField& field, KeyEvent key) {
  if (key == Keys::Tab) NextField(screen);
  if (key == Keys::ShiftTab) PreviousField(screen);
  const char letter = UpperLetterOf(key);
  if (letter == 'D') SetFieldValue(field, InfoOf(field.slot).defaultValue);
  if (letter == 'C') MakeFieldReadable(field);
  if (letter == 'V') SetColorView(NextColorView(ShownColorView()));
  if (letter == 'P') return ChooseFromPalette(field);
  return true;
}

// The help box hands back its closing key, which the loop tests from then on only for Esc (and,
// where the screen says so, for B), like any key tested after F1; false when the keys ended
// inside it.
bool HandleKey(const ScreenTable& screen, const ColorField& field, KeyEvent& key) {
  const KeyEvent arrived = key;
  Editing.blinkState = IsBlinking(ValueOf(field.slot));
  for (const ArrowKey& arrow : kArrowKeys)
    if (SameScan(key, arrow.key)) ApplyToField(field, arrow.op);
  const bool blinkAfterHelp = field.pairForm && screen.pairBlinkAfterHelp;
  if (!blinkAfterHelp) TestBlinkKey(field, key);
  if (SameScan(key, Keys::Space)) NextField(screen);
  if (screen.extraKey != nullptr && key.scan == screen.extraScan) screen.extraKey();
  bool going = true;
  if (SameScan(key, Keys::F1)) {
    const std::optional<KeyEvent> closing = HelpBox(OpenInputs().keys);
    going = closing.has_value();
    key = closing.value_or(key);
  }
  if (blinkAfterHelp) TestBlinkKey(field, key);
  going = HandleAddedKey(screen, field, arrived) && going;
  if (field.pairForm) SyncValueFromPair(field.slot);
  return going;
}

// Each label is written over the one before it, which the labels cover in Space order only;
// a field reached any other way (Shift+Tab, a click, undo) starts from the bare status line.
bool ReachedInOrder(const ScreenTable& screen, int fieldBefore) {
  return Editing.currentField == fieldBefore ||
         Editing.currentField == fieldBefore % FieldCount(screen) + 1;
}

void RedrawAfterKey(const ScreenTable& screen, const ColorField& keyField, int fieldBefore) {
  const ShownFacts& shown = ShownNow();
  DrawStepRange(screen, keyField.redraw, shown);
  DrawStepRange(screen, keyField.thenRedraw, shown);
  if (screen.marksCurrentField) {
    DrawStepRange(screen, FieldNumber(screen, fieldBefore).redraw, shown);
    DrawStepRange(screen, CurrentField().redraw, shown);
  }
  if (screen.repaintAfterKey) DrawSteps(screen, shown);
  if (!ReachedInOrder(screen, fieldBefore)) DrawStatusLine();
  if (screen.statusUpdate != nullptr)
    screen.statusUpdate(shown);
  else
    ShowField(CurrentField());
  ShowReadability(CurrentField());
}

// The screen as it opens with the current field as it stands.
void DrawOpenScreen(const ScreenTable& screen) {
  const ShownFacts& shown = ShownNow();
  if (screen.background != nullptr) screen.background(shown);
  ClearCellSlots();
  DrawSteps(screen, shown);
  ShowReadability(CurrentField());
}

void DrawEntry(const ScreenTable& screen) {
  Editing.currentField = 1;
  DrawOpenScreen(screen);
}

// U and R: the step taken back or done again, its field current; nullptr for any other key
// or when there is no such step.
const EditStep* UndoOrRedo(EditHistory& history, KeyEvent key) {
  const char letter = UpperLetterOf(key);
  const EditStep* step = letter == 'U'   ? UndoStep(history)
                         : letter == 'R' ? RedoStep(history)
                                         : nullptr;
  if (step != nullptr) Editing.currentField = step->field;
  return step;
}

// One key: a change to the field's colours becomes a step of the history. False when the keys
// ended inside a box the key opened.
bool ActOnKey(const ScreenTable& screen, EditHistory& history, KeyEvent& key) {
  const int fieldNumber = Editing.currentField;
  if (const EditStep* step = UndoOrRedo(history, key)) {
    RedrawAfterKey(screen, FieldNumber(screen, step->field), fieldNumber);
    return true;
  }
  const bool fixKey = UpperLetterOf(key) == 'C';
  const ColorField& keyField = CurrentField();
  const SlotColors before = ColorsOf(keyField.slot);
  const bool going = HandleKey(screen, keyField, key);
  const SlotColors after = ColorsOf(keyField.slot);
  if (after != before) RecordStep(history, {fieldNumber, keyField.slot, before, after});
  RedrawAfterKey(screen, keyField, fieldNumber);
  if (fixKey && after == before) ShowAlreadyReadable();
  return going;
}

// The first field in field order whose slot drew the cell becomes current.
void SelectFieldAt(const ScreenTable& screen, int column, int row) {
  const std::optional<Slot> slot = SlotAtCell(column, row);
  if (!slot) return;
  for (int number = 1; number <= FieldCount(screen); ++number)
    if (FieldNumber(screen, number).slot == *slot) {
      const int fieldBefore = Editing.currentField;
      Editing.currentField = number;
      RedrawAfterKey(screen, FieldNumber(screen, number), fieldBefore);
      return;
    }
}

// A left press picks the field under the pointer; a turn of the wheel away from the user is Up
// on the current field, towards the user Down.
bool ActOnMouse(const ScreenTable& screen, EditHistory& history, const MouseEvent& mouse) {
  if (mouse.kind != MouseKind::Press) return true;
  if (mouse.button == MouseButton::Left) SelectFieldAt(screen, mouse.column, mouse.row);
  if (mouse.button != MouseButton::WheelUp && mouse.button != MouseButton::WheelDown) return true;
  KeyEvent key = mouse.button == MouseButton::WheelUp ? Keys::Up : Keys::Down;
  return ActOnKey(screen, history, key);
}

std::optional<KeyEvent> RunKeys(const ScreenTable& screen, const KeyInput& keys) {
  EditHistory history;
  for (;;) {
    const std::optional<KeyOrMouse> input = NextKeyOrPress(keys);
    if (!input) return std::nullopt;
    KeyEvent currentKey = input->key;
    const bool going = input->kind == InputKind::Mouse ? ActOnMouse(screen, history, input->mouse)
                                                       : ActOnKey(screen, history, currentKey);
    if (!going) return std::nullopt;
    if (input->kind == InputKind::Key && currentKey.character == Keys::Esc.character)
      return currentKey;
  }
}

}  // namespace

const ScreenTable& OpenScreen() { return *Open.screen; }

bool IsOpenScreen(const ScreenTable& screen) { return Open.screen == &screen; }

const ColorField& CurrentField() { return FieldNumber(OpenScreen(), Editing.currentField); }

std::optional<KeyEvent> FieldEditLoop(const ScreenTable& screen, ScreenInputs& inputs) {
  std::optional<KeyEvent> last;
  {
    const ScreenLayer layer([&screen] { DrawOpenScreen(screen); });
    const OpenScope open(screen, inputs);
    DrawEntry(screen);
    last = RunKeys(screen, inputs.keys);
  }
  SetColorView(ColorView::Normal);
  HideCursor();
  return last;
}
