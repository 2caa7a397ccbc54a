#include "app/program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/check_command.h"
#include "app/command_line.h"
#include "app/command_loop.h"
#include "app/date_texts.h"
#include "app/exit_banner.h"
#include "app/free_memory.h"
#include "app/main_menu.h"
#include "app/picture_formats.h"
#include "app/render_command.h"
#include "config/config_file.h"
#include "config/config_file_name.h"
#include "config/run_state.h"
#include "dialogs/save_prompt.h"
#include "errors/error_report.h"
#include "picker/picker.h"
#include "screens/screens.h"
#include "textscreen/console.h"
#include "textscreen/key_input.h"
#include "textscreen/screen.h"
#include "textscreen/terminal.h"
#include "textscreen/terminal_output.h"

namespace {

// Refuses what is not a terminal with one line and status 1, before touching it; a window too
// small is waited for, and the screen takes the size it has then.
bool StartConsole() {
  std::string problem;
  if (!TerminalAvailable(problem)) {
    std::fprintf(stderr, "hueforge: %s\n", problem.c_str());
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
// prompt offers it and writes it back exactly.
void ReadStartFile(const CommandLine& line) {
  const std::string name =
      line.files.empty() ? std::string(kDefaultConfigFileName) : line.files.front();
  OfferForSave(name, name);
  TestConfigFile(name);
  ReadConfigFile(name);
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
  HideCursor();
  ScreenInputs inputs = ProgramInputs();
  MainMenu();
  ReadStartFile(line);
  EndOfRun(CommandsUntilQuit(inputs));
  return 0;
}

int WriteOut(const std::string& text) {
  if (TerminalWriteAll(text)) return 0;
  std::fprintf(stderr, "hueforge: cannot write the output: %s\n", std::strerror(errno));
  return kUsageErrorStatus;
}

std::string CannotRead(const std::string& name) { return "hueforge: cannot read '" + name + "'"; }

// The output of these commands is their result: a read that fails partway ends with one line
// on standard error and status 2, like a file that cannot be opened, never with the report.
void EndReadErrorsWithLine(const std::string& name) {
  InstallErrorReport();
  SetFileErrorEnd(CannotRead(name), kUsageErrorStatus);
}

// --print and --render read the named FILE; one that cannot be read is an error, not the
// defaults in its place.
bool ReadNamedScheme(const CommandLine& line) {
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

int Render(const CommandLine& line) {
  if (!ReadNamedScheme(line)) return kUsageErrorStatus;
  SetColorPalette(line.palette.value_or(PaletteFromEnvironment()));
  ResetConsole(line.rows - 1);
  ResetScreen(line.rows);
  DrawNamedScreen(line.screen, ProgramInputs());
  return WriteOut(Picture(Screen, line.format));
}

// Each file's report goes out before the next file is read.
int Check(const CommandLine& line) {
  int status = kCheckCleanStatus;
  for (const std::string& file : line.files) {
    EndReadErrorsWithLine(file);
    std::string report;
    status = std::max(status, CheckColorFiles(std::span(&file, 1), report));
    if (const int written = WriteOut(report); written != 0) return written;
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
    case Command::Run:
      break;
  }
  return Interactive(line);
}
