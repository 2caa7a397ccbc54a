#include "app/program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/command_loop.h"
#include "app/date_texts.h"
#include "app/exit_banner.h"
#include "app/free_memory.h"
#include "app/main_menu.h"
#include "config/config_file.h"
#include "config/config_file_name.h"
#include "config/run_state.h"
#include "config/save_prompt.h"
#include "errors/error_report.h"
#include "picker/picker.h"
#include "screens/screens.h"
#include "textscreen/console.h"
#include "textscreen/screen.h"
#include "textscreen/terminal.h"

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
      .keys = TerminalKeys(), .dateText = DateTextNow(), .freeBytes = AllocatorFreeBytes};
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

// Esc at the save question goes back to the menu; the loop asks again on the next Q.
SaveOutcome CommandsUntilQuit(ScreenInputs& inputs) {
  for (;;) {
    CommandLoop(inputs);
    SaveOutcome outcome = SavePrompt(inputs.keys);
    if (outcome.end != SaveEnd::Cancelled) return outcome;
  }
}

}  // namespace

int RunProgram() {
  InstallErrorReport();
  if (!StartConsole()) return 1;
  InitPicker();
  HideCursor();
  ScreenInputs inputs = ProgramInputs();
  MainMenu();
  OfferForSave(std::string(kDefaultConfigFileName), std::string(kDefaultConfigFileName));
  TestConfigFile(Run.ConfigFileName);
  ReadConfigFile();
  EndOfRun(CommandsUntilQuit(inputs));
  return 0;
}
