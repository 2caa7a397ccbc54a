#include "app/program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/check_command.h"
#include "app/command_line.h"
#include "app/command_loop.h"
#include "app/contrast_command.h"
#include "app/date_texts.h"
#include "app/exit_banner.h"
#include "app/fix_command.h"
#include "app/free_memory.h"
#include "app/main_menu.h"
#include "app/picture_formats.h"
#include "app/png_picture.h"
#include "app/render_command.h"
#include "config/config_file.h"
#include "config/config_file_name.h"
#include "config/config_writer.h"
#include "config/run_state.h"
#include "config/schemes.h"
#include "dialogs/save_prompt.h"
#include "errors/error_report.h"
#include "picker/picker.h"
#include "screens/screens.h"
#include "terminal/console.h"
#include "terminal/key_input.h"
#include "terminal/terminal.h"
#include "terminal/terminal_output.h"
#include "textscreen/screen.h"
#include "textscreen/screen_layers.h"
#include "textscreen/text.h"

namespace {

// Refuses what is not a terminal with one line and status 1, before touching it; a window too
// small is waited for, and the screen takes the size it has then.
bool StartConsole() {
  std::string problem;
  if (!TerminalAvailable(problem)) {
    std::fprintf(stderr, "hueforge: %s\n", EscapedForTerminal(problem).c_str());
    return false;
  }
  TerminalStart();
  TerminalWaitForRoom();
  const TerminalSize size = TerminalCurrentSize();
  ResetConsole(size.rows - 1);
  Console.linuxConsole = TerminalIsLinuxConsole();
  ResetScreen(std::min(size.rows, kMaxScreenRows));
  return true;
}

// The terminal's keys, the date of the start, the allocator's free memory and chance seeded
// from the clock.
ScreenInputs ProgramInputs() {
  ScreenInputs inputs{
      .keys = TerminalKeys(), .dateTexts = DateTextsNow(), .freeBytes = AllocatorFreeBytes};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  inputs.random.seed(static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
  return inputs;
}

void EndOfRun(const SaveOutcome& outcome) {
  SetTextColor(15);
  SetTextBackground(0);
  ClearScreen();
  ConsoleRelease();
  ExitBanner(SaveNotice(outcome));
  ShowCursor();
}

// The colour file of the run: FILE, else PAVIX.COL, read as the start-up reads it; the save
// prompt offers it and writes it back exactly. With --scheme the scheme's colours take the
// place of the file's, as if loaded right after.
void ReadStartFile(const CommandLine& line) {
  const std::string name =
      line.files.empty() ? std::string(kDefaultConfigFileName) : line.files.front();
  OfferForSave(name, name);
  TestConfigFile(name);
  ReadConfigFile(name);
  if (!line.scheme.empty()) ApplyScheme(*SchemeNamed(line.scheme));
}

// Esc at the save question goes back to the menu; the loop asks again on the next Q.
SaveOutcome CommandsUntilQuit(ScreenInputs& inputs) {
  for (;;) {
    CommandLoop(inputs);
    SaveOutcome outcome = SavePrompt(inputs.keys);
    if (outcome.end != SaveEnd::Cancelled) return outcome;
  }
}

int Interactive(const CommandLine& line) {
  if (line.palette) SetColorPalette(*line.palette);
  InstallErrorReport();
  if (!StartConsole()) return 1;
  InitPicker();
  ScreenInputs inputs = ProgramInputs();
  ScreenLayer menu(ShowMainMenu);  // the bottom layer, which stays to the end
  menu.LeaveAsDrawn();
  ShowMainMenu();
  ReadStartFile(line);
  EndOfRun(CommandsUntilQuit(inputs));
  return 0;
}

int WriteOut(std::string_view text) {
  if (TerminalWriteAll(text)) return 0;
  std::fprintf(stderr, "hueforge: cannot write the output: %s\n", std::strerror(errno));
  return kUsageErrorStatus;
}

std::string CannotRead(const std::string& name) {
  return "hueforge: cannot read '" + EscapedForTerminal(name) + "'";
}

// The output of these commands is their result: a read that fails partway ends with one line
// on standard error and status 2, like a file that cannot be opened, never with the report.
void EndReadErrorsWithLine(const std::string& name) {
  InstallErrorReport();
  SetFileErrorEnd(CannotRead(name), kUsageErrorStatus);
}

// --print and --render read the named FILE; one that cannot be read is an error, not the
// defaults in its place. A built-in scheme needs no file.
bool ReadNamedScheme(const CommandLine& line) {
  if (!line.scheme.empty()) {
    ApplyScheme(*SchemeNamed(line.scheme));
    return true;
  }
  if (!line.files.empty()) {
    if (const std::string why = ReadProblem(line.files.front()); !why.empty()) {
      std::fprintf(stderr, "%s: %s\n", CannotRead(line.files.front()).c_str(), why.c_str());
      return false;
    }
  }
  EndReadErrorsWithLine(line.files.empty() ? std::string(kDefaultConfigFileName)
                                           : line.files.front());
  ReadStartFile(line);
  return true;
}

// The palette a picture's colours come out in: the status line marks a view that can show only
// the nearest of the sixteen colours.
Palette PicturePalette(const CommandLine& line) {
  switch (line.format) {
    case PictureFormat::Html:
    case PictureFormat::Svg:
    case PictureFormat::Png:
      return Palette::Vga;
    case PictureFormat::Ans:
      return Palette::Terminal;
    case PictureFormat::Ansi:
      break;
  }
  return line.palette.value_or(PaletteFromEnvironment());
}

// With SOURCE_DATE_EPOCH set, two pictures of one screen and file are the same bytes; a value
// that is not a number of seconds is refused rather than left to make them differ.
int Render(const CommandLine& line) {
  const char* sourceDate = std::getenv("SOURCE_DATE_EPOCH");
  std::optional<std::time_t> fixedTime;
  if (sourceDate != nullptr && *sourceDate != '\0') {
    fixedTime = SourceDateSeconds(sourceDate);
    if (!fixedTime) {
      std::fprintf(stderr, "hueforge: SOURCE_DATE_EPOCH is not a whole number of seconds\n");
      return kUsageErrorStatus;
    }
  }
  if (!ReadNamedScheme(line)) return kUsageErrorStatus;
  SetColorPalette(PicturePalette(line));
  SetColorView(line.view);
  ResetConsole(line.rows - 1);
  ResetScreen(line.rows);
  const ScreenInputs inputs = fixedTime ? ReproducibleInputs(*fixedTime) : ProgramInputs();
  std::vector<Cell> sheet;
  if (line.screen == kSheetName)
    sheet = SheetCells(inputs);
  else
    DrawNamedScreen(line.screen, inputs);
  const PictureCells cells =
      sheet.empty() ? PictureCells(Screen) : PictureCells(kSheetScreens * line.rows, sheet);
  if (line.format != PictureFormat::Png) return WriteOut(Picture(cells, line.format, line.view));
  std::string problem;
  const std::string png = PngPicture(cells, line.view, &problem);
  if (png.empty()) {
    std::fprintf(stderr, "hueforge: %s\n", problem.c_str());
    return kUsageErrorStatus;
  }
  return WriteOut(png);
}

int Contrast(const CommandLine& line) {
  if (!ReadNamedScheme(line)) return kUsageErrorStatus;
  std::string report;
  const int status = ContrastReport(report, line.view);
  const int written = WriteOut(report);
  return written != 0 ? written : status;
}

// The changes go to standard error, the scheme in the save's form to standard output.
int Fix(const CommandLine& line) {
  if (!ReadNamedScheme(line)) return kUsageErrorStatus;
  std::string changes;
  FixScheme(changes, line.view);
  std::fputs(changes.c_str(), stderr);
  return WriteOut(ConfigFileText());
}

std::string SchemeList() {
  std::size_t widest = 0;
  for (const Scheme& scheme : BuiltInSchemes()) widest = std::max(widest, scheme.name.size());
  std::string list;
  for (const Scheme& scheme : BuiltInSchemes())
    list +=
        PadRight(scheme.name, static_cast<int>(widest)) + "  " + std::string(scheme.about) + "\n";
  return list;
}

bool WriteCheckReport(std::string_view piece, void* failed) {
  if (WriteOut(piece) == 0) return true;
  *static_cast<bool*>(failed) = true;
  return false;
}

// The report goes out while each file is read.
int Check(const CommandLine& line) {
  int status = kCheckCleanStatus;
  bool failed = false;
  for (const std::string& file : line.files) {
    EndReadErrorsWithLine(file);
    status = std::max(status, CheckColorFiles(std::span(&file, 1), {WriteCheckReport, &failed}));
    if (failed) return kUsageErrorStatus;
  }
  return status;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s\n", line.error.c_str());
    return kUsageErrorStatus;
  }
  switch (line.command) {
    case Command::Help:
      return WriteOut(UsageText());
    case Command::Version:
      return WriteOut(VersionText());
    case Command::Check:
      return Check(line);
    case Command::Print:
      return ReadNamedScheme(line) ? WriteOut(ConfigFileText()) : kUsageErrorStatus;
    case Command::Render:
      return Render(line);
    case Command::Contrast:
      return Contrast(line);
    case Command::Fix:
      return Fix(line);
    case Command::Schemes:
      return WriteOut(SchemeList());
    case Command::Run:
      break;
  }
  return Interactive(line);
}
