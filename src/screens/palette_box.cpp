#include "screens/palette_box.h"

#include <string_view>

#include "screens/screen_table.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"

namespace {

constexpr int kLeft = 21, kRight = 60, kRows = 10;
constexpr int kSampleColumn = 25, kSampleWidth = 2;
constexpr int kForegrounds = 16, kBackgrounds = 8, kBlinkBit = 128;
constexpr std::string_view kSample = "Aa";
constexpr std::string_view kMark = "\x10\x11";

struct PaletteMark {
  int fg = 0;
  int bg = 0;
  bool blink = false;
};

int TopRow() { return MiddleRow() - kRows / 2 + 1; }

int MarkedValue(const PaletteMark& mark) {
  return mark.fg + kForegrounds * mark.bg + (mark.blink ? kBlinkBit : 0);
}

void DrawFrame() {
  const ColorPair frame = PairOf(color_popframe);
  FillBox(kLeft, TopRow(), kRight, TopRow() + kRows - 1, frame.fg, frame.bg, 1);
  const int frameAttr = MakeAttr(frame.fg, frame.bg);
  WriteAt(35, TopRow(), frameAttr, "\xB4");
  WriteAt(36, TopRow(), DrawnValue(ValueOf(color_poptitle)), " Palette ");
  WriteAt(45, TopRow(), frameAttr, "\xC3");
}

// The mark takes the sample's colours, except on a sample whose text has its background's
// colour, where it would not be seen: there it is drawn in the bright colour opposite.
int MarkAttr(const PaletteMark& mark) {
  const int attr = MarkedValue(mark);
  return mark.fg == mark.bg ? attr - mark.fg + (kForegrounds - 1 - mark.fg) : attr;
}

// Every sample in the mark's blink state, the marked one showing the mark; the value under
// the mark on the status line.
void DrawSamples(const PaletteMark& mark) {
  for (int bg = 0; bg < kBackgrounds; ++bg)
    for (int fg = 0; fg < kForegrounds; ++fg) {
      const PaletteMark sample{fg, bg, mark.blink};
      const int column = kSampleColumn + kSampleWidth * fg, row = TopRow() + 1 + bg;
      if (fg == mark.fg && bg == mark.bg)
        WriteAt(column, row, MarkAttr(sample), kMark);
      else
        WriteAt(column, row, MarkedValue(sample), kSample);
    }
  ShowValue(MarkedValue(mark));
}

int Wrapped(int number, int count) { return (number % count + count) % count; }

void MoveMark(PaletteMark& mark, KeyEvent key) {
  if (key.scan == Keys::Left.scan) mark.fg = Wrapped(mark.fg - 1, kForegrounds);
  if (key.scan == Keys::Right.scan) mark.fg = Wrapped(mark.fg + 1, kForegrounds);
  if (key.scan == Keys::Up.scan) mark.bg = Wrapped(mark.bg - 1, kBackgrounds);
  if (key.scan == Keys::Down.scan) mark.bg = Wrapped(mark.bg + 1, kBackgrounds);
  if (UpperLetterOf(key) == 'B') mark.blink = !mark.blink;
}

// The sample under the pointer, in the mark's blink state.
std::optional<int> SampleAt(const PaletteMark& mark, int column, int row) {
  const int fg = (column - kSampleColumn) / kSampleWidth, bg = row - TopRow() - 1;
  if (column < kSampleColumn || fg >= kForegrounds || bg < 0 || bg >= kBackgrounds)
    return std::nullopt;
  return MarkedValue(PaletteMark{fg, bg, mark.blink});
}

// A left press on a sample chooses it, a right press anywhere closes the box; nothing for any
// other mouse event.
std::optional<PaletteChoice> ChoiceOfMouse(const PaletteMark& mark, const MouseEvent& mouse) {
  if (mouse.kind != MouseKind::Press) return std::nullopt;
  if (mouse.button == MouseButton::Right) return PaletteChoice{};
  if (mouse.button != MouseButton::Left) return std::nullopt;
  const std::optional<int> sample = SampleAt(mark, mouse.column, mouse.row);
  if (!sample) return std::nullopt;
  return PaletteChoice{.value = sample};
}

PaletteChoice RunPalette(PaletteMark& mark, const KeyInput& keys) {
  for (;;) {
    DrawSamples(mark);
    const std::optional<KeyOrMouse> input = NextKeyOrPress(keys);
    if (!input) return PaletteChoice{.keysEnded = true, .value = std::nullopt};
    if (input->kind == InputKind::Mouse) {
      if (const std::optional<PaletteChoice> choice = ChoiceOfMouse(mark, input->mouse))
        return *choice;
      continue;
    }
    const KeyEvent key = input->key;
    if (key.character == Keys::Enter.character) return PaletteChoice{.value = MarkedValue(mark)};
    if (key.character == Keys::Esc.character) return PaletteChoice{};
    MoveMark(mark, key);
  }
}

}  // namespace

PaletteChoice PaletteBox(int current, const KeyInput& keys) {
  PaletteMark mark{current % kForegrounds, current / kForegrounds % kBackgrounds,
                   current >= kBlinkBit};
  const ScreenLayer layer([&mark] {
    DrawFrame();
    DrawSamples(mark);
  });
  DrawFrame();
  return RunPalette(mark, keys);
}
