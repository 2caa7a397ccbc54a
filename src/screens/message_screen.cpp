#include "screens/message_screen.h"

#include <string>

#include "screens/sample_message.h"
#include "screens/screens.h"
#include "textscreen/text.h"

namespace {

// Element numbers, in drawing order; the fields redraw them by these numbers.
enum Element : int {
  Body = 1,
  Quotes,
  Kludges,
  Origin,
  // Filler covers row 2 from column 7 on, and on rows 3 and 4 what surrounds the two texts: the
  // addressee's 17 characters take columns 7 to 23, so the fill beside them starts at 24; the
  // subject's fill runs from 8 to 78, so blanks stand at 7 and at 79 to 80.
  Filler,
  Labels,
  Date,
  Links,
  Attributes,
  Line,
  Bar,
  Addressee,
  Subject,
  Status,
};

// The month number counts from 1 and the table from 0, hence the subtraction; at() throws on a
// number outside the table instead of reading past it. The row is ignored, as the step covers a
// single one.
std::string DateLine(const ShownFacts& shown, int) {
  const DateTexts& date = shown.date;
  return " " + std::string(MonthNames.at(static_cast<std::size_t>(date.monthNumber - 1))) + " " +
         date.dayText + " '" + date.yearText + " " + date.hourText + ":" + date.minuteText + "   ";
}

// The free memory as it stands at this drawing, so the bar shows what the heap holds now.
std::string StatusBarText(const ShownFacts& shown, int) {
  // The step has no fill, so the text itself must span the row: 22 + 17 + 34 + 2 characters make
  // 75, and a three-digit number with "K " makes 80. The division drops the remainder: 655360
  // bytes show as 655K.
  return "Area: [FIDO] PAVIX.028" + std::string(17, ' ') + "100%  Current:     3, high:     3 " +
         "\xB3 " + IntToText(static_cast<long long>(shown.freeBytes / 1000)) + "K ";
}

// clang-format off
constexpr std::array<DrawStep, 37> kSteps{{
    TextStep(Body, 1, Top(8), color_msgtext, SampleMessage::Salutation, 80),
    TextStep(Body, 1, Top(9), color_msgtext, "", 80),
    TextStep(Body, 1, Top(13), color_msgtext, "", 80),
    TextStep(Body, 1, Top(15), color_msgtext, "", 80),
    TextStep(Body, 1, Top(17), color_msgtext, "", 80),
    TextStep(Body, 1, Top(14), color_msgtext, SampleMessage::Answer, 80),
    TextStep(Body, 1, Top(16), color_msgtext, SampleMessage::Signature, 80),
    RowsStep(Body, 1, Top(21), Bottom(-2), color_msgtext, "", 80),
    TextStep(Quotes, 1, Top(10), color_msgquote, SampleMessage::FirstQuote, 80),
    TextStep(Quotes, 1, Top(11), color_msgquote, SampleMessage::SecondQuote, 80),
    TextStep(Quotes, 1, Top(12), color_msgquote, SampleMessage::ThirdQuote, 80),
    TextStep(Kludges, 1, Top(6), color_msgkludge, "\x01MSGID: 2:280/1017 d44d4991", 80),
    TextStep(Kludges, 1, Top(7), color_msgkludge, "\x01REPLY: 2:280/2204 2d41998c", 80),
    TextStep(Kludges, 1, Top(20), color_msgkludge, "SEEN-BY: 280/1017 2204 2210 281/100 514", 80),
    TextStep(Origin, 1, Top(18), color_msgorigin, SampleMessage::Tearline, 80),
    TextStep(Origin, 1, Top(19), color_msgorigin, SampleMessage::Origin, 80),
    TextStep(Filler, 7, Top(2), color_msgheader, " Rolf Varne", 51),
    TextStep(Filler, 52, Top(2), color_msgheader, "2:280/1017", 80),
    TextStep(Filler, 7, Top(3), color_msgheader, " "),
    TextStep(Filler, 24, Top(3), color_msgheader, "", 80),
    TextStep(Filler, 7, Top(4), color_msgheader, " "),
    TextStep(Filler, 79, Top(4), color_msgheader, "  "),
    TextStep(Labels, 1, Top(1), color_msgdata, "Date :"),
    TextStep(Labels, 1, Top(2), color_msgdata, "From :"),
    TextStep(Labels, 1, Top(3), color_msgdata, "To   :"),
    TextStep(Labels, 1, Top(4), color_msgdata, "Subj :"),
    MadeTextStep(Date, 7, Top(1), Top(1), color_msgdate, DateLine),
    TextStep(Links, 27, Top(1), color_msglinks, "  2\x11\x10" "5  "),
    TextStep(Attributes, 35, Top(1), color_msgattribs, "Snt Loc ", 80, ' ', Align::Right),
    LineStep(Line, 1, 80, Top(5), color_msgline, ColorForm::Pair, 1),
    MadeTextStep(Bar, 1, Bottom(-1), Bottom(-1), color_msgbar, StatusBarText),
    TextStep(Addressee, 7, Top(3), color_msgspecial, " Hendro ter Malve"),
    TextStep(Subject, 8, Top(4), color_entry, "What the heck is this?", 78, 0xB1),
    StatusLineStep(Status),
    FieldStatusStep(Status),
}};

constexpr std::array<ColorField, 13> kFields{{
    {"Text Colors", 36, color_msgtext, false, {Body, Body}},
    {"Quoted Text Colors", 18, color_msgquote, false, {Quotes, Quotes}},
    {"Kludges Colors", 18, color_msgkludge, false, {Kludges, Kludges}},
    {"Origin Colors", 14, color_msgorigin, false, {Origin, Origin}},
    {"Header", 6, color_msgheader, false, {Filler, Filler}},
    {"Date Colors", 13, color_msgdate, false, {Date, Date}},
    {"Data ", 5, color_msgdata, false, {Labels, Labels}},
    {"Reply-links Colors", 18, color_msglinks, false, {Links, Links}},
    {"Attribute Colors", 18, color_msgattribs, false, {Attributes, Attributes}},
    {"Horizontal Line Colors", 22, color_msgline, true, {Line, Line}, {}, Ink::Shapes},
    {"Statusbar Colors", 22, color_msgbar, false, {Bar, Bar}},
    {"Special-features Colors (personal)", 34, color_msgspecial, false, {Addressee, Addressee}},
    {"Entry Fields Colors (while editing)", 35, color_entry, false, {Subject, Subject}},
}};
// clang-format on

}  // namespace

// The blink flag concerns the horizontal line alone, the one field here edited as a pair.
const ScreenTable MessageScreenTable{
    .fields = kFields,
    .steps = kSteps,
    .pairBlinkAfterHelp = true,
};

std::optional<KeyEvent> MessageScreen(ScreenInputs& inputs) {
  return FieldEditLoop(MessageScreenTable, inputs);
}
