#pragma once
// The colour screens as data. A mock-up is an ordered table of drawing steps; a screen is its
// field list, its steps and the few columns in which screens differ. FieldEditLoop runs every
// screen from such a table.
// Internal header: only src/screens and its tests include it.
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "config/color_table.h"
#include "screens/color_ops.h"
#include "screens/editing_state.h"
#include "screens/screen_fields.h"
#include "screens/screens.h"

// A row counted from the top (the row itself), from the bottom (ScreenRows + offset, so the
// offset is 0 or negative) or from the middle (H + offset, H = (ScreenRows - 1) div 2).
enum class RowBase : std::uint8_t { Top, Bottom, Middle };

struct RowRef {
  RowBase base = RowBase::Top;
  int offset = 1;
};

constexpr RowRef Top(int row) { return {RowBase::Top, row}; }
constexpr RowRef Bottom(int offset) { return {RowBase::Bottom, offset}; }
constexpr RowRef Mid(int offset) { return {RowBase::Middle, offset}; }

int MiddleRow();  // H
int RowOf(RowRef row);

enum class StepKind : std::uint8_t {
  Text,         // a text on each row of rows first..last
  Box,          // DrawBox from (column, first) to (lastColumn, last) in style
  FilledBox,    // FillBox, the same corners
  Line,         // DrawHorizontalLine from column to lastColumn on row first, in style
  StatusLine,   // the fixed text of the bottom row and its blank at column 80
  FieldStatus,  // the current field's label and value on the bottom row
  Call,         // a drawing of its own (call), for the rare element no other kind expresses
  SlotEntry,    // entry number entry of the list of every slot: its key and value, and a sample
                // in its colours; the current field's key is marked
};

// How a step takes its colour from its slot: the value as it stands, the slot's pair, or the
// pair refreshed from the value right before drawing (the pop-up text colour).
enum class ColorForm : std::uint8_t { Value, Pair, FreshPair };

enum class Align : std::uint8_t { Left, Right };

// The two numbers of the editor sample's status bar, chosen at every entry to that screen.
struct SampleNumbers {
  int position = 0;  // 0 to 78
  int line = 1;      // 1 to 23
};

// What the mock-ups show besides the colours and their own texts, handed to everything drawn.
struct ShownFacts {
  DateTexts date;             // the message header's date and time
  std::size_t freeBytes = 0;  // the free memory at this drawing, for the message status bar
  SampleNumbers sample;
};

using RowText = std::string (*)(const ShownFacts& shown, int row);
using ShownDrawing = void (*)(const ShownFacts& shown);

struct DrawStep {
  int id = 0;  // the step number that field redraw ranges name; several entries may share one
  StepKind kind = StepKind::Text;
  int column = 1;
  RowRef first{};
  RowRef last{};       // the same as first for a single row
  int lastColumn = 0;  // Text: filled with fill up to and including this column (0: not filled)
  Slot slot = color_msgtext;
  ColorForm form = ColorForm::Value;
  std::string_view text{};
  RowText makeText = nullptr;  // texts that depend on the run or on the row
  std::uint8_t fill = ' ';
  Align align = Align::Left;  // where the text sits in its filled width
  int style = 1;
  ShownDrawing call = nullptr;
  int entry = 0;  // SlotEntry: the entry's number in the list, from 1
};

// Table builders, so that a mock-up reads as one line per step.
constexpr DrawStep TextStep(int id, int column, RowRef row, Slot slot, std::string_view text,
                            int fillTo = 0, std::uint8_t fill = ' ', Align align = Align::Left) {
  DrawStep s;
  s.id = id;
  s.column = column;
  s.first = row;
  s.last = row;
  s.slot = slot;
  s.text = text;
  s.lastColumn = fillTo;
  s.fill = fill;
  s.align = align;
  return s;
}
// A text step drawn in another colour form than the plain value.
constexpr DrawStep TextStep(int id, int column, RowRef row, Slot slot, std::string_view text,
                            ColorForm form) {
  DrawStep s = TextStep(id, column, row, slot, text);
  s.form = form;
  return s;
}
constexpr DrawStep RowsStep(int id, int column, RowRef first, RowRef last, Slot slot,
                            std::string_view text, int fillTo = 0) {
  DrawStep s = TextStep(id, column, first, slot, text, fillTo);
  s.last = last;
  return s;
}
constexpr DrawStep MadeTextStep(int id, int column, RowRef first, RowRef last, Slot slot,
                                RowText makeText, int fillTo = 0) {
  DrawStep s = RowsStep(id, column, first, last, slot, {}, fillTo);
  s.makeText = makeText;
  return s;
}
constexpr DrawStep BoxStep(int id, int x1, RowRef y1, int x2, RowRef y2, Slot slot, ColorForm form,
                           int style, bool filled = false) {
  DrawStep s;
  s.id = id;
  s.kind = filled ? StepKind::FilledBox : StepKind::Box;
  s.column = x1;
  s.first = y1;
  s.lastColumn = x2;
  s.last = y2;
  s.slot = slot;
  s.form = form;
  s.style = style;
  return s;
}
constexpr DrawStep LineStep(int id, int x1, int x2, RowRef row, Slot slot, ColorForm form,
                            int style) {
  DrawStep s = BoxStep(id, x1, row, x2, row, slot, form, style);
  s.kind = StepKind::Line;
  return s;
}
constexpr DrawStep StatusLineStep(int id) {
  DrawStep s;
  s.id = id;
  s.kind = StepKind::StatusLine;
  return s;
}
constexpr DrawStep FieldStatusStep(int id) {
  DrawStep s;
  s.id = id;
  s.kind = StepKind::FieldStatus;
  return s;
}
constexpr DrawStep CallStep(int id, ShownDrawing call) {
  DrawStep s;
  s.id = id;
  s.kind = StepKind::Call;
  s.call = call;
  return s;
}

constexpr DrawStep SlotEntryStep(int id, int entry, Slot slot) {
  DrawStep s;
  s.id = id;
  s.kind = StepKind::SlotEntry;
  s.entry = entry;
  s.slot = slot;
  return s;
}

// The list of every slot lies on the rows below the title and the blank row under it: in one
// column of 80 when the rows hold all the slots, else in two columns of 40, down and then across.
inline constexpr int kSlotListTop = 3;
// The list's own colours: light grey on black, and the status line's white on blue for the title
// and the current entry's key.
inline constexpr int kSlotListAttr = 0x07, kSlotBarAttr = 0x1F;
struct ListPlace {
  int left;  // the entry's first column
  int row;
  int width;
};
ListPlace SlotEntryPlace(int entry);

// Steps first..last by id, drawn in table order; a field may redraw two such ranges.
struct StepRange {
  int first = 0;
  int last = -1;  // an empty range when last < first
};

struct ColorField {
  std::string_view label;
  int width;  // the label is padded with blanks to this width on the status line
  Slot slot;
  bool pairForm;  // edited through the slot's ColorPair
  StepRange redraw;
  StepRange thenRedraw{};
  Ink ink = Ink::Text;  // what the field's colours draw, and so the contrast they must reach
};

struct ScreenTable {
  std::span<const ColorField> fields;
  std::span<const DrawStep> steps;  // the whole mock-up in drawing order
  // After each key: the field's steps, then (when true) the whole mock-up, then the status.
  bool repaintAfterKey = false;
  // In pair fields, B is tested after Space and F1, so a B that closes the help box toggles.
  bool pairBlinkAfterHelp = false;
  // A key of the screen's own, tested after Space and before F1.
  std::uint8_t extraScan = 0;
  void (*extraKey)() = nullptr;
  // At entry, after the screen beneath is saved and before drawing: the sample numbers shown.
  SampleNumbers (*chooseSample)(std::mt19937& random) = nullptr;
  ShownDrawing background = nullptr;    // drawn at entry before the steps
  ShownDrawing statusUpdate = nullptr;  // after each key instead of the plain label and value
  // The current field's steps show that it is current: after a key they are drawn again for the
  // field current before it and for the one current after it.
  bool marksCurrentField = false;
};

// Runs a screen from entry to Esc, which it returns (nothing when the keys ended first); on
// return the screen beneath is back and the cursor hidden.
std::optional<KeyEvent> FieldEditLoop(const ScreenTable& screen, ScreenInputs& inputs);

// The screen being run; hooks and FieldStatus steps draw from it.
const ScreenTable& OpenScreen();
bool IsOpenScreen(const ScreenTable& screen);
const ColorField& CurrentField();

void DrawStepItem(const ScreenTable& screen, const DrawStep& step, const ShownFacts& shown);
void DrawSteps(const ScreenTable& screen, const ShownFacts& shown);  // the whole table
// Steps with ids first..last.
void DrawStepRange(const ScreenTable& screen, StepRange range, const ShownFacts& shown);

// The bottom row: the fixed text with its blank at column 80, and the field's label and value
// written through the console in 15 on 1, the label over the previous one without clearing.
void DrawStatusLine();
void ShowField(const ColorField& field);
void ShowValue(int value);  // the value alone, in the same place
// Columns 48 to 62 of the bottom row: the contrast of the field's colours ("contrast  4.5:1",
// yellow below the level for text), "invisible" while its text has the colour of its
// background, or the colour vision view the screen is shown through; but for a value of 0, which
// a colour file cannot keep, "0 read as unset".
void ShowReadability(const ColorField& field);
// The same columns after a C that found the field at its target already: "readable as is".
void ShowAlreadyReadable();
