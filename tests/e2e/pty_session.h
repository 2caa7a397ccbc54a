#pragma once
// Runs a program in a pseudo-terminal of a given size and reads back what a user would see:
// every byte the program writes goes into a libvterm screen (alternate screen honoured, UTF-8),
// the terminal's answers to queries go back to the program, and the terminal properties the
// program sets (alternate screen, cursor, mouse) are tracked so that a test can prove the
// terminal was given back as it was found.
//
// A session owns its child: it has a deadline, is killed when the deadline passes, and is
// always reaped, also when a test fails half-way.
//
//   PtySession s;
//   ASSERT_TRUE(s.Start({.columns = 80, .rows = 25}));   // the built hueforge, fresh temp dir
//   ASSERT_TRUE(s.WaitIdle());                          // blocked reading its keyboard
//   s.Send("q");
//   ExitStatus end = s.WaitExit();
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

// Where the built program is (set by the build).
const char* HueforgeProgram();

struct PtyOptions {
  int columns = 80;
  int rows = 25;
  std::vector<std::string> argv;   // empty: the built hueforge without arguments
  std::string workDir;             // empty: a fresh temporary directory, removed at the end
  int deadlineMs = 30000;          // the whole run; the child is killed when it passes
  unsigned char eraseChar = 0x7F;  // the terminal's erase character (VERASE)
  std::vector<std::string> env;    // "NAME=value": added to the fixed environment or replacing
};

// One cell as the terminal shows it. Colors are palette indices as sent by SGR (bold never
// brightens them), or -1 for the terminal's default colour.
struct TermCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  int fgRgb = -1;  // 0xRRGGBB for a colour sent as 24-bit RGB, else -1
  int bgRgb = -1;
};

struct TermProps {
  bool altScreen = false;
  bool altScreenEverOn = false;
  bool cursorVisible = true;
  int mouse = 0;  // 0: no mouse reporting
};

struct ExitStatus {
  bool exited = false;  // ended by itself with `code`
  int code = -1;
  int signal = 0;  // or killed by this signal
  bool timedOut = false;
};

// The terminal palette index a PC colour 0-15 shows as.
int PcToPalette(int pcColor);

class PtySession {
 public:
  PtySession() = default;
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  ~PtySession();

  bool Start(const PtyOptions& options);

  // Sends bytes as typed keys.
  void Send(std::string_view bytes);
  void Signal(int sig);

  // Waits until the program is blocked reading its input with nothing pending and has been
  // quiet for a moment, or has ended. False when the deadline passed first.
  bool WaitIdle();
  // Gives the terminal a new size, as a window manager would: the program gets SIGWINCH.
  void Resize(int columns, int rows);
  // Waits for the end, kills the child if the deadline passes; always reaps it.
  ExitStatus WaitExit();
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reads what the program writes until `seen` holds, for a program that is not the one waiting
  // for input (one run by a shell, say). False when the deadline passed first.
  bool WaitUntil(const std::function<bool()>& seen);
  // Waits up to withinMs for the end without reading anything the program writes, as a terminal
  // that stopped reading would. True when it ended; the child is not killed.
  bool EndsUnread(int withinMs);
  // The line drops: the terminal's far end closes, as when a connection is lost.
  void HangUp();

  // The terminal as it is now (the screen it shows: alternate while the program runs, the
  // main one after it gave the terminal back). Columns and rows count from 1.
  TermCell Cell(int column, int row) const;
  std::string RowText(int row) const;      // UTF-8, trailing blanks removed
  std::vector<std::string> Lines() const;  // every row, trailing blank rows removed
  std::string Picture() const;             // every row, for failure messages
  int CursorColumn() const;
  int CursorRow() const;
  const TermProps& Props() const { return props_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const std::string& WorkDir() const { return workDir_; }
  const std::string& Output() const { return output_; }

  // True when the terminal line settings are those the program was started with (echo, line
  // editing, signal keys, ...): now, or as the program left them at its end.
  bool LineSettingsRestored() const;
  // After the end: writes a line longer than the terminal as a shell would and reports whether
  // it wrapped and came out in the default colours, i.e. wrap and colours were given back.
  bool PrintsLikeAShellAfterwards(std::string* why);

 private:
  void Pump(int timeoutMs);
  void Feed(const char* bytes, std::size_t length);
  void FlushAnswers();
  bool InputPending() const;
  bool BlockedOnInput(bool* withoutTimeout) const;
  bool TryReap();
  void Ended(int waitStatus);
  void DrainAfterExit();
  long long MsLeft() const;

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // kept open to look at pending input and the line settings
  int columns_ = 0;
  int rows_ = 0;
  long long deadline_ = 0;
  long long lastOutput_ = 0;
  bool ownsWorkDir_ = false;
  std::string workDir_;
  std::string output_;
  std::string answers_;
  termios startSettings_{};
  termios endSettings_{};
  bool haveEndSettings_ = false;
  ExitStatus status_;
  TermProps props_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;

  friend int SessionSetTermProp(int prop, void* value, void* user);
  friend void SessionOutput(const char* bytes, std::size_t length, void* user);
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
// The code points of a UTF-8 text.
std::u32string DecodeUtf8(std::string_view text);
