#pragma once
// The error report: how the program ends when something fails. Every end that is not the
// normal one goes through here: the terminal is given back first, then the report is printed
// and the process exits with the error number's low eight bits.
#include <cstdint>
#include <string>
#include <string_view>

// Installed first at start-up: signal and fault handlers, the terminal's fatal hook.
void InstallErrorReport();

// Every signal that would end the program (on Windows the console's control events) waits while
// held and ends it, with its own report, once released: a save is never cut short. Not nested.
void HoldEndingSignals();
void ReleaseEndingSignals();
// True when one of them came while held.
bool EndingSignalPending();

// A file that an abnormal end removes before the report (a half-written new file that would
// otherwise be left beside the one it was to replace); nullptr forgets it.
void RemoveOnAbnormalEnd(const char* path);

// A line written to standard error after the report, should the program end through it; names
// in it are shown with their control characters escaped, as in every line the program writes.
void SetReportNote(std::string_view line);

// For a command whose standard output is its result, run without the terminal: a failed file
// operation then ends the program with this line (escaped as SetReportNote's), the system's
// reason and the status on standard error, and nothing mixed into the output. An empty line
// gives the report back.
void SetFileErrorEnd(std::string_view line, int status);

// Ends the program through the report. address 0 means there is none.
[[noreturn]] void EndWithError(int number, std::uint32_t address = 0);
// A failed file operation: errno mapped to its DOS number (see DosErrorNumber).
[[noreturn]] void EndWithFileError(int errnoValue, bool writing);
int DosErrorNumber(int errnoValue, bool writing);
// A failed file operation whose DOS number the system gives directly (Windows names a sharing
// violation, which no errno value tells from a denied access), carried where an errno value is
// expected: DosErrorNumber gives the number back, and the report's message stands for the
// system's reason.
int DosFileError(int number);
// A failed call's own error number kept beside the errno value of the same meaning (on Windows
// the Windows error, which the system words best): DosErrorNumber goes by the errno value,
// FileErrorText by the system's number.
int SystemFileError(unsigned long code, int errnoValue);
// The reason for a failed file operation in the line after the report: the report's own text
// for the DOS numbers the system gives (see DosFileError), the system's message for the rest.
std::string FileErrorText(int error);
// The report's message for an error number ("File access denied" for 5), for a program that
// tells the user about a failure it goes on from.
const char* ReportMessage(int number);
