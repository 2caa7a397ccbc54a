// The journeys users make, as one table run the same way on every build: the Linux program (or
// the portable build's) in a pseudo-terminal, and hueforge.exe under Wine in one, each in a
// folder of its own laid out alike. Every case types the same keys, waits for what each key
// leads to, and checks the screen, the files and the end; the Wine run is also compared with a
// Linux run of the same journey: the same files with the same bytes, and after each step the same
// screen, cell for cell, but for the rows the step names apart (the clock, a path).
//
// To add a journey, add a row to kJourneys: its name (the journey in words), the files before,
// the steps (keys, then what the screen shows once they are taken), the exit status and the
// checks after. Journeys of two runs at once follow the table. A row that one system cannot make
// names the reason in `onlyOn`; a row waiting for a fix elsewhere carries a "pending: <what>" mark
// for the system it fails on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/main_menu_picture.h"
#include "e2e/program_fixture.h"
#include "e2e/windows_program.h"

namespace {

enum class System { Posix, Wine };

// One run of a journey as a step's check sees it.
struct Seen {
  const PtySession& screen;
  System system;
  std::string folder;  // the journey's folder on this machine

  // A path of this machine as the program names it: itself, or through Wine's Z: drive.
  std::string Named(const std::string& path) const {
    if (system == System::Posix) return path;
    std::string named = "Z:" + path;
    for (char& ch : named)
      if (ch == '/') ch = '\\';
    return named;
  }
  bool RowHas(int row, const std::string& text) const {
    return screen.RowText(row).find(text) != std::string::npos;
  }
  // The cell in PC colours, the terminal's defaults taken as light grey on black.
  bool CellIs(int column, int row, char32_t ch, int fg, int bg) const {
    const TermCell cell = WithPcDefaults(screen.Cell(column, row));
    return cell.ch == ch && cell.fg == PcToPalette(fg) && cell.bg == PcToPalette(bg);
  }
};

using Check = std::function<bool(const Seen&)>;

// A window's size; 0 rows: as it is.
struct WindowCells {
  int columns = 80;
  int rows = 0;
};

struct Step {
  std::string keys;
  Check shown;  // what the screen shows once the keys are taken
  // The screen then is the Linux one cell for cell but for these rows (the clock, a path).
  std::vector<int> rowsApart = {};
  WindowCells window = {};  // the window resized to this before the keys
};

// What a run leaves: the files below its folder with their bytes, the exit, the last screen.
struct Ending {
  const Seen& seen;
  ExitStatus exit;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> lines;

  std::string Bytes(const std::string& name) const {
    for (const auto& [file, bytes] : files)
      if (file == name) return bytes;
    return "(no file " + name + ")";
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.first);
    return names;
  }
  // The last line the program left, blank lines after it aside.
  std::string LastLine() const { return lines.empty() ? "" : lines.back(); }
  // Wine's console drawn into a terminal leaves what the program's own screen showed beside the
  // lines written after it: there a line may go on with that.
  bool HasLine(const std::string& line) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& shown) {
      return shown == line || (seen.system == System::Wine && shown.starts_with(line));
    });
  }
  // The line after the error report: the program's last, its cause.
  std::string CauseLine() const {
    const auto cause = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) {
      return line.starts_with("hueforge: ");
    });
    return cause == lines.rend() ? "" : *cause;
  }
};

using Files = std::vector<std::pair<std::string, std::string>>;

struct Journey {
  const char* name = "";  // the journey in words: the test's name
  Files before = {};      // files laid out in the folder (a name ending in "/" is a folder)
  std::function<void(const std::string& folder)> prepare = {};  // after the files: modes, say
  std::string startIn = {};                                     // the folder below it to start in
  std::vector<std::string> args = {};                           // the program's arguments
  std::vector<Step> steps = {};
  std::string endKeys = std::string(KeyBytes::Enter);  // the keys that end the program
  int exitCode = 0;
  std::function<void(const Ending&)> after = {};  // gtest expectations on the end
  // Where only one system can make the journey: that system, and why the other cannot.
  std::optional<System> onlyOn = {};
  const char* whyOnlyOn = "";
  // Why this system cannot set the journey up here, or "" (root writes read-only files, say).
  std::function<std::string(System)> cannotSetUp = {};
  // A fix another change brings: the system named skips with this text until then.
  const char* pendingOnWine = nullptr;
  const char* pendingOnPosix = nullptr;
  // The terminal set up otherwise: variables beside the usual ones, no alternate screen.
  std::vector<std::string> env = {};
  bool ignoresAlternateScreen = false;
  // On POSIX, a job-control shell's command line that starts the program ("$0"), in place of
  // the program alone, and what the screen shows once it started.
  const char* shell = nullptr;
  Check started = {};
};

// --- what the rows share -------------------------------------------------------------------

bool MenuShownAt(const Seen& s, int rows) {
  return PictureDiff(s.screen, MainMenuPicture(rows), MainMenuLegend(),
                     TerminalDefaults::AsPcColors)
      .empty();
}

bool MenuShown(const Seen& s) { return MenuShownAt(s, 25); }

Step Keys(std::string keys, Check shown, std::vector<int> rowsApart = {}) {
  return {std::move(keys), std::move(shown), std::move(rowsApart)};
}

// The message screen's rows that show the time of day and the free memory.
const std::vector<int> kMachineRows = {1, 24};
// The load command's screen is compared on its frame alone: its path row differs, and Wine's
// console spreads the list's background (light grey on blue) over the cells before it.
const std::vector<int> kPickerRows = [] {
  std::vector<int> rows;
  for (int row = 2; row <= 24; ++row) rows.push_back(row);
  return rows;
}();

std::string Times(int count, std::string_view bytes) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bytes;
  return out;
}

const std::string kSaveQuestion = "Save changes (Y/N)";
// A name with a letter code page 437 lacks (日ü.COL).
const char* const kUndrawableName = "\u65e5\u00fc.COL";
constexpr std::string_view kHome = "\x1b[H", kEnd = "\x1b[F", kDelete = "\x1b[3~";

// M, Right on the first field (the user's text colour: 15 on 0 becomes 15 on 1), Esc. (Wine's
// console loses a background after light grey, so no journey makes light grey on a colour.)
std::vector<Step> ChangeAColour() {
  return {Keys(
              "m",
              [](const Seen& s) {
                return s.CellIs(1, 8, U'H', 15, 0) && s.CellIs(79, 25, U'5', 15, 1);
              },
              kMachineRows),
          Keys(
              std::string(KeyBytes::Right),
              [](const Seen& s) {
                return s.CellIs(1, 8, U'H', 15, 1) && s.CellIs(79, 25, U'1', 15, 1);
              },
              kMachineRows),
          Keys(std::string(KeyBytes::Esc), MenuShown)};
}

// Q and Y: the name entry, its field showing `offered`.
std::vector<Step> ToNameEntry(const std::string& offered) {
  return {
      Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); }),
      Keys("y", [offered](const Seen& s) { return s.RowHas(17, "Enter filename " + offered); })};
}

// In the name entry: the offered name of `length` characters erased, `name` typed.
Step TypeName(int length, const std::string& name) {
  return Keys(Times(length, KeyBytes::Backspace) + name,
              [name](const Seen& s) { return s.RowHas(17, "Enter filename " + name); });
}

// The window resized, then the keys.
Step Resized(WindowCells window, std::string keys, Check shown) {
  return {std::move(keys), std::move(shown), {}, window};
}

// The message screen laid out on `rows` rows: its status bar and the program's status line at
// the bottom.
bool MessageScreenAt(const Seen& s, int rows) {
  return s.RowHas(rows - 1, "Area: [FIDO] PAVIX.028") && s.RowHas(rows, "Change ");
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// The user's file, and the same after ChangeAColour.
const std::string kOwnFile = ColorFile({{"color_msgtext", 15}});
const std::string kOwnFileChanged = ColorFile({{"color_msgtext", 31}});

// The file is the user's with the change, nothing else is in the folder but `others`, and the
// closing lines name where it went.
void SavedAs(const Ending& end, const std::string& name, std::vector<std::string> others = {}) {
  EXPECT_EQ(end.Bytes(name), kOwnFileChanged);
  others.push_back(name);
  std::sort(others.begin(), others.end());
  EXPECT_EQ(end.Names(), others);
  const std::string line = "Color scheme saved to " + end.seen.Named(end.seen.folder + "/" + name);
  EXPECT_TRUE(end.HasLine(line)) << line << "\n" << end.seen.screen.Picture();
}

const char* const kNoMouseUnderWine = "Wine does not decode mouse reports in a pseudo-terminal";

// The keys screen as K opens it, color_msgbaraccent (row 19) at its default, yellow on blue.
Step OpenTheKeysScreen() {
  return Keys("k", [](const Seen& s) {
    return s.RowHas(1, " All 35 colors in the order of the color file") &&
           s.RowHas(19, " color_msgbaraccent   30  Sample text") &&
           s.RowHas(25, "Change color_asbar ") && s.CellIs(27, 19, U'S', 14, 1);
  });
}

// Up on color_msgbaraccent: white on blue, its entry marked.
Step AccentUp(std::string reach) {
  return Keys(std::move(reach) + std::string(KeyBytes::Up), [](const Seen& s) {
    return s.RowHas(25, "Change color_msgbaraccent ") &&
           s.RowHas(19, " color_msgbaraccent   31  Sample text") && s.CellIs(27, 19, U'S', 15, 1) &&
           s.CellIs(2, 19, U'c', 15, 1);
  });
}

// Job control: Ctrl+Z under a shell that says so and waits for a line, then "fg".
constexpr std::string_view kCtrlZ = "\x1a";
constexpr const char* kStopThenFg = "set -m; \"$0\"; echo stopped $?; read line; fg";
constexpr const char* kNoJobControlUnderWine =
    "Wine has no job control: its console programs are not stopped and continued by a shell";

constexpr const char* kTerminalSetUpOnPosixOnly =
    "TERM and the locale set up the POSIX program's terminal; the Windows program writes to a "
    "console, which Wine then shows in a terminal its own way";

// The program holds the terminal: its screen, not the shell's.
bool Taken(const Seen& s) { return s.screen.Props().altScreen; }

// Stopped with the terminal given back: the shell's screen and modes, the shell's line.
bool Stopped(const Seen& s) {
  const TermProps props = s.screen.Props();
  return s.RowHas(1, "stopped 148") && !props.altScreen && props.cursorVisible &&
         props.mouse == 0 && s.screen.LineSettingsRestored();
}

// The menu by its text, where the terminal shows its colours or lines its own way.
bool MenuTextShown(const Seen& s) { return s.RowHas(22, "[Q] Quit") && s.RowHas(8, "[M] Message"); }

std::vector<Step> QuitAfterTheMessageScreen() {
  return {Keys(
              "m", [](const Seen& s) { return MessageScreenAt(s, 25); }, kMachineRows),
          Keys(std::string(KeyBytes::Esc), MenuTextShown),
          Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); })};
}

// The message screen and the menu, then the end in a terminal set up otherwise: the closing
// lines start in column 1 in their colours, the rest is in the terminal's own.
Journey EndsCleanIn(const char* name, std::vector<std::string> env,
                    bool ignoresAlternateScreen = false, bool posixOnly = false) {
  Journey journey{
      .name = name,
      .steps = QuitAfterTheMessageScreen(),
      .endKeys = "n",
      .after = [](const Ending& end) { EXPECT_EQ(ClosingTextProblems(end.seen.screen), ""); },
      .env = std::move(env),
      .ignoresAlternateScreen = ignoresAlternateScreen,
      .started = MenuTextShown,
  };
  if (posixOnly) {
    journey.onlyOn = System::Posix;
    journey.whyOnlyOn = kTerminalSetUpOnPosixOnly;
  }
  return journey;
}

// --- the journeys --------------------------------------------------------------------------

const Journey kJourneys[] = {
    {
        .name = "StartBesideOnesOwnColourFileChangeAColourAndSaveUnderTheOfferedName",
        .before = {{"PAVIX.COL", kOwnFile}},
        .steps = Then(ChangeAColour(), ToNameEntry("PAVIX.COL")),
        .after = [](const Ending& end) { SavedAs(end, "PAVIX.COL"); },
    },
    {
        .name = "ANameTypedWithoutAFolderSavesOverThatFileBesideIt",
        .before = {{"PAVIX.COL", kOwnFile}, {"mine.COL", "old"}},
        .steps = Then(Then(ChangeAColour(), ToNameEntry("PAVIX.COL")), {TypeName(9, "mine.COL")}),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), kOwnFile);
              SavedAs(end, "mine.COL", {"PAVIX.COL"});
            },
    },
    {
        .name = "ANameTypedInASubfolderSavesOverThatFileThere",
        .before = {{"PAVIX.COL", kOwnFile}, {"sub/", ""}, {"sub/mine.COL", "old"}},
        .steps =
            Then(Then(ChangeAColour(), ToNameEntry("PAVIX.COL")), {TypeName(9, "sub/mine.COL")}),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), kOwnFile);
              // The closing line names the file as the system does.
              SavedAs(end, "sub/mine.COL", {"PAVIX.COL"});
            },
    },
    {
        .name = "ANameTypedWithAFolderThatDoesNotExistIsWrittenIntoTheCurrentFolder",
        .before = {{"PAVIX.COL", kOwnFile}},
        .steps =
            Then(Then(ChangeAColour(), ToNameEntry("PAVIX.COL")), {TypeName(9, "nodir/mine.COL")}),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), kOwnFile);
              SavedAs(end, "mine.COL", {"PAVIX.COL"});
            },
    },
    {
        // "PAVIX.COL": Home, "my", Delete five times, End, Left four times, "_1". (Under Wine a
        // closing line longer than 71 characters wraps: the name is kept short.)
        .name = "TheNameIsEditedAsALineWhereTheCursorStands",
        .before = {{"PAVIX.COL", kOwnFile}},
        .steps = Then(Then(ChangeAColour(), ToNameEntry("PAVIX.COL")),
                      {Keys(std::string(kHome) + "my" + Times(5, kDelete),
                            [](const Seen& s) {
                              return s.RowHas(17, "Enter filename my.COL\u2592") &&
                                     s.screen.CursorColumn() == 30;
                            }),
                       Keys(std::string(kEnd) + Times(4, KeyBytes::Left) + "_1",
                            [](const Seen& s) {
                              return s.RowHas(17, "Enter filename my_1.COL\u2592") &&
                                     s.screen.CursorColumn() == 32;
                            })}),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), kOwnFile);
              SavedAs(end, "my_1.COL", {"PAVIX.COL"});
            },
    },
    {
        // "..", a, b, c, then top.COL, from row 4; into b and back, the bar is on b again.
        .name = "LoadAnotherFileThroughThePickerIntoASubfolderAndBackThroughTheParentAndSaveIt",
        .before = {{"a/", ""}, {"b/", ""}, {"c/", ""}, {"top.COL", kOwnFile}},
        .steps =
            Then({Keys(
                      "l", [](const Seen& s) { return s.RowHas(8, "top.COL"); }, kPickerRows),
                  Keys(
                      Times(2, KeyBytes::Down),
                      [](const Seen& s) { return s.CellIs(15, 6, U'b', 0, 3); }, kPickerRows),
                  Keys(
                      std::string(KeyBytes::Enter),
                      [](const Seen& s) { return s.RowHas(4, "..") && !s.RowHas(8, "top.COL"); },
                      kPickerRows),
                  Keys(
                      std::string(KeyBytes::Enter),
                      [](const Seen& s) {
                        return s.RowHas(8, "top.COL") && s.CellIs(15, 6, U'b', 0, 3) &&
                               !s.CellIs(15, 4, U'.', 0, 3);
                      },
                      kPickerRows),
                  Keys(
                      Times(2, KeyBytes::Down),
                      [](const Seen& s) { return s.CellIs(15, 8, U't', 0, 3); }, kPickerRows),
                  Keys(std::string(KeyBytes::Enter), MenuShown)},
                 Then(ChangeAColour(), ToNameEntry("top.COL"))),
        .after = [](const Ending& end) { SavedAs(end, "top.COL"); },
    },
    {
        .name = "ANameWithLettersOutsideAsciiPickedShownAndSavedUnderANewNameTypedWithThem",
        .before = {{"Gr\u00fc\u00dfe.COL", kOwnFile}},
        .steps =
            Then({Keys(
                      "l", [](const Seen& s) { return s.RowHas(5, "Gr\u00fc\u00dfe.COL"); },
                      kPickerRows),
                  Keys(
                      std::string(KeyBytes::Down),
                      [](const Seen& s) { return s.CellIs(15, 5, U'G', 0, 3); }, kPickerRows),
                  Keys(std::string(KeyBytes::Enter), MenuShown)},
                 Then(ToNameEntry("Gr\u00fc\u00dfe.COL"), {TypeName(9, "Tsch\u00fc\u00df.col")})),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("Gr\u00fc\u00dfe.COL"), kOwnFile);
              EXPECT_EQ(end.Bytes("Tsch\u00fc\u00df.col"), kOwnFile);
              EXPECT_EQ(end.Names(),
                        (std::vector<std::string>{"Gr\u00fc\u00dfe.COL", "Tsch\u00fc\u00df.col"}));
              const std::string line = "Color scheme saved to " +
                                       end.seen.Named(end.seen.folder + "/Tsch\u00fc\u00df.col");
              EXPECT_TRUE(end.HasLine(line)) << line << "\n" << end.seen.screen.Picture();
            },
    },
    {
        // 日 is not in code page 437: "?" shows in its place, the file keeps its name.
        .name = "ANameThatCannotBeDrawnShowsAQuestionMarkAndIsWrittenUnderItsOwnName",
        .before = {{kUndrawableName, "color_msgtext 5\r\n"}},
        .steps = Then({Keys(
                           "l", [](const Seen& s) { return s.RowHas(5, "?\u00fc.COL"); },
                           kPickerRows),
                       Keys(
                           std::string(KeyBytes::Down),
                           [](const Seen& s) { return s.CellIs(15, 5, U'?', 0, 3); }, kPickerRows),
                       Keys(std::string(KeyBytes::Enter), MenuShown)},
                      ToNameEntry("?\u00fc.COL")),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Names(), std::vector<std::string>{kUndrawableName});
              EXPECT_NE(end.Bytes(kUndrawableName).find("color_msgquote      14\r\n"),
                        std::string::npos);
            },
    },
    {
        // Home, then ж, which code page 437 lacks.
        .name = "ALetterTypedThatCannotBeDrawnShowsAQuestionMarkAndIsWrittenAsTyped",
        .before = {{kUndrawableName, "color_msgtext 5\r\n"}},
        .steps = Then(ToNameEntry("PAVIX.COL"),
                      {Keys(std::string(kHome) + "\u0436",
                            [](const Seen& s) {
                              return s.RowHas(17, "Enter filename ?PAVIX.COL");
                            })}),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Names(),
                        (std::vector<std::string>{"\u0436PAVIX.COL", kUndrawableName}));
            },
    },
    {
        .name = "StartedOnAFileEscInThePickerKeepsItsNameOffered",
        .before = {{"MY.COL", "color_msgtext 5\r\n"}, {"blue.COL", "color_msgtext 6\r\n"}},
        .args = {"MY.COL"},
        .steps = Then({Keys(
                           "l", [](const Seen& s) { return s.RowHas(6, "MY.COL"); }, kPickerRows),
                       Keys(std::string(KeyBytes::Esc), MenuShown)},
                      ToNameEntry("MY.COL")),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Names(), (std::vector<std::string>{"MY.COL", "blue.COL"}));
              EXPECT_NE(end.Bytes("MY.COL").find("color_msgtext       5\r\n"), std::string::npos);
              EXPECT_EQ(end.Bytes("blue.COL"), "color_msgtext 6\r\n");
            },
    },
    {
        // The list under its full path (under Wine through its Z: drive, with the DOS
        // separators); the file picked is saved without asking whether it changed since it was read.
        .name = "ThePickerListsTheFolderByItsFullPathAndTheFilePickedIsSavedInTheColourFileForm",
        .before = {{"blue.COL", "color_msgtext 5\nnonsense\n"}},
        .steps = Then({Keys(
                           "l",
                           [](const Seen& s) {
                             return s.RowHas(3, s.Named(s.folder + "/*.COL")) &&
                                    s.RowHas(4, "..") && s.RowHas(5, "blue.COL");
                           },
                           kPickerRows),
                       Keys(
                           std::string(KeyBytes::Down),
                           [](const Seen& s) { return s.CellIs(15, 5, U'b', 0, 3); }, kPickerRows),
                       Keys(std::string(KeyBytes::Enter), MenuShown)},
                      ToNameEntry("blue.COL")),
        .after =
            [](const Ending& end) {
              EXPECT_NE(end.Bytes("blue.COL").find("color_msgtext       5\r\n"), std::string::npos);
              EXPECT_EQ(end.Names(), std::vector<std::string>{"blue.COL"}) << "no file left";
            },
    },
    {
        // The name field is 40 wide: a longer name shows its end after a mark.
        .name = "AFilePickedAboveTheStartingFolderIsOfferedByItsFullName",
        .before = {{"work/", ""}, {"x.COL", "color_msgtext 5\r\n"}},
        .startIn = "work",
        .steps = {Keys(
                      "l", [](const Seen& s) { return s.RowHas(4, ".."); }, kPickerRows),
                  Keys(
                      std::string(KeyBytes::Enter),
                      [](const Seen& s) { return s.RowHas(5, "work") && s.RowHas(6, "x.COL"); },
                      kPickerRows),
                  Keys(
                      Times(2, KeyBytes::Down),
                      [](const Seen& s) { return s.CellIs(15, 6, U'x', 0, 3); }, kPickerRows),
                  Keys(std::string(KeyBytes::Enter), MenuShown),
                  Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); }),
                  Keys(
                      "y",
                      [](const Seen& s) {
                        const std::string full = s.Named(s.folder + "/x.COL");
                        const std::string shown =
                            full.size() <= 40 ? full : "\u25C4" + full.substr(full.size() - 39);
                        return s.RowHas(17, "Enter filename " + shown);
                      },
                      {17})},
    },
    {
        // M, then Space, Up and Right recolour the quoted text, and Esc gives the menu back.
        .name = "AColourScreenEditedAndLeftThenSavedUnderTheNameOfferedForANewFile",
        .steps = {Keys(
                      "m",
                      [](const Seen& s) {
                        return s.CellIs(2, 10, U'H', 14, 0) && s.CellIs(79, 25, U'7', 15, 1);
                      },
                      kMachineRows),
                  Keys(
                      std::string(" ") + std::string(KeyBytes::Up) + std::string(KeyBytes::Right),
                      [](const Seen& s) {
                        return s.CellIs(2, 10, U'H', 15, 1) && s.CellIs(1, 8, U'H', 7, 0) &&
                               s.screen.RowText(25).starts_with("Change Quoted Text Colors ");
                      },
                      kMachineRows),
                  Keys(std::string(KeyBytes::Esc), MenuShown),
                  Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); }),
                  Keys("y", [](const Seen& s) { return s.RowHas(17, "Enter filename"); })},
        .after = [](const Ending& end) { EXPECT_EQ(end.Names().size(), 1u); },
    },
    {
        .name = "AColourVisionViewOnTheMessageScreenChangesTheCells",
        .steps =
            {Keys(
                 "m",
                 [](const Seen& s) { return s.CellIs(2, 6, U'M', 3, 0); }, kMachineRows),
             // Protan: the kludge lines' cyan as the nearest of sixteen, and the note.
             Keys(
                 "v",
                 [](const Seen& s) {
                   return s.RowHas(25, "view: protan ~") && s.CellIs(2, 6, U'M', 7, 0);
                 },
                 kMachineRows),
             Keys(std::string(KeyBytes::Esc), MenuShown),
             Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); })},
        .endKeys = "n",
        .after = [](const Ending& end) { EXPECT_EQ(end.Names(), std::vector<std::string>{}); },
    },
    {
        // The find dialog's frame, blue on black at 1.5:1, made light blue (4.1:1) by C; then G
        // takes the amber scheme over every colour, and the save writes what --print writes.
        .name = "CMakesAFieldReadableWhileEditingThenABuiltInSchemeIsTakenAndSaved",
        .steps = Then(
            {Keys("f", [](const Seen& s) { return s.RowHas(25, "color-code:   1"); }),
             Keys("c",
                  [](const Seen& s) {
                    return s.RowHas(25, "contrast  4.1:1") && s.RowHas(25, "color-code:   9");
                  }),
             Keys(std::string(KeyBytes::Esc), MenuShown),
             Keys("g", [](const Seen& s) { return s.RowHas(1, "Schemes"); }, {1}),
             Keys(Times(2, KeyBytes::Down),
                  [](const Seen& s) { return s.RowHas(10, "amber monochrome"); }, {1}),
             Keys(std::string(KeyBytes::Enter), MenuShown),
             Keys(
                 "m", [](const Seen& s) { return s.RowHas(25, "color-code:  14"); }, kMachineRows),
             Keys(std::string(KeyBytes::Esc), MenuShown)},
            ToNameEntry("PAVIX.COL")),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Names(), std::vector<std::string>{"PAVIX.COL"});
              EXPECT_EQ(end.Bytes("PAVIX.COL"),
                        RunOffTerminal({"--print", "--scheme", "amber"}, end.seen.folder).out);
            },
    },
    {
        .name = "AReadOnlyFileSavedIsRefusedAndTheLastLineNamesTheError",
        .before = {{"PAVIX.COL", kOwnFile}},
        .prepare =
            [](const std::string& folder) { ::chmod((folder + "/PAVIX.COL").c_str(), 0444); },
        .steps = Then(Then(ChangeAColour(), ToNameEntry("PAVIX.COL")),
                      {Keys(std::string(KeyBytes::Enter),
                            [](const Seen& s) {
                              return s.RowHas(17, "File access denied (error 5)") &&
                                     s.RowHas(18, "Try another name (Y/N)");
                            })}),
        .endKeys = "n",
        .exitCode = 5,
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), kOwnFile);
              EXPECT_EQ(end.Names(), std::vector<std::string>{"PAVIX.COL"}) << "nothing left";
              const std::vector<std::string> report = ReportLines(5, "File access denied");
              EXPECT_TRUE(end.HasLine(report[4])) << end.seen.screen.Picture();
              const std::string cause = "hueforge: cannot write 'PAVIX.COL': ";
              if (end.seen.system == System::Posix) {
                EXPECT_EQ(end.LastLine(), end.CauseLine()) << "the cause comes last";
              }
              EXPECT_TRUE(end.CauseLine().starts_with(cause)) << end.seen.screen.Picture();
              EXPECT_GT(end.CauseLine().size(), cause.size());
              EXPECT_EQ(end.CauseLine().find("Unknown error"), std::string::npos);
            },
        .cannotSetUp = [](System system) -> std::string {
          return system == System::Posix && ::geteuid() == 0 ? "root may write a read-only file"
                                                             : "";
        },
    },
    {
        // During the save itself every signal that ends the program waits for it: the signal
        // table and the kills at each step of the save are POSIX tests of their own.
        .name = "CtrlCAtAnyPointHereAtTheNameEntryEndsWith255AndLeavesTheFileWhole",
        .before = {{"PAVIX.COL", kOwnFile}},
        .steps = Then(ChangeAColour(), ToNameEntry("PAVIX.COL")),
        .endKeys = std::string(KeyBytes::CtrlC),
        .exitCode = 255,
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), kOwnFile);
              EXPECT_EQ(end.Names(), std::vector<std::string>{"PAVIX.COL"}) << "nothing left";
            },
    },
    {
        .name = "ADriveEntryInThePickerAtTheRootOfADriveOpensThatDrive",
        .steps = {Keys("l", [](const Seen& s) { return s.RowHas(4, ".."); }, {3}),
                  // Up to the root: Home puts the bar on ".." after each step up.
                  Keys(std::string(KeyBytes::Enter) + "\x1b[H" + std::string(KeyBytes::Enter) +
                           "\x1b[H" + std::string(KeyBytes::Enter) + "\x1b[H",
                       [](const Seen& s) { return s.RowHas(3, "Z:\\*.COL"); }, {3}),
                  Keys(std::string(KeyBytes::Down) + std::string(KeyBytes::Up),
                       [](const Seen& s) { return s.RowHas(4, "[-C-]"); }),
                  Keys(std::string(KeyBytes::Enter),
                       [](const Seen& s) { return s.RowHas(3, "C:\\"); }),
                  Keys(std::string(KeyBytes::Esc), MenuShown),
                  Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); })},
        .endKeys = "n",
        .onlyOn = System::Wine,
        .whyOnlyOn = "a POSIX system has no drives",
    },
    {
        .name = "ResizeTheWindowOnEveryScreenAndInEveryBoxSmallerLargerBelow80x25AndBack",
        .steps =
            {Resized({80, 40}, "", [](const Seen& s) { return MenuShownAt(s, 40); }),
             Keys("m", [](const Seen& s) { return MessageScreenAt(s, 40); }),
             Keys(std::string(KeyBytes::F1), [](const Seen& s) { return s.RowHas(7, "Help"); }),
             Resized({80, 25}, "",
                     [](const Seen& s) { return s.RowHas(7, "Help") && s.RowHas(25, "Change "); }),
             Keys("x",
                  [](const Seen& s) { return MessageScreenAt(s, 25) && !s.RowHas(7, "Help"); }),
             Resized({80, 20}, "",
                     [](const Seen& s) {
                       return s.RowHas(1, "HUEFORGE needs 80x25; this window is 80x20");
                     }),
             Resized({80, 30}, "", [](const Seen& s) { return MessageScreenAt(s, 30); }),
             Keys(std::string(KeyBytes::Esc), [](const Seen& s) { return MenuShownAt(s, 30); }),
             Keys("l", [](const Seen& s) { return s.RowHas(4, ".."); }),
             Resized({100, 50}, "",
                     [](const Seen& s) { return s.RowHas(4, "..") && s.RowHas(45, "Load File"); }),
             Keys(std::string(KeyBytes::Esc), [](const Seen& s) { return MenuShownAt(s, 50); }),
             Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); }),
             Keys("y", [](const Seen& s) { return s.RowHas(17, "Enter filename PAVIX.COL"); }),
             TypeName(9, "mi"),
             Resized({80, 25}, "",
                     [](const Seen& s) {
                       return s.RowHas(17, "Enter filename mi") &&
                              s.CellIs(1, 25, U'\u2514', 3, 0) && s.CellIs(80, 25, U'\u2518', 3, 0);
                     })},
        .endKeys = "ne.COL" + std::string(KeyBytes::Enter),
        .after =
            [](const Ending& end) { EXPECT_EQ(end.Names(), std::vector<std::string>{"mine.COL"}); },
        .onlyOn = System::Posix,
        .whyOnlyOn = "Wine's console in a terminal does not pass a resize of the terminal on to "
                     "the program; the console module's test resizes a console buffer instead",
    },
    {
        .name = "TheContrastNoteWhileEditingSaysAZeroIsReadAsUnsetBeforeItIsSaved",
        .steps = Then({Keys(
                           "m" + Times(7, KeyBytes::Down),
                           [](const Seen& s) {
                             return s.RowHas(25, "Change Text Colors ") &&
                                    s.RowHas(25, "0 read as unset") &&
                                    s.CellIs(48, 25, U'0', 14, 1) && s.CellIs(1, 8, U'H', 0, 0);
                           },
                           kMachineRows),
                       Keys(
                           std::string(KeyBytes::Up),
                           [](const Seen& s) {
                             return s.RowHas(25, "contrast  1.5:1") && s.CellIs(48, 25, U'c', 14, 1);
                           },
                           kMachineRows),
                       Keys(
                           std::string(KeyBytes::Down),
                           [](const Seen& s) { return s.RowHas(25, "0 read as unset"); },
                           kMachineRows),
                       Keys(std::string(KeyBytes::Esc), MenuShown)},
                      ToNameEntry("PAVIX.COL")),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), ColorFile({{"color_msgtext", 0}}));
            },
    },
    {
        .name = "EveryColourByItsKeyOnTheKeysScreenTheOneOnNoMockUpEditedAndSaved",
        .steps = Then({OpenTheKeysScreen(), AccentUp(std::string(16, ' ')),
                       Keys(std::string(KeyBytes::Esc), MenuShown)},
                      ToNameEntry("PAVIX.COL")),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), ColorFile({{"color_msgbaraccent", 31}}));
            },
    },
    {
        .name = "HelpOnTheMenuListsTheMenusKeysAndOnAColourScreenItsOwn",
        .steps = {Keys(std::string(KeyBytes::F1),
                       [](const Seen& s) {
                         return s.RowHas(7, "Help") && s.RowHas(9, "M     Message screen") &&
                                s.RowHas(14, "K     All colors by key") &&
                                s.RowHas(17, "Q     Quit, then save");
                       }),
                  Keys(std::string(KeyBytes::Esc), MenuShown),
                  Keys(
                      "m" + std::string(KeyBytes::F1),
                      [](const Seen& s) {
                        return s.RowHas(12, "SPACE Change field") &&
                               !s.RowHas(14, "All colors by key");
                      },
                      kMachineRows),
                  Keys(std::string(KeyBytes::Esc), MenuShown),
                  Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); })},
        .endKeys = "n",
        .after = [](const Ending& end) { EXPECT_EQ(end.Names(), std::vector<std::string>{}); },
    },
    {
        .name = "AClickOnAMenuLineOpensItAndAClickOnAnEntryOfTheKeysScreenPicksIt",
        .steps = Then({Keys(Click(40, 18),
                            [](const Seen& s) { return s.RowHas(25, "Change color_asbar "); }),
                       AccentUp(Click(30, 19)), Keys(std::string(KeyBytes::Esc), MenuShown),
                       Keys(Click(20, 8),
                            [](const Seen& s) { return s.RowHas(25, "Change Text Colors "); }),
                       Keys(std::string(KeyBytes::Esc), MenuShown)},
                      ToNameEntry("PAVIX.COL")),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), ColorFile({{"color_msgbaraccent", 31}}));
            },
        .onlyOn = System::Posix,
        .whyOnlyOn = kNoMouseUnderWine,
    },
    {
        .name = "CtrlZStopsItWithTheTerminalGivenBackAndFgBringsItBackToGoOnEditing",
        .steps = Then({Keys("m", [](const Seen& s) { return MessageScreenAt(s, 25); }),
                       Keys(std::string(kCtrlZ), Stopped),
                       Keys(std::string(KeyBytes::Enter),
                            [](const Seen& s) { return Taken(s) && MessageScreenAt(s, 25); }),
                       Keys(std::string(KeyBytes::Right),
                            [](const Seen& s) { return s.CellIs(1, 8, U'H', 7, 1); }),
                       Keys(std::string(KeyBytes::Esc), MenuShown)},
                      ToNameEntry("PAVIX.COL")),
        .after =
            [](const Ending& end) {
              EXPECT_EQ(end.Bytes("PAVIX.COL"), ColorFile({{"color_msgtext", 23}}));
            },
        .onlyOn = System::Posix,
        .whyOnlyOn = kNoJobControlUnderWine,
        .shell = kStopThenFg,
    },
    {
        .name = "StartedInTheBackgroundItWaitsAndFgStartsIt",
        .steps = {Keys(std::string(KeyBytes::Enter),
                       [](const Seen& s) { return Taken(s) && MenuShown(s); }),
                  Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); })},
        .endKeys = "n",
        .onlyOn = System::Posix,
        .whyOnlyOn = kNoJobControlUnderWine,
        .shell = "set -m; \"$0\" & echo started; read line; fg",
        .started = [](const Seen& s) { return s.RowHas(1, "started") && !Taken(s); },
    },
    {
        .name = "KeysTypedJustBeforeCtrlZAreTakenOnceItIsBroughtBack",
        .steps = {Keys("m" + std::string(kCtrlZ), Stopped),
                  Keys(std::string(KeyBytes::Enter),
                       [](const Seen& s) { return Taken(s) && MessageScreenAt(s, 25); }),
                  Keys(std::string(KeyBytes::Esc), MenuShown),
                  Keys("q", [](const Seen& s) { return s.RowHas(12, kSaveQuestion); })},
        .endKeys = "n",
        .onlyOn = System::Posix,
        .whyOnlyOn = kNoJobControlUnderWine,
        .shell = kStopThenFg,
    },
    EndsCleanIn("TheProgramEndsCleanInGnuScreenWithoutTheAlternateScreen", {"TERM=screen"}, true),
    EndsCleanIn("OnALightBackgroundTheClosingLinesKeepTheirColoursAndTheRestIsTheTerminals", {}),
    EndsCleanIn("TheProgramEndsCleanOnTheLinuxConsole", {"TERM=linux"}, false, true),
    EndsCleanIn("TheProgramEndsCleanInTheCLocale", {"LANG=C"}, false, true),
};
// --- running a journey ---------------------------------------------------------------------

PtyOptions OptionsFor(const Journey& journey, System system, const std::string& workDir) {
  PtyOptions options = system == System::Wine ? UnderWine(workDir, journey.args) : PtyOptions{};
  options.workDir = workDir;
  if (system == System::Posix && !journey.args.empty()) {
    options.argv = {HueforgeProgram()};
    options.argv.insert(options.argv.end(), journey.args.begin(), journey.args.end());
  }
  if (journey.shell != nullptr && system == System::Posix)
    options.argv = {"/bin/sh", "-c", journey.shell, HueforgeProgram()};
  options.env.insert(options.env.end(), journey.env.begin(), journey.env.end());
  options.ignoresAlternateScreen = journey.ignoresAlternateScreen;
  return options;
}

// Keys as a trace shows them: control bytes as \xNN.
std::string DescribeKeys(std::string_view keys) {
  std::string text;
  for (const char ch : keys) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F) {
      text += ch;
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      text += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    }
  }
  return text;
}

// The screen as PC colours show it: the terminal's defaults as light grey on black, a blank's
// foreground and blinking and a full block's background, which no one sees, left out.
using Cells = std::vector<std::vector<TermCell>>;
Cells ScreenCells(const PtySession& s) {
  Cells rows(s.Rows());
  for (int row = 1; row <= s.Rows(); ++row) {
    for (int column = 1; column <= s.Columns(); ++column) {
      TermCell cell = WithPcDefaults(s.Cell(column, row));
      if (cell.ch == U' ') {
        cell.fg = 0;
        cell.blink = false;
      }
      if (cell.ch == U'\u2588') cell.bg = 0;
      rows[row - 1].push_back(cell);
    }
  }
  return rows;
}

// The first cell of each row in which two screens differ, one row a line; empty when alike
// but for the rows apart.
std::string CellsDiff(const Cells& wine, const Cells& linux, const std::vector<int>& rowsApart) {
  std::string diff;
  for (std::size_t row = 0; row < wine.size() && row < linux.size(); ++row) {
    if (std::find(rowsApart.begin(), rowsApart.end(), row + 1) != rowsApart.end()) continue;
    for (std::size_t column = 0; column < wine[row].size(); ++column) {
      if (column < linux[row].size() && wine[row][column] == linux[row][column]) continue;
      diff += "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
              ": under Wine " + DescribeCell(wine[row][column]) + ", on Linux " +
              (column < linux[row].size() ? DescribeCell(linux[row][column]) : "none") + "\n";
      break;
    }
  }
  return diff;
}

struct Recorded {
  std::vector<Cells> screens;  // after each step
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> lines;
  ExitStatus exit;
};

void LayOut(const Journey& journey, const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : journey.before) {
    if (name.ends_with("/")) {
      std::filesystem::create_directories(folder + "/" + name);
    } else {
      WriteFileBytes(folder + "/" + name, bytes);
    }
  }
  if (journey.prepare) journey.prepare(folder);
}

// Runs the journey in folder on one system; the checks of its steps and its end as gtest
// expectations. With the Linux run's screens (`alike`), each screen is also compared with
// Linux's: under Wine it is read until it matches or the limit passes, since Wine's console
// may show a frame in parts.
void RunJourney(const Journey& journey, System system, const std::string& folder, Recorded& run,
                const Recorded* alike = nullptr) {
  LayOut(journey, folder);
  const std::string startDir = journey.startIn.empty() ? folder : folder + "/" + journey.startIn;
  PtySession s;
  const Seen seen{s, system, folder};
  ASSERT_TRUE(s.Start(OptionsFor(journey, system, startDir)));
  // On Linux each step is waited out, then checked; under Wine, whose console gives no sign of a
  // program waiting for keys, and below a shell, whose wait hides the program's, the screen is
  // read until it shows what the step leads to.
  const auto await = [&](const Check& shown) {
    if (system == System::Posix && journey.shell == nullptr) return s.WaitIdle() && shown(seen);
    return s.WaitUntil([&] { return shown(seen); }, kWineWaitMs);
  };
  ASSERT_TRUE(await(journey.started ? journey.started : MenuShown)) << s.Picture();
  if (system == System::Wine) {
    ASSERT_TRUE(EchoOffAsAConsole(s));
  }
  for (std::size_t i = 0; i < journey.steps.size(); ++i) {
    const Step& step = journey.steps[i];
    SCOPED_TRACE("keys " + DescribeKeys(step.keys));
    if (step.window.rows > 0) s.Resize(step.window.columns, step.window.rows);
    s.Send(step.keys);
    const auto diff = [&] {
      return alike ? CellsDiff(ScreenCells(s), alike->screens[i], step.rowsApart) : "";
    };
    if (!await([&](const Seen& now) { return step.shown(now) && diff().empty(); })) {
      ASSERT_TRUE(step.shown(seen)) << s.Picture();
      ADD_FAILURE() << "the screen is not the Linux one:\n" << diff() << s.Picture();
    }
    run.screens.push_back(ScreenCells(s));
  }
  s.Send(journey.endKeys);
  run.exit = s.WaitExit();
  run.lines = s.Lines();
  for (const std::string& name : FilesBelow(folder))
    run.files.emplace_back(name, ReadFileBytes(folder + "/" + name));
  EXPECT_TRUE(run.exit.exited) << s.Picture();
  EXPECT_EQ(run.exit.code, journey.exitCode) << s.Picture();
  if (journey.after) journey.after(Ending{seen, run.exit, run.files, run.lines});
  if (system == System::Posix) {
    EXPECT_EQ(TerminalGivenBackProblems(s), "");  // its probe scrolls the screen: last
  }
}

// Why the journey does not run on this system, or "".
std::string SkipReason(const Journey& journey, System system) {
  if (journey.onlyOn && *journey.onlyOn != system) return journey.whyOnlyOn;
  const char* pending = system == System::Wine ? journey.pendingOnWine : journey.pendingOnPosix;
  if (pending != nullptr) return pending;
  std::string why;
  if (system == System::Wine && !WindowsProgramRuns(why)) return why;
  return journey.cannotSetUp ? journey.cannotSetUp(system) : "";
}

class JourneysE2E : public testing::TestWithParam<std::tuple<Journey, System>> {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }
  std::string dir_;
};

TEST_P(JourneysE2E, Made) {
  const auto& [journey, system] = GetParam();
  if (const std::string why = SkipReason(journey, system); !why.empty()) GTEST_SKIP() << why;
  const bool besideLinux = system == System::Wine && SkipReason(journey, System::Posix).empty();
  if (!besideLinux) {
    Recorded run;
    RunJourney(journey, system, dir_ + "/run", run);
    return;
  }
  // Under Wine, beside the same journey on Linux.
  Recorded linux;
  {
    SCOPED_TRACE("the Linux run beside it");
    RunJourney(journey, System::Posix, dir_ + "/linux", linux);
  }
  if (HasFatalFailure()) return;
  Recorded wine;
  RunJourney(journey, System::Wine, dir_ + "/windows", wine, &linux);
  EXPECT_EQ(wine.files, linux.files) << "the files written";
}

void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.name; }

std::string TestName(const testing::TestParamInfo<JourneysE2E::ParamType>& info) {
  const auto& [journey, system] = info.param;
  return std::string(system == System::Wine ? "UnderWine_" : "OnPosix_") + journey.name;
}

INSTANTIATE_TEST_SUITE_P(Table, JourneysE2E,
                         testing::Combine(testing::ValuesIn(kJourneys),
                                          testing::Values(System::Posix, System::Wine)),
                         TestName);

// --- two runs at once ------------------------------------------------------------------------

// One file with a name in each of two folders (hard links), a run in each: M, Right (once, or
// twice), Esc, Q, Y, then Enter in both within a millisecond. One saves; the other finds the
// file changed since it was read and asks; Y there writes its edit over, seen. Every try, on
// every build.
class TwoRunsE2E : public testing::TestWithParam<System> {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }
  std::string dir_;
};

// A run in folder on the file `name`, at the name entry after its edit.
bool AtNameEntryAfterEdit(PtySession& s, System system, const std::string& folder,
                          const std::string& name, int rights) {
  const PtyOptions options = OptionsFor(Journey{.args = {name}}, system, folder);
  const Seen seen{s, system, folder};
  const auto await = [&](const Check& shown) {
    if (system == System::Posix) return s.WaitIdle() && shown(seen);
    return s.WaitUntil([&] { return shown(seen); }, kWineWaitMs);
  };
  if (!s.Start(options) || !await(MenuShown)) return false;
  if (system == System::Wine && !EchoOffAsAConsole(s)) return false;
  s.Send("m");
  if (!await([](const Seen& now) { return now.CellIs(1, 8, U'H', 15, 0); })) return false;
  s.Send(Times(rights, KeyBytes::Right));
  if (!await([rights](const Seen& now) { return now.CellIs(1, 8, U'H', 15, rights); }))
    return false;
  s.Send(std::string(KeyBytes::Esc));
  if (!await(MenuShown)) return false;
  s.Send("q");
  if (!await([](const Seen& now) { return now.RowHas(12, kSaveQuestion); })) return false;
  s.Send("y");
  return await([&](const Seen& now) { return now.RowHas(17, "Enter filename " + name); });
}

TEST_P(TwoRunsE2E, TwoRunsOnTheSameFileBothSavingAtOnceThroughHardLinksInTwoFolders) {
  const System system = GetParam();
  std::string why;
  if (system == System::Wine && !WindowsProgramRuns(why)) GTEST_SKIP() << why;
  const std::string edits[2] = {ColorFile({{"color_msgtext", 31}}),
                                ColorFile({{"color_msgtext", 47}})};
  const int tries = system == System::Wine ? 5 : 20;
  for (int attempt = 0; attempt < tries; ++attempt) {
    SCOPED_TRACE("try " + std::to_string(attempt));
    const std::string root = dir_ + "/" + std::to_string(attempt);
    const std::string folders[2] = {root + "/d", root + "/d2"};
    const std::string names[2] = {"PAVIX.COL", "ALIAS.COL"};
    for (const std::string& folder : folders) std::filesystem::create_directories(folder);
    WriteFileBytes(folders[0] + "/PAVIX.COL", kOwnFile);
    ASSERT_EQ(::link((folders[0] + "/PAVIX.COL").c_str(), (folders[1] + "/ALIAS.COL").c_str()), 0);
    PtySession runs[2];
    for (int r = 0; r < 2; ++r)
      ASSERT_TRUE(AtNameEntryAfterEdit(runs[r], system, folders[r], names[r], r + 1))
          << runs[r].Picture();
    runs[0].Send(KeyBytes::Enter);
    runs[1].Send(KeyBytes::Enter);
    const auto asks = [](const PtySession& s) {
      return s.Running() && s.Picture().find("changed since it was read.") != std::string::npos;
    };
    const auto saved = [](const PtySession& s) {
      return !s.Running() && s.Picture().find("Color scheme saved to") != std::string::npos;
    };
    const int limit = system == System::Wine ? kWineWaitMs : kWaitLimitMs;
    for (PtySession& run : runs)
      ASSERT_TRUE(run.WaitUntil([&] { return asks(run) || saved(run); }, limit)) << run.Picture();
    ASSERT_NE(saved(runs[0]), saved(runs[1])) << "not one save and one question:\n"
                                              << runs[0].Picture() << runs[1].Picture();
    const int saver = saved(runs[0]) ? 0 : 1;
    EXPECT_EQ(ReadFileBytes(folders[0] + "/PAVIX.COL"), edits[saver]);
    runs[1 - saver].Send("y");  // the other edit written over, seen
    EXPECT_EQ(runs[1 - saver].WaitExit().code, 0);
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(ReadFileBytes(folders[r] + "/" + names[r]), edits[1 - saver]);
      EXPECT_EQ(FilesBelow(folders[r]), std::vector<std::string>{names[r]}) << "nothing left";
    }
  }
}

std::string SystemName(const testing::TestParamInfo<System>& info) {
  return info.param == System::Wine ? "UnderWine" : "OnPosix";
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, TwoRunsE2E, testing::Values(System::Posix, System::Wine),
                         SystemName);

}  // namespace
