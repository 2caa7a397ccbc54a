/*
 * Describes the message editor's sample as a table of drawing steps and five editable fields, and
 * runs it through FieldEditLoop. The steps paint a message whose lines use different slots, then
 * the hard-return marks over them, then the status rows. The loop calls ChooseSampleNumbers once
 * at entry, and the two numbers come back to the text makers in the shown facts. After a key the
 * loop redraws the steps the key's field names and then calls EditorStatusUpdate, which is also
 * the table's last step, so entry and redraw end the same way.
 */
#include <array>
#include <random>
#include <string>

#include "screens/sample_message.h"
#include "screens/screen_table.h"
#include "screens/screen_tables.h"
#include "screens/screens.h"
#include "textscreen/screen.h"
#include "textscreen/text.h"

namespace {

// Step numbers that the fields and the status update name.
enum Step : int {
  // The fields name ranges of these numbers, so neighbours matter: BlockQuote to BlockBlank covers
  // just the two block steps, and a number put between them would be redrawn with the block.
  Header = 1,
  BlankAfterCurrent,
  QuoteLine,
  BlankBeforeSign,
  Greeting,
  BlankAfterSign,
  Tearline,
  Origin,
  BlankRows,
  StatusBar,
  PositionNumber,
  LineNumber,
  CurrentLine,
  CurrentQuote,
  BlockQuote,
  BlockBlank,
  CurrentBlock,
  // Shared by eleven steps, so that one range redraws every mark.
  Marks,
  ProgramStatus,
  StatusUpdate,
};

// The hard-return mark sits right after its line's text.
constexpr int MarkColumn(std::string_view line) { return static_cast<int>(line.size()) + 1; }
constexpr std::string_view kMark = "\x14";
// Both mode texts have 8 characters, so they fill columns 61 to 68 and each fully covers the
// other.
constexpr int kInsertModeColumn = 61;
constexpr int kWhite = 15, kBlue = 1;

// The generator's numbers are the same in every standard library, its distributions' are not:
// a fixed seed shows the same sample on every build.
int RandomBelow(std::mt19937& random, int limit) {
  // The result runs from 0 to limit - 1; limit must be above zero, as the remainder has no meaning
  // otherwise.
  return static_cast<int>(random() % static_cast<std::uint32_t>(limit));
}

SampleNumbers ChooseSampleNumbers(std::mt19937& random) {
  SampleNumbers sample;
  // The line is drawn before the position, and swapping the two would change the sample a seed
  // gives. The line runs from 1 to 23, the position from 0 to 78.
  sample.line = 1 + RandomBelow(random, 23);
  sample.position = RandomBelow(random, 79);
  return sample;
}

std::string PositionText(const ShownFacts& shown, int) { return IntToText(shown.sample.position); }
std::string LineText(const ShownFacts& shown, int) { return IntToText(shown.sample.line); }

void ToggleInsertMode() {
  // The loop calls this before it redraws, so the status update shows the new mode on the same key
  // press.
  Editing.insertModeText = Editing.insertModeText == kInsertText ? kTypeOverText : kInsertText;
}

// The label and value, then every mark again (a redrawn row covers its own), the editing mode,
// and the last cell of the program's status line.
void EditorStatusUpdate(const ShownFacts& shown) {
  // CurrentField and OpenScreen read the screen the loop has open, so this function can run only
  // while FieldEditLoop does.
  ShowField(CurrentField());
  DrawStepRange(OpenScreen(), {Marks, Marks}, shown);
  // This write bypasses the steps and leaves no slot note; the StatusBar step has already noted
  // the whole row for the same slot.
  WriteAt(kInsertModeColumn, Screen.rows - 1, DrawnValue(ValueOf(color_msgbar)),
          Editing.insertModeText);
  WriteColors(kScreenColumns, Screen.rows, kWhite, kBlue, " ");
}

// clang-format off
constexpr std::array<DrawStep, 30> kSteps{{
    TextStep(Header, 1, Top(1), color_msgbar,
             "Area: Pavix.028       To: Hendro ter Malve (What the heck is this?)", 80),
    TextStep(BlankAfterCurrent, 1, Top(3), color_msgtext, "", 80),
    TextStep(QuoteLine, 1, Top(4), color_msgquote, SampleMessage::FirstQuote, 80),
    TextStep(BlankBeforeSign, 1, Top(9), color_msgtext, "", 80),
    TextStep(Greeting, 1, Top(10), color_msgtext, SampleMessage::Signature, 80),
    TextStep(BlankAfterSign, 1, Top(11), color_msgtext, "", 80),
    TextStep(Tearline, 1, Top(12), color_msgtext, SampleMessage::Tearline, 80),
    TextStep(Origin, 1, Top(13), color_msgtext, SampleMessage::Origin, 80),
    RowsStep(BlankRows, 1, Top(14), Bottom(-2), color_msgtext, "", 80),
    TextStep(StatusBar, 1, Bottom(-1), color_msgbar, "Pos:    Line:", 80),
    MadeTextStep(PositionNumber, 6, Bottom(-1), Bottom(-1), color_msgbar, PositionText),
    MadeTextStep(LineNumber, 15, Bottom(-1), Bottom(-1), color_msgbar, LineText),
    TextStep(CurrentLine, 1, Top(2), color_editcurnormal, SampleMessage::Salutation, 80),
    TextStep(CurrentQuote, 1, Top(5), color_editcurquote, SampleMessage::SecondQuote, 80),
    TextStep(BlockQuote, 1, Top(6), color_editblock, SampleMessage::ThirdQuote, 80),
    TextStep(BlockBlank, 1, Top(7), color_editblock, "", 80),
    TextStep(CurrentBlock, 1, Top(8), color_editcurblock, SampleMessage::Answer, 80),
    TextStep(Marks, MarkColumn(SampleMessage::Salutation), Top(2), color_edithcr, kMark),
    TextStep(Marks, 1, Top(3), color_edithcr, kMark),
    TextStep(Marks, MarkColumn(SampleMessage::FirstQuote), Top(4), color_edithcr, kMark),
    TextStep(Marks, MarkColumn(SampleMessage::SecondQuote), Top(5), color_edithcr, kMark),
    TextStep(Marks, MarkColumn(SampleMessage::ThirdQuote), Top(6), color_edithcr, kMark),
    TextStep(Marks, 1, Top(7), color_edithcr, kMark),
    TextStep(Marks, MarkColumn(SampleMessage::Answer), Top(8), color_edithcr, kMark),
    TextStep(Marks, MarkColumn(SampleMessage::Signature), Top(10), color_edithcr, kMark),
    TextStep(Marks, 1, Top(11), color_edithcr, kMark),
    TextStep(Marks, MarkColumn(SampleMessage::Tearline), Top(12), color_edithcr, kMark),
    TextStep(Marks, MarkColumn(SampleMessage::Origin), Top(13), color_edithcr, kMark),
    StatusLineStep(ProgramStatus),
    CallStep(StatusUpdate, EditorStatusUpdate),
}};

// Each line step fills its row to column 80 and so wipes its mark, which the status update then
// puts back. The mark's cell is noted for color_edithcr, so a click on it picks the fifth field,
// while a click elsewhere in the row picks the line's own field. The message text, quote and bar
// slots have no field here, and a click on their cells changes nothing.
constexpr std::array<ColorField, 5> kFields{{
    {"Current Line Colors", 20, color_editcurnormal, false, {CurrentLine, CurrentLine}},
    {"Current Quote-line Colors", 25, color_editcurquote, false, {CurrentQuote, CurrentQuote}},
    {"Block Colors", 25, color_editblock, false, {BlockQuote, BlockBlank}},
    {"Current Block Colors", 20, color_editcurblock, false, {CurrentBlock, CurrentBlock}},
    {"Hard Return Colors", 20, color_edithcr, false, {Marks, Marks}},
}};
// clang-format on

constexpr ScreenTable kEditorScreen{
    .fields = kFields,
    .steps = kSteps,
    .extraScan = Keys::Insert.scan,
    .extraKey = ToggleInsertMode,
    .chooseSample = ChooseSampleNumbers,
    .statusUpdate = EditorStatusUpdate,
};

}  // namespace

// A reference and not a copy: the open screen is recognised by its address, so a copied table
// would not count as open and its steps would note no cells.
const ScreenTable& EditorScreenTable = kEditorScreen;

// Returns the Esc key that closed the screen, or nullopt when the input ended first.
std::optional<KeyEvent> EditorScreen(ScreenInputs& inputs) {
  return FieldEditLoop(kEditorScreen, inputs);
}
