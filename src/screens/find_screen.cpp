#include <array>

#include "screens/screen_table.h"
#include "screens/screen_tables.h"
#include "screens/screens.h"

namespace {

constexpr std::uint8_t kRule = 0xC4;

// A rule of 0xC4 from column to lastColumn, in the passive window's colour.
constexpr DrawStep RuleStep(int id, int column, RowRef row, int lastColumn) {
  return TextStep(id, column, row, color_findpassive, "", lastColumn, kRule);
}

// The rule with a bracket at one end, the bracket on the side the text names.
constexpr DrawStep BracketStep(int id, int column, RowRef row, std::string_view bracket,
                               int lastColumn, Align align) {
  return TextStep(id, column, row, color_findpassive, bracket, lastColumn, kRule, align);
}

// The passive frames, the texts and the status line come by step number: the fields repeat
// F1-F9, F9, F10-F35, F36-F39, F40 with F12, and F40.
// clang-format off
constexpr std::array<DrawStep, 45> kSteps{{
    BoxStep(1, 1, Top(1), 80, Bottom(-3), color_findpassive, ColorForm::Pair, 2),
    RuleStep(2, 2, Top(3), 79),
    BracketStep(3, 2, Bottom(-6), "[", 31, Align::Right),
    BracketStep(4, 49, Bottom(-6), "]", 79, Align::Left),
    RuleStep(5, 1, Bottom(-2), 80),
    BoxStep(6, 22, Mid(-7), 58, Mid(7), color_findpassive, ColorForm::Pair, 4),
    RuleStep(7, 23, Mid(-5), 57),
    RuleStep(8, 29, Mid(1), 53),
    BoxStep(9, 28, Mid(-5), 54, Mid(5), color_findactive, ColorForm::Pair, 4),
    TextStep(10, 32, Bottom(-6), color_findtext, " Search options: "),
    TextStep(11, 2, Top(2), color_findtext, "", 28),
    TextStep(11, 29, Top(2), color_findtext, "\x07 Search configuration manager", 79),
    TextStep(12, 23, Top(2), color_findaccent, "Pavix"),
    TextStep(13, 2, Top(4), color_findtext, "             (----- ---)", 79),
    RowsStep(14, 2, Top(5), Mid(-8), color_findtext, "", 79),
    RowsStep(15, 2, Mid(8), Bottom(-7), color_findtext, "", 79),
    RowsStep(16, 2, Mid(-7), Mid(7), color_findtext, "", 21),
    RowsStep(16, 59, Mid(-7), Mid(7), color_findtext, "", 79),
    RowsStep(17, 23, Mid(-4), Mid(5), color_findtext, "", 27),
    RowsStep(17, 55, Mid(-4), Mid(5), color_findtext, "", 57),
    TextStep(18, 23, Mid(6), color_findtext, "", 57),
    TextStep(19, 2, Bottom(-5), color_findtext, " Areas : "),
    TextStep(20, 2, Bottom(-4), color_findtext, " Action: "),
    TextStep(21, 18, Bottom(-5), color_findtext, "         Messages: "),
    TextStep(22, 40, Bottom(-5), color_findtext, "             Direction: "),
    TextStep(23, 71, Bottom(-4), color_findtext, "", 79),
    TextStep(24, 72, Bottom(-5), color_findtext, "", 79),
    TextStep(25, 23, Mid(-6), color_findtext, " String:                Options:   "),
    TextStep(26, 23, Mid(-4), color_findtext, " Pavi"),
    TextStep(27, 55, Mid(-4), color_findtext, "\xC4  "),
    TextStep(28, 29, Mid(-3), color_findtext, "   Search from: field", 53),
    TextStep(29, 29, Mid(-2), color_findtext, "   Search to: field", 53),
    TextStep(30, 29, Mid(-1), color_findtext, "   Search subject", 53),
    TextStep(31, 29, Mid(0), color_findtext, "   Search kludges", 53),
    TextStep(32, 29, Mid(2), color_findtext, "   Whole words only", 53),
    TextStep(33, 29, Mid(3), color_findtext, "   Case sensitive search", 53),
    TextStep(34, 29, Mid(4), color_findtext, "   Should NOT be present", 53),
    TextStep(35, 1, Bottom(-1), color_findtext, " Look in the body of the message", 80),
    TextStep(36, 11, Bottom(-5), color_finddata, "Current"),
    TextStep(37, 11, Bottom(-4), color_finddata, "Read", 70),
    TextStep(38, 37, Bottom(-5), color_finddata, "New"),
    TextStep(39, 64, Bottom(-5), color_finddata, "Forward "),
    TextStep(40, 29, Mid(-4), color_findhigh, " \xFB Search body", 53),
    StatusLineStep(41),
    FieldStatusStep(41),
}};

constexpr std::array<ColorField, 6> kFields{{
    {"Find Passive Window Color", 27, color_findpassive, true, {1, 9}},
    {"Find Active Window Color", 25, color_findactive, true, {9, 9}},
    {"Find Text Color", 24, color_findtext, false, {10, 35}},
    {"Find Data Color", 15, color_finddata, false, {36, 39}},
    {"Find Accent Color", 17, color_findaccent, false, {40, 40}, {12, 12}},
    {"Find Highlighted Bar Color", 26, color_findhigh, false, {40, 40}},
}};
// clang-format on

constexpr ScreenTable kFindScreen{
    .fields = kFields,
    .steps = kSteps,
};

}  // namespace

const ScreenTable& FindScreenTable = kFindScreen;

std::optional<KeyEvent> FindScreen(ScreenInputs& inputs) {
  return FieldEditLoop(kFindScreen, inputs);
}
