#include "errors/error_report.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "errors/error_messages.h"
#include "errors/fault_address.h"
#include "errors/report_exit.h"
#include "errors/report_text.h"
#include "terminal/console.h"
#include "terminal/terminal.h"
#include "terminal/terminal_output.h"
#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"
#include "textscreen/fd_io.h"
#include "textscreen/sgr.h"
#include "textscreen/text.h"

namespace {

using namespace ErrorNumbers;

// The terminal given back and the report, written within this time in all or left unwritten:
// a terminal that stopped reading must not keep the program from ending.
constexpr int kLastWritesMs = 1000;

volatile std::sig_atomic_t Ending = 0;
volatile std::sig_atomic_t EndStatus = 0;
bool Installed = false;
// Kept in a fixed buffer, so that the exit path of a signal handler can remove it.
char Leftover[4096];
volatile std::sig_atomic_t HasLeftover = 0;
// One more line for standard error after the report, such as the name of a file that could
// not be written and why.
char Note[4096];
std::size_t NoteLength = 0;
// Set by SetFileErrorEnd.
struct FileErrorEnd {
  std::string line;
  int status = 0;
};
FileErrorEnd FileErrorEnding;

void WriteToStandardError(const char* text, std::size_t length) {
  (void)WriteAll(STDERR_FILENO, std::string_view(text, length));
}

void WriteNote() { WriteToStandardError(Note, NoteLength); }

[[noreturn]] void EndWithFileErrorLine(int errnoValue) {
  if (HasLeftover != 0) ::unlink(Leftover);
  const std::string line = FileErrorEnding.line + ": " + FileErrorText(errnoValue) + "\n";
  WriteToStandardError(line.data(), line.size());
  TerminalHoldWindow();
  _exit(FileErrorEnding.status);
}

// Uncaught C++ exceptions by kind: running out of memory is a heap overflow, a bad index a
// range check; anything else is an unhandled exception.
int NumberOfUncaughtException() {
  try {
    if (const std::exception_ptr current = std::current_exception())
      std::rethrow_exception(current);
  } catch (const std::bad_alloc&) {
    return HeapOverflow;
  } catch (const std::out_of_range&) {
    return RangeCheck;
  } catch (...) {}
  return UnhandledException;
}

void OnUncaughtException() {
  const std::uintptr_t site = ThrowSite();
  EndWithError(NumberOfUncaughtException(), site != 0 ? ImageOffset(site) : 0);
}

void OnFatal(int number) { EndWithError(number); }

}  // namespace

int ExitStatusOf(int number) {
  const int status = number & 0xFF;
  return status == 0 && number != 0 ? 1 : status;
}

void ReportAndExit(int number, std::uint32_t address, ReleaseFrom from) {
  if (Ending != 0) _exit(EndStatus);
  Ending = 1;
  EndStatus = ExitStatusOf(number);
  BlockBreakSignals();
  TerminalLimitWrites(kLastWritesMs);
  if (HasLeftover != 0) ::unlink(Leftover);
  // A terminal that cannot be given back must not keep the report from being written.
  if (from == ReleaseFrom::SignalHandler)
    TerminalReleaseFromSignal();
  else
    (void)TerminalGiveBack();
  const SgrText color = SgrFull(ConsoleAttr(), OutputSgrStyle(Console.linuxConsole));
  ReportBuffer report;
  FormatReport(report, number, address, color.View());
  // The report has no failure path: should the output fail, the exit status still tells.
  (void)TerminalWriteAll(BufferText(report));
  WriteNote();
  // Ctrl+C, Ctrl+Break and a closing window are the user's own end: nothing to wait for.
  if (number != ControlBreak) TerminalHoldWindow();
  _exit(EndStatus);
}

void InstallErrorReport() {
  if (Installed) return;
  Installed = true;
  FindProgramImage();
  InstallSignalHandlers();
  SetFatalHandler(OnFatal);
  std::set_terminate(OnUncaughtException);
}

void EndWithError(int number, std::uint32_t address) {
  ReportAndExit(number, address, ReleaseFrom::Program);
}

void EndWithFileError(int errnoValue, bool writing) {
  if (!FileErrorEnding.line.empty()) EndWithFileErrorLine(errnoValue);
  EndWithError(DosErrorNumber(errnoValue, writing));
}

void SetFileErrorEnd(std::string_view line, int status) {
  FileErrorEnding = FileErrorEnd{EscapedForTerminal(line), status};
}

void RemoveOnAbnormalEnd(const char* path) {
  HasLeftover = 0;
  if (path == nullptr) return;
  const std::size_t length = std::strlen(path);
  if (length >= sizeof Leftover) return;
  // A signal handler must never see the name half copied.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(Leftover, path, length + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  HasLeftover = 1;
}

void SetReportNote(std::string_view line) {
  const std::string shown = EscapedForTerminal(line);
  NoteLength = std::min(shown.size(), sizeof Note - 1);
  std::memcpy(Note, shown.data(), NoteLength);
  Note[NoteLength++] = '\n';
}

const char* ReportMessage(int number) {
  return ErrorMessageText(static_cast<std::uint16_t>(number));
}
