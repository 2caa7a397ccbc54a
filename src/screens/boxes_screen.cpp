#include <array>

#include "screens/message_screen.h"
#include "screens/screen_table.h"
#include "screens/screen_tables.h"
#include "screens/screens.h"

namespace {

// The order matters: Pieces puts the title and its two end pieces into the frame's top edge,
// columns 38 to 42, and Inside covers the area that Texts then fills.
enum Element : int { Frame = 1, Pieces, Inside, Texts, Status };

// clang-format off
constexpr std::array<DrawStep, 11> kSteps{{
    BoxStep(Frame, 13, Top(12), 69, Top(18), color_popframe, ColorForm::Pair, 1),
    TextStep(Pieces, 38, Top(12), color_popframe, "\xB4"),
    TextStep(Pieces, 42, Top(12), color_popframe, "\xC3"),
    TextStep(Pieces, 39, Top(12), color_poptitle, "Box"),
    BoxStep(Inside, 14, Top(13), 68, Top(17), color_poptext, ColorForm::FreshPair, 0, true),
    TextStep(Texts, 26, Top(13), color_poptext, "End of messages in this area!"),
    TextStep(Texts, 15, Top(15), color_poptext, "<right>, <enter> or '+' : next area with new mail"),
    TextStep(Texts, 15, Top(16), color_poptext, "<ESC>                   : exit area"),
    TextStep(Texts, 15, Top(17), color_poptext, "Other keys              : remove this text"),
    StatusLineStep(Status),
    FieldStatusStep(Status),
}};

// Every field repaints the whole box, its status line included.
constexpr std::array<ColorField, 3> kFields{{
    {"Boxframe Colors ", 16, color_popframe, true, {Frame, Status}, {}, Ink::Shapes},
    {"Boxtext Colors ", 15, color_poptext, false, {Frame, Status}},
    {"Boxtitle Colors ", 16, color_poptitle, false, {Frame, Status}},
}};
// clang-format on

void DrawMessageBackground(const ShownFacts& shown) { DrawSteps(MessageScreenTable, shown); }

// The background is the message screen, drawn from its own table.
constexpr ScreenTable kBoxesScreen{
    .fields = kFields,
    .steps = kSteps,
    .background = DrawMessageBackground,
};

}  // namespace

const ScreenTable& BoxesScreenTable = kBoxesScreen;

std::optional<KeyEvent> BoxesScreen(ScreenInputs& inputs) {
  return FieldEditLoop(kBoxesScreen, inputs);
}
