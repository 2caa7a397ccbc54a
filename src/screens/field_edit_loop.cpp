#include <array>

#include "screens/screen_table.h"
#include "screens/screens.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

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

// The screen the loop runs and its inputs; set only while the loop runs.
struct OpenLoop {
  const ScreenTable* screen = nullptr;
  ScreenInputs* inputs = nullptr;
};

OpenLoop Open;

// Makes a screen the open one for as long as it lives, however the loop is left.
class OpenScope {
 public:
  OpenScope(const ScreenTable& screen, ScreenInputs& inputs) : beneath_(Open) {
    Open = OpenLoop{&screen, &inputs};
  }
  ~OpenScope() { Open = beneath_; }
  OpenScope(const OpenScope&) = delete;
  OpenScope& operator=(const OpenScope&) = delete;

 private:
  OpenLoop beneath_;
};

bool SameScan(KeyEvent key, KeyEvent named) { return key.scan == named.scan; }

const ColorField& FieldNumber(const ScreenTable& screen, int number) {
  return screen.fields[static_cast<std::size_t>(number - 1)];
}

// A file's value beyond a byte keeps its pair until a key changes it; the change then starts
// from the low byte the field is drawn in, as it does for a plain value.
void ApplyToField(const ColorField& field, ColorOp op) {
  if (!field.pairForm) return ApplyColorOp(op, ValueOf(field.slot));
  const int drawn = DrawnValue(ValueOf(field.slot));
  if (ValueOf(field.slot) != drawn)
    PairOf(field.slot) = PairFromValue(static_cast<ColorValue>(drawn));
  ApplyColorOp(op, PairOf(field.slot));
}

void TestBlinkKey(const ColorField& field, KeyEvent key) {
  if (key.character == 'B' || key.character == 'b') ApplyToField(field, ColorOp::ToggleBlink);
}

void NextField(const ScreenTable& screen) {
  Editing.CurrentField = Editing.CurrentField % static_cast<int>(screen.fields.size()) + 1;
}

// The help box hands back its closing key, which the loop acts on from then on; false when
// the keys ended inside it.
bool HandleKey(const ScreenTable& screen, const ColorField& field, KeyEvent& key) {
  Editing.BlinkState = IsBlinking(ValueOf(field.slot));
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
  if (field.pairForm) SyncValueFromPair(field.slot);
  return going;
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

void DrawEntry(const ScreenTable& screen) {
  Editing.CurrentField = 1;
  if (screen.onEntry != nullptr) screen.onEntry();
  if (screen.background != nullptr) screen.background();
  DrawSteps(screen);
}

std::optional<KeyEvent> RunKeys(const ScreenTable& screen, const KeyInput& keys) {
  for (;;) {
    std::optional<KeyEvent> key = keys.nextKey();
    if (!key) return key;
    const ColorField& keyField = CurrentField();
    const bool going = HandleKey(screen, keyField, *key);
    RedrawAfterKey(screen, keyField);
    if (!going) return std::nullopt;
    if (key->character == Keys::Esc.character) return key;
  }
}

}  // namespace

const ScreenTable& OpenScreen() { return *Open.screen; }

ScreenInputs& OpenInputs() { return *Open.inputs; }

const ColorField& CurrentField() { return FieldNumber(OpenScreen(), Editing.CurrentField); }

std::optional<KeyEvent> FieldEditLoop(const ScreenTable& screen, ScreenInputs& inputs) {
  SaveScreen(1);
  std::optional<KeyEvent> last;
  {
    const OpenScope open(screen, inputs);
    DrawEntry(screen);
    last = RunKeys(screen, inputs.keys);
  }
  RestoreScreen(1);
  DisposeScreen(1);
  HideCursor();
  return last;
}
