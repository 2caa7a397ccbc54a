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

// Step ids, in drawing order; the fields name them.
enum Step : int {
  // The passive window: the outer frame, its rules, the inner panel and its rules.
  OuterFrame = 1,
  TitleRule,
  SettingsRuleLeft,
  SettingsRuleRight,
  BottomRule,
  PanelFrame,
  StringRule,
  OptionGroupRule,
  // The active window: the frame of the options list.
  OptionsFrame,
  // The texts: the title line, the blank fills, the settings labels, the search string, the
  // options and the hint line.
  SettingsTitle,
  TitleLine,
  ProductName,
  HeaderLine,
  FillAbovePanel,
  FillBelowPanel,
  FillBesidePanel,
  FillBesideOptions,
  FillUnderOptions,
  AreasLabel,
  ActionLabel,
  MessagesLabel,
  DirectionLabel,
  ActionFill,
  DirectionFill,
  StringLine,
  SearchString,
  SearchRowEnd,
  SearchFrom,
  SearchTo,
  SearchSubject,
  SearchKludges,
  WholeWords,
  CaseSensitive,
  NotPresent,
  HintLine,
  // The four setting values.
  AreasValue,
  ActionValue,
  MessagesValue,
  DirectionValue,
  // The ticked, highlighted option.
  HighlightedOption,
  // The program's status line and the current field's label and value.
  Status,
};

// clang-format off
constexpr std::array<DrawStep, 45> kSteps{{
    BoxStep(OuterFrame, 1, Top(1), 80, Bottom(-3), color_findpassive, ColorForm::Pair, 2),
    RuleStep(TitleRule, 2, Top(3), 79),
    BracketStep(SettingsRuleLeft, 2, Bottom(-6), "[", 31, Align::Right),
    BracketStep(SettingsRuleRight, 49, Bottom(-6), "]", 79, Align::Left),
    RuleStep(BottomRule, 1, Bottom(-2), 80),
    BoxStep(PanelFrame, 22, Mid(-7), 58, Mid(7), color_findpassive, ColorForm::Pair, 4),
    RuleStep(StringRule, 23, Mid(-5), 57),
    RuleStep(OptionGroupRule, 29, Mid(1), 53),
    BoxStep(OptionsFrame, 28, Mid(-5), 54, Mid(5), color_findactive, ColorForm::Pair, 4),
    TextStep(SettingsTitle, 32, Bottom(-6), color_findtext, " Search options: "),
    TextStep(TitleLine, 2, Top(2), color_findtext, "", 28),
    TextStep(TitleLine, 29, Top(2), color_findtext, "\x07 Search configuration manager", 79),
    TextStep(ProductName, 23, Top(2), color_findaccent, "Pavix"),
    TextStep(HeaderLine, 2, Top(4), color_findtext, "             (----- ---)", 79),
    RowsStep(FillAbovePanel, 2, Top(5), Mid(-8), color_findtext, "", 79),
    RowsStep(FillBelowPanel, 2, Mid(8), Bottom(-7), color_findtext, "", 79),
    RowsStep(FillBesidePanel, 2, Mid(-7), Mid(7), color_findtext, "", 21),
    RowsStep(FillBesidePanel, 59, Mid(-7), Mid(7), color_findtext, "", 79),
    RowsStep(FillBesideOptions, 23, Mid(-4), Mid(5), color_findtext, "", 27),
    RowsStep(FillBesideOptions, 55, Mid(-4), Mid(5), color_findtext, "", 57),
    TextStep(FillUnderOptions, 23, Mid(6), color_findtext, "", 57),
    TextStep(AreasLabel, 2, Bottom(-5), color_findtext, " Areas : "),
    TextStep(ActionLabel, 2, Bottom(-4), color_findtext, " Action: "),
    TextStep(MessagesLabel, 18, Bottom(-5), color_findtext, "         Messages: "),
    TextStep(DirectionLabel, 40, Bottom(-5), color_findtext, "             Direction: "),
    TextStep(ActionFill, 71, Bottom(-4), color_findtext, "", 79),
    TextStep(DirectionFill, 72, Bottom(-5), color_findtext, "", 79),
    TextStep(StringLine, 23, Mid(-6), color_findtext, " String:                Options:   "),
    TextStep(SearchString, 23, Mid(-4), color_findtext, " Pavi"),
    TextStep(SearchRowEnd, 55, Mid(-4), color_findtext, "\xC4  "),
    TextStep(SearchFrom, 29, Mid(-3), color_findtext, "   Search from: field", 53),
    TextStep(SearchTo, 29, Mid(-2), color_findtext, "   Search to: field", 53),
    TextStep(SearchSubject, 29, Mid(-1), color_findtext, "   Search subject", 53),
    TextStep(SearchKludges, 29, Mid(0), color_findtext, "   Search kludges", 53),
    TextStep(WholeWords, 29, Mid(2), color_findtext, "   Whole words only", 53),
    TextStep(CaseSensitive, 29, Mid(3), color_findtext, "   Case sensitive search", 53),
    TextStep(NotPresent, 29, Mid(4), color_findtext, "   Should NOT be present", 53),
    TextStep(HintLine, 1, Bottom(-1), color_findtext, " Look in the body of the message", 80),
    TextStep(AreasValue, 11, Bottom(-5), color_finddata, "Current"),
    TextStep(ActionValue, 11, Bottom(-4), color_finddata, "Read", 70),
    TextStep(MessagesValue, 37, Bottom(-5), color_finddata, "New"),
    TextStep(DirectionValue, 64, Bottom(-5), color_finddata, "Forward "),
    TextStep(HighlightedOption, 29, Mid(-4), color_findhigh, " \xFB Search body", 53),
    StatusLineStep(Status),
    FieldStatusStep(Status),
}};

// The passive window's steps end with the active frame, which its panel lies under.
constexpr std::array<ColorField, 6> kFields{{
    {"Find Passive Window Color", 27, color_findpassive, true, {OuterFrame, OptionsFrame}, {}, Ink::Shapes},
    {"Find Active Window Color", 25, color_findactive, true, {OptionsFrame, OptionsFrame}, {}, Ink::Shapes},
    {"Find Text Color", 24, color_findtext, false, {SettingsTitle, HintLine}},
    {"Find Data Color", 15, color_finddata, false, {AreasValue, DirectionValue}},
    {"Find Accent Color", 17, color_findaccent, false, {HighlightedOption, HighlightedOption},
     {ProductName, ProductName}},
    {"Find Highlighted Bar Color", 26, color_findhigh, false,
     {HighlightedOption, HighlightedOption}},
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
