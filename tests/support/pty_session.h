#pragma once
// Runs a program in a pseudo-terminal of a given size and reads back what a user would see:
// every byte the program writes goes into an emulated terminal, the terminal's answers to
// queries go back to the program, and the line settings can be compared with those it was
// started with, so that a test can prove the terminal was given back as it was found.
//
// The program is the built hueforge, another program (argv), or a function run in the forked
// child (body). Under a shell (underShell) the program runs in its own foreground process group
// below a small shell, as a user's shell would start it; with shellAnswersStops that shell
// answers a stop as a job-control shell does.
//
// A session owns its child: it has a deadline, is killed when the deadline passes, and is
// always reaped, also when a test fails half-way. Every wait is for something the test needs
// to see and gives up only after a generous limit, so a loaded machine makes no case flaky.
//
//   PtySession s;
//   ASSERT_TRUE(s.Start({.columns = 80, .rows = 25}));   // the built hueforge, fresh temp dir
//   ASSERT_TRUE(s.WaitIdle());                          // blocked reading its keyboard
//   s.Send("q");
//   ExitStatus end = s.WaitExit();
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/emulated_terminal.h"

// Where the built program is (set by the build).
const char* HueforgeProgram();

// How long a wait for what a test needs to see may take before the case fails.
inline constexpr int kWaitLimitMs = 10000;

struct PtyOptions {
  int columns = 80;
  int rows = 25;
  std::vector<std::string> argv;   // empty: the built hueforge without arguments
  std::string workDir;             // empty: a fresh temporary directory, removed at the end
  int deadlineMs = 30000;          // the whole run; the child is killed when it passes
  unsigned char eraseChar = 0x7F;  // the terminal's erase character (VERASE)
  // Instead of a program: run in the child, its result the exit status. It may write lines
  // for ReadReport to the descriptor it is given.
  std::function<int(int reportFd)> body;
  bool underShell = false;
  bool shellAnswersStops = false;
  std::string shownBefore;  // what the terminal showed before the start, a shell prompt say
  // A terminal without the alternate screen, as GNU screen is by default (altscreen off): mode
  // 1049 does nothing at all, and what the program drew stays on the one screen.
  bool ignoresAlternateScreen = false;
  std::vector<std::string> env;  // "NAME=value": added to the fixed environment or replacing
};

struct ExitStatus {
  bool exited = false;  // ended by itself with `code`
  int code = -1;
  int signal = 0;  // or killed by this signal
  bool timedOut = false;
};

struct ChildPlan;  // what the child process runs

class PtySession {
 public:
  PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  ~PtySession();

  bool Start(const PtyOptions& options);

  // Sends bytes as typed keys.
  void Send(std::string_view bytes);
  // To the program (not the shell above it).
  void Signal(int sig);

  // Waits until the program is blocked waiting for input without a time limit, with no input
  // pending and all it wrote read, or has ended. False when the limit passed first. Where the
  // system does not show the wait's time limit, asleep with its output quiet for a while.
  bool WaitIdle();
  // Reads the program's output until the condition holds. False when the limit passed first.
  bool WaitUntil(const std::function<bool()>& condition, int limitMs = kWaitLimitMs);
  // Until the program's process state (as ps shows it: 'T' stopped, 'S' asleep) is it.
  bool WaitForState(char state);
  char ProgramState() const;
  // The next line the body wrote to its report descriptor; empty when none came in time.
  std::string ReadReport(int limitMs = kWaitLimitMs);
  // Gives the terminal a new size, as a window manager would: the program gets SIGWINCH.
  void Resize(int columns, int rows);
  // Waits for the end, kills the child if the deadline passes; always reaps it.
  ExitStatus WaitExit();
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }  // the session's child: the program, or the shell above it
  pid_t ProgramPid() const { return program_; }
  // Waits up to withinMs for the end without reading anything the program writes, as a terminal
  // that stopped reading would. True when it ended; the child is not killed.
  bool EndsUnread(int withinMs);
  // The line drops: the terminal's far end closes, as when a connection is lost.
  void HangUp();
  // From now on nothing the program writes is read, as when a link freezes: it stays queued in
  // the terminal until the program ends.
  void StopReading() { reading_ = false; }
  // The process group the terminal takes keys from (under a job-control shell: the program's
  // while it runs in the foreground, the shell's while it is stopped or in the background).
  pid_t ForegroundGroup() const;

  // The terminal as it is now (the screen it shows: alternate while the program runs, the
  // main one after it gave the terminal back). Columns and rows count from 1.
  TermCell Cell(int column, int row) const;
  std::string RowText(int row) const;      // UTF-8, trailing blanks removed
  std::vector<std::string> Lines() const;  // every row, trailing blank rows removed
  std::string Picture() const;             // every row, for failure messages
  int CursorColumn() const;
  int CursorRow() const;
  TermProps Props() const;
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const std::string& WorkDir() const { return workDir_; }
  const std::string& Output() const { return output_; }
  const EmulatedTerminal& Terminal() const { return *term_; }
  // Bytes shown by the terminal as if something beside the program wrote them.
  void FeedTerminal(std::string_view bytes);

  // The terminal's line settings now, or as the program left them at its end.
  termios LineSettings() const;
  // Changes them as another program on the terminal (a shell) would.
  bool SetLineSettings(const termios& settings);
  // True when the line settings are those the program was started with (echo, line editing,
  // signal keys, ...).
  bool LineSettingsRestored() const;
  // After the end: writes a line longer than the terminal as a shell would and reports whether
  // it wrapped and came out in the default colours, i.e. wrap and colours were given back.
  bool PrintsLikeAShellAfterwards(std::string* why);

 private:
  bool OpenTerminal(unsigned char eraseChar);
  bool StartChild(ChildPlan& plan);
  bool Pump(int timeoutMs);
  void Feed(const char* bytes, std::size_t length);
  bool InputPending() const;
  bool OutputPending() const;
  bool Quiescent() const;
  bool TryReap();
  void Ended(int waitStatus);
  void DrainAfterExit();
  bool ReadReportByte(std::string& line);
  long long MsLeft() const;
  long long WaitEnd(int limitMs) const;

  pid_t pid_ = -1;      // the session's child: the program, or the shell above it
  pid_t program_ = -1;  // the program itself
  int master_ = -1;
  int slave_ = -1;    // kept open to look at pending input and the line settings
  int reports_ = -1;  // the read end of the body's report lines
  int columns_ = 0;
  int rows_ = 0;
  long long deadline_ = 0;
  bool ownsWorkDir_ = false;
  bool reading_ = true;
  std::string workDir_;
  std::string output_;
  bool ignoresAlternateScreen_ = false;
  std::string heldBack_;  // the start of a sequence the terminal ignores, split by a read
  termios startSettings_{};
  termios endSettings_{};
  bool haveEndSettings_ = false;
  ExitStatus status_;
  std::unique_ptr<EmulatedTerminal> term_;
};

// Bytes of the keys the tests send.
namespace KeyBytes {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Backspace = "\x7f";      // the erase character of the session
inline constexpr std::string_view CtrlBackspace = "\x08";  // the other one
inline constexpr std::string_view CtrlC = "\x03";
inline constexpr std::string_view CtrlQ = "\x11";
inline constexpr std::string_view F1 = "\x1bOP";
inline constexpr std::string_view F2 = "\x1bOQ";
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view Tab = "\t";
std::string Alt(char letter);
}  // namespace KeyBytes

// A fresh temporary directory for files a test lays out before starting a session.
std::string MakeTempDir();
void RemoveTree(const std::string& path);
std::string ReadFileBytes(const std::string& path, bool* exists = nullptr);
void WriteFileBytes(const std::string& path, std::string_view bytes);

// Waits at most limitMs for a child the test started itself; one still running then is killed.
// It is reaped either way. True when it ended by itself, with its wait status in status.
bool WaitForChild(pid_t pid, int limitMs, int& status);
