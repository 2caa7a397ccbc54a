// The journeys users make, as one table run the same way on every build: the Linux program (or
// the portable build's) in a pseudo-terminal, and hueforge.exe under Wine in one, each in a
// folder of its own laid out alike. Every case types the same keys, waits for what each key
// leads to, and checks the screen, the files and the end; the Wine run is also compared with a
// Linux run of the same journey: the same files with the same bytes, and after each step the same
// screen, cell for cell, but for the rows the step names apart (the clock, a path).
//
// To add a journey, add a row to kJourneys: its name (the journey in words), the files before,
// the steps (keys, then what the screen shows once they are taken), the exit status and the
// checks after. A row that one system cannot make names the reason in `onlyOn`; a row waiting
// for a fix elsewhere carries a "pending: <what>" mark for the system it fails on.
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

struct Step {
  std::string keys;
  Check shown;  // what the screen shows once the keys are taken
  // The screen then is the Linux one cell for cell but for these rows (the clock, a path).
  std::vector<int> rowsApart = {};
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
  bool HasLine(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

using Files = std::vector<std::pair<std::string, std::string>>;

struct Journey {
  const char* name = "";  // the journey in words: the test's name
  Files before = {};      // files laid out in the folder (a name ending in "/" is a folder)
  std::function<void(const std::string& folder)> prepare = {};  // after the files: modes, say
  std::string startIn = {};                                     // the folder below it to start in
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
};

// --- what the rows share -------------------------------------------------------------------

bool MenuShown(const Seen& s) {
  return PictureDiff(s.screen, MainMenuPicture(25), MainMenuLegend(), TerminalDefaults::AsPcColors)
      .empty();
}

Step Keys(std::string keys, Check shown, std::vector<int> rowsApart = {}) {
  return {std::move(keys), std::move(shown), std::move(rowsApart)};
}

// The message screen's rows that show the time of day and the free memory.
const std::vector<int> kMachineRows = {1, 24};

std::string Times(int count, std::string_view bytes) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bytes;
  return out;
}

const std::string kSaveQuestion = "Save changes (Y/N)";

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

// --- the journeys --------------------------------------------------------------------------

const Journey kJourneys[] = {
    {
        .name = "StartBesideOnesOwnColourFileChangeAColourAndSaveUnderTheOfferedName",
        .before = {{"PAVIX.COL", kOwnFile}},
        .steps = Then(ChangeAColour(), ToNameEntry("PAVIX.COL")),
        .after = [](const Ending& end) { SavedAs(end, "PAVIX.COL"); },
        .pendingOnWine = "pending: a save over an existing file by a relative name",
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
        .pendingOnWine = "pending: a save over an existing file by a relative name",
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
        .pendingOnWine = "pending: a save over an existing file by a relative name",
    },
    {
        .name = "ANameWithLettersOutsideAsciiPickedShownAndSavedUnderANewNameTypedWithThem",
        .before = {{"Gr\u00fc\u00dfe.COL", kOwnFile}},
        .steps =
            Then({Keys("l", [](const Seen& s) { return s.RowHas(5, "Gr\u00fc\u00dfe.COL"); }, {3}),
                  Keys(std::string(KeyBytes::Down),
                       [](const Seen& s) { return s.CellIs(16, 5, U'G', 0, 3); }, {3}),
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
        .pendingOnWine = "pending: names outside ASCII",
        .pendingOnPosix = "pending: names outside ASCII",
    },
    {
        .name = "AColourVisionViewOnTheMessageScreenChangesTheCells",
        .steps = {Keys(
                      "m", [](const Seen& s) { return s.CellIs(2, 6, U'M', 3, 0); }, kMachineRows),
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
              EXPECT_TRUE(end.LastLine().starts_with(cause)) << end.seen.screen.Picture();
              EXPECT_GT(end.LastLine().size(), cause.size());
              EXPECT_EQ(end.LastLine().find("Unknown error"), std::string::npos);
            },
        .cannotSetUp = [](System system) -> std::string {
          return system == System::Posix && ::geteuid() == 0 ? "root may write a read-only file"
                                                             : "";
        },
        .pendingOnWine = "pending: the last line naming a Windows error",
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

};
// --- running a journey ---------------------------------------------------------------------

PtyOptions OptionsFor(System system, const std::string& workDir) {
  if (system == System::Wine) return UnderWine(workDir);
  PtyOptions options;
  options.workDir = workDir;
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
// foreground and a full block's background, which no one sees, left out.
using Cells = std::vector<std::vector<TermCell>>;
Cells ScreenCells(const PtySession& s) {
  Cells rows(s.Rows());
  for (int row = 1; row <= s.Rows(); ++row) {
    for (int column = 1; column <= s.Columns(); ++column) {
      TermCell cell = WithPcDefaults(s.Cell(column, row));
      if (cell.ch == U' ') cell.fg = 0;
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
  ASSERT_TRUE(s.Start(OptionsFor(system, startDir)));
  // On Linux each step is waited out, then checked; under Wine, whose console gives no sign of a
  // program waiting for keys, the screen is read until it shows what the step leads to.
  const auto await = [&](const Check& shown) {
    if (system == System::Posix) return s.WaitIdle() && shown(seen);
    return s.WaitUntil([&] { return shown(seen); }, kWineWaitMs);
  };
  ASSERT_TRUE(await(MenuShown)) << s.Picture();
  if (system == System::Wine) {
    ASSERT_TRUE(EchoOffAsAConsole(s));
  }
  for (std::size_t i = 0; i < journey.steps.size(); ++i) {
    const Step& step = journey.steps[i];
    SCOPED_TRACE("keys " + DescribeKeys(step.keys));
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
  if (system == System::Posix) {
    EXPECT_EQ(TerminalGivenBackProblems(s), "");
  }
  if (journey.after) journey.after(Ending{seen, run.exit, run.files, run.lines});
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

}  // namespace
