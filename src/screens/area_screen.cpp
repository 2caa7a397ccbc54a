#include "screens/area_screen.h"

#include <string>

#include "screens/screen_table.h"
#include "screens/screen_tables.h"
#include "screens/screens.h"

// clang-format off
const std::array<std::string_view, kSampleAreaRows> SampleAreaTable{
    " [LOKAAL] Netmail                         Netmail                   0      4  ",
    " [LOKAAL] Nog te lezen netmail            NotRead                   0      0  ",
    " [LOKAAL] Ontvangen Netmail               Rcvdmail                  0    407  ",
    " [LOKAAL] Verdacht                        SUSPECT                   0      0  ",
    " [LOKAAL] Verzonden Netmail               Sentmail                  0    128  ",
    " [ZZZ] Freq messages                      Freqmail                  0      0  ",
    " [ZZZ] Netmail Bounced                    Bounced                   0      1  ",
    " [ZZZ] Netmail Moved                      Moved                     0      0  ",
    " Bad_Messages                             Bad_Messages              0     80  ",
    " Personal_Mail                            Personal_Mail             0    814  ",
    " Recovery                                 Recovery                  0      0  ",
    " [LOKAAL] MESSAGES TO/FROM SYSOP          messages.to/from.sys      0    312  ",
    " [LOKAAL] MESSAGES TO/FROM SYSOP (JAM)    messages.to.from.sys      0     54  ",
    " [BETA] Pavix beta testers                pavix_beta                0    217  ",
    " [BETA] Pavix bug reports                 pavix_bugs                0     96  ",
    " [BETA] Pavix wish list                   pavix_wish                0     43  ",
    " [BETA] Beta programme news               beta_news                 0      7  ",
    " [BETA] Beta tools and utilities          beta_tools                0     25  ",
    " [BETA] Translations of Pavix             beta_transl               0      3  ",
    " [FIDO] Fidonet sysops                    fn_sysop                  0    582  ",
    " [FIDO] FidoNews discussion               fidonews                  0    140  ",
    " [FIDO] FTSC public discussion            ftsc_public               0    366  ",
    " [FIDO] BBS advertisements                bbs_ads                   0     71  ",
    " [FIDO] Echomail test area                fidotest                  0      9  ",
    " [FIDO] Network software development      net_dev                   0    255  ",
    " [FIDO] Mailer software                   mailer                    0    184  ",
    " [FIDO] Tosser and scanner software       tossers                   0    119  ",
    " [FIDO] Message editors                   editors                   0     62  ",
    " [FIDO] Pascal programming                pascal                    0    433  ",
    " [FIDO] C programming                     c_echo                    0    708  ",
    " [FIDO] Assembly language                 asm                       0     38  ",
    " [FIDO] MS-DOS help                       dos_help                  0    291  ",
    " [FIDO] OS/2 users                        os2user                   0     57  ",
    " [FIDO] Linux                             linux                     0    999  ",
    " [FIDO] Modems and communications         modems                    0    163  ",
    " [FIDO] PC hardware                       hardware                  0    347  ",
    " [FIDO] Virus information                 virus_info                0     12  ",
    " [FIDO] Archivers and compression         archivers                 0     88  ",
    " [FIDO] Nodelist discussion               nodelist                  0      5  ",
    " [FIDO] Zone 2 echo list                  zone2_elist               0    120  ",
    " [FIDO] Science                           science                   0     76  ",
    " [FIDO] Amateur radio                     ham_radio                 0    402  ",
    " [FIDO] Star Trek                         trek                      0    611  ",
    " [FIDO] Humour                            humor                     0    934  ",
    " [FIDO] Cooking and recipes               cooking                   0     28  ",
    " [FIDO] Dutch sysops                      nl_sysop                  0    150  ",
};
// clang-format on

namespace {

// Step numbers, in drawing order; the fields name them.
enum Step : int {
  // The title text starts at column 2 and is given 79 as its end, so "New" and "Last" come after
  // it within the same step. "New" takes columns 68 to 70 and so ends right above the new-message
  // counts: text column 69 lies in screen column 70.
  TitleBar = 1,
  // The sides stand in columns 1 and 80, which leaves 2 to 79 for the 78 characters of a table
  // row.
  ListFrame,
  // The two cells of the top row outside the title bar; they take the list's text colour, so the
  // first range of the text field begins here.
  TitleEnds,
  // Starts at Top(4) and stops at Bottom(-3): the first list row belongs to SelectionBar and the
  // last to LastRow, as these have colours of their own.
  ListRows,
  LastRow,
  ProgramStatus,
  // Has to follow the list rows, which would otherwise be written over the popup.
  PopupFrame,
  PopupEntries,
  // Each letter is written over the same letter of an entry, so the entries must be there first.
  // The columns follow from the text: in " Areas with new mail", begun at 28, the n is the 13th
  // character and lands in 40.
  PopupLetters,
  // Starts the highlight run: the bar in the list, the selected popup entry and its letter are
  // numbered in sequence so that one range covers them. A step inserted between them would join
  // the range of the highlighted bar's field.
  SelectionBar,
  SelectedEntry,
  // Comes after SelectedEntry, whose text would wipe the accent from the A in column 29.
  SelectedLetter,
  FieldStatus,
};

// List row r shows table row r - 2.
std::string ListRowText(const ShownFacts&, int row) {
  // Holds for rows 3 to 48 only, as the array index is not checked: row 3 reads element 0 and row
  // 48 element 45, the last.
  return std::string(SampleAreaTable[static_cast<std::size_t>(row - 3)]);
}

constexpr int kEntryWidth = 28;
// 55, the column before the popup's right edge at 56.
constexpr int kEntryEnd = 28 + kEntryWidth - 1;

// clang-format off
constexpr std::array<DrawStep, 20> kSteps{{
    TextStep(TitleBar, 2, Top(1), color_asbar, " Area description:", 79),
    TextStep(TitleBar, 68, Top(1), color_asbar, "New"),
    TextStep(TitleBar, 75, Top(1), color_asbar, "Last"),
    BoxStep(ListFrame, 1, Top(2), 80, Bottom(-1), color_asframe, ColorForm::Pair, 1),
    TextStep(TitleEnds, 1, Top(1), color_astext, " "),
    TextStep(TitleEnds, 80, Top(1), color_astext, " "),
    MadeTextStep(ListRows, 2, Top(4), Bottom(-3), color_astext, ListRowText),
    MadeTextStep(LastRow, 2, Bottom(-2), Bottom(-2), color_asspecial, ListRowText),
    StatusLineStep(ProgramStatus),
    BoxStep(PopupFrame, 27, Mid(-3), 56, Mid(2), color_asframe, ColorForm::Pair, 4),
    TextStep(PopupEntries, 28, Mid(-1), color_astext, " Tagged areas", kEntryEnd),
    TextStep(PopupEntries, 28, Mid(0), color_astext, " Areas with new mail", kEntryEnd),
    TextStep(PopupEntries, 28, Mid(1), color_astext, " Tagged areas with new mail", kEntryEnd),
    TextStep(PopupLetters, 29, Mid(-1), color_asaccent, "T"),
    TextStep(PopupLetters, 40, Mid(0), color_asaccent, "n"),
    TextStep(PopupLetters, 51, Mid(1), color_asaccent, "m"),
    MadeTextStep(SelectionBar, 2, Top(3), Top(3), color_ashigh, ListRowText),
    TextStep(SelectedEntry, 28, Mid(-2), color_ashigh, " All areas", kEntryEnd),
    TextStep(SelectedLetter, 29, Mid(-2), color_ashighaccent, "A"),
    FieldStatusStep(FieldStatus),
}};
// clang-format on

// clang-format off
constexpr std::array<ColorField, 7> kFields{{
    {"Area Selection Frame Color", 28, color_asframe, true, {ListFrame, ListFrame},
     {PopupFrame, PopupFrame}, Ink::Shapes},
    {"Area Selection Text Color", 26, color_astext, false, {TitleEnds, ListRows},
     {PopupEntries, PopupLetters}},
    {"Area Highlighted Bar Color", 26, color_ashigh, false, {SelectionBar, SelectedLetter}},
    {"Area Title Bar Color", 26, color_asbar, false, {TitleBar, TitleBar}},
    {"Area Selection Accent Color", 27, color_asaccent, false, {PopupLetters, PopupLetters}},
    {"Area Selection High Accent Color", 32, color_ashighaccent, false,
     {SelectedLetter, SelectedLetter}},
    {"List Personal Messages Color", 32, color_asspecial, false, {LastRow, LastRow}},
}};
// clang-format on

constexpr ScreenTable kAreaScreen{
    .fields = kFields,
    .steps = kSteps,
    .repaintAfterKey = true,
};

}  // namespace

const ScreenTable& AreaScreenTable = kAreaScreen;

// The loop's result goes back unchanged, empty or not.
std::optional<KeyEvent> AreaScreen(ScreenInputs& inputs) {
  return FieldEditLoop(kAreaScreen, inputs);
}
