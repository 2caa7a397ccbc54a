#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "terminal/terminal_input.h"
#include "terminal/terminal_output.h"
#include "terminal/terminfo_caps.h"
#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"
#include "textscreen/fd_io.h"
#include "textscreen/presenter.h"
#include "textscreen/screen.h"

namespace {

// Alternate screen, automatic wrap off (writing the bottom-right cell must never scroll),
// cursor hidden until the screen shows it.
constexpr std::string_view kTakeBytes = "\x1b[?1049h\x1b[?7l\x1b[?25l";
constexpr std::string_view kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1006l";
// Everything the take bytes and the mouse turned on, undone; mouse reporting goes first so that
// no report reaches the user's shell. Fixed in advance: a signal handler only writes it.
constexpr std::string_view kGiveBackBytes =
    "\x1b[?1003l\x1b[?1006l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
// After mouse reporting went off, reports already on their way (over a slow link) are waited
// for this long at most, so that they are drained rather than typed into the shell.
constexpr int kMouseQuietMs = 40;
constexpr int kMouseDrainLimitMs = 300;
// Clears the terminal for the notice, which is cut to the window's width.
constexpr std::string_view kNoticeStart = "\x1b[0m\x1b[H\x1b[2J";
// Read as Ctrl-Break by the key decoder; typed while the notice shows, it ends the program too.
constexpr std::uint8_t kControlBreakByte = 0x03;

struct TerminalStateRecord {
  termios original{};
  termios raw{};
  bool originalKnown = false;
  bool linuxConsole = false;
  TerminalSize size{80, 25};
  TerminalView shown{};
  bool repaintDue = false;
  bool resizeDue = false;            // the window changed size since the reader last asked
  bool noticeShown = false;          // the window is too small and says so
  PresentOptions output{};           // what the terminal and the user's settings allow
  std::optional<TerminalCaps> caps;  // the terminfo entry's, read once: by the check or the start
  bool exitHookRegistered = false;
};

TerminalStateRecord Tty;
// Shared with the signal handlers.
volatile sig_atomic_t Started = 0;  // started and not given back
// Set before the giving back begins: the stop and continue handlers leave the terminal alone.
volatile sig_atomic_t GivingBack = 0;
volatile sig_atomic_t ModesHeld = 0;  // the terminal is in our modes right now (not stopped)
volatile sig_atomic_t MouseWanted = 0;
volatile sig_atomic_t Resized = 0;
volatile sig_atomic_t Continued = 0;
// Once the program is on its way out, every write gives up at this moment.
volatile sig_atomic_t WritesLimited = 0;
timespec WriteDeadline{};

// Async-signal-safe.

void WriteOrFail(std::string_view bytes) {
  if (!TerminalWriteAll(bytes)) Fatal(ErrorNumbers::WriteFault);
}

// A terminal that reports no size is taken to be the standard 80x25.
TerminalSize ReadSize() {
  winsize ws{};
  TerminalSize size{80, 25};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
    if (ws.ws_col > 0) size.columns = ws.ws_col;
    if (ws.ws_row > 0) size.rows = ws.ws_row;
  }
  return size;
}

// Of the signal keys only the user's suspend key (Ctrl+Z) is left, as in every full-screen
// program: the system stops the job through OnStop. Ctrl+C arrives as a byte (Ctrl-Break).
// The suspend key leaves what was typed before it in place (NOFLSH), for the program to keep.
void KeepOnlySuspendKey(termios& mode) {
  mode.c_lflag |= ISIG | NOFLSH;
  mode.c_cc[VINTR] = _POSIX_VDISABLE;
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
#ifdef VDSUSP
  mode.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
#ifdef VSTATUS
  mode.c_cc[VSTATUS] = _POSIX_VDISABLE;
#endif
}

// No echo, no line editing, no flow control (Ctrl+Q and Ctrl+S are keys), no CR/LF translation
// either way; one byte is enough for a read.
termios RawModeOf(termios mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  KeepOnlySuspendKey(mode);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Async-signal-safe. As ncurses leaves a terminal: the colours reset, the cursor at the start of
// the last row, which is cleared, so that what follows starts in column 1 in the terminal's own
// colours also where the screen stays (a terminal without the alternate screen, GNU screen's
// default). A row past the last one stands for the last (the cursor stops there).
CapText LeaveBytes(int rows) {
  CapText bytes = MakeCapText("\x1b[0m\x1b[");
  const int row = std::clamp(rows, 1, 999);
  for (int unit = 100; unit > 0; unit /= 10)
    if (row >= unit || unit == 1)
      bytes.data[bytes.size++] = static_cast<char>('0' + row / unit % 10);
  for (const char c : std::string_view(";1H\x1b[K")) bytes.data[bytes.size++] = c;
  return bytes;
}

// Async-signal-safe: what a stop and every way out share. A stop keeps what was typed for the
// program; on the way out it is dropped rather than typed into the shell.
void GiveBackModes(bool keepInput) {
  // A presentation cut short may have left the line-drawing set selected.
  if (!Tty.output.utf8) TerminalWriteAll(Tty.output.caps.exitAcs.View());
  TerminalWriteAll(LeaveBytes(Tty.size.rows).View());
  TerminalWriteAll(kGiveBackBytes);
  if (keepInput)
    KeepPendingInput();
  else
    ::tcflush(STDIN_FILENO, TCIFLUSH);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &Tty.original);
  ModesHeld = 0;
}

// Async-signal-safe. Held back while the terminal is taken or given back, so that neither can
// be split; one that comes meanwhile acts once it is done.
void HoldJobControlSignals(sigset_t& before) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  ::sigprocmask(SIG_BLOCK, &set, &before);
}

void LetJobControlSignalsIn(const sigset_t& before) {
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool Ours() { return Started && !GivingBack; }

void TakeModes() {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &Tty.raw);
  TerminalWriteAll(kTakeBytes);
  if (MouseWanted) TerminalWriteAll(kMouseOn);
  ModesHeld = 1;
}

void OnResize(int) {
  Resized = 1;
  WakeUpReader();
}

bool ContinuePending() {
  sigset_t pending;
  return ::sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
}

void MaskStopSignal(int how) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(how, &set, nullptr);
}

// Gives the terminal back, then stops for real; runs on when continued. Both job control
// handlers run with both signals held back, so that neither can come while the other takes or
// gives back the terminal. The stop is raised while held back and so happens once when let in,
// together with any other stop that came meanwhile; it is held back again before the terminal
// is taken, so that the next stop finds it taken and gives it back in its turn.
void OnStop(int) {
  const int savedErrno = errno;
  if (Ours() && ModesHeld) GiveBackModes(true);
  struct sigaction dflt {};
  dflt.sa_handler = SIG_DFL;
  sigemptyset(&dflt.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &dflt, &ours);
  ::raise(SIGTSTP);
  MaskStopSignal(SIG_UNBLOCK);  // stopped here until continued; a stop let in now finds the
  MaskStopSignal(SIG_BLOCK);    // terminal given back
  ::sigaction(SIGTSTP, &ours, nullptr);
  // The continue waits for this handler and takes the terminal then. Without one the system
  // discarded the stop (no shell continues the group: the session leader under `xterm -e`), and
  // in the foreground the terminal is taken straight back.
  if (Ours() && !ModesHeld && !ContinuePending() && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) {
    TakeModes();
    Continued = 1;
  }
  if (Continued || InputKept()) WakeUpReader();
  errno = savedErrno;
}

// Continued in the foreground: take the terminal again and repaint. Continued in the background,
// the terminal stays the user's; reading it stops us again, and the next continue takes it.
// Continued with the terminal still ours (a stop that never reached the handler, or a continue
// without a stop), only the mode is set again, which a shell may have changed: the screen bytes
// sent again would save the cursor on the alternate screen over the user's.
void OnContinue(int) {
  const int savedErrno = errno;
  if (Ours() && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) {
    if (ModesHeld)
      ::tcsetattr(STDIN_FILENO, TCSANOW, &Tty.raw);
    else
      TakeModes();
    Continued = 1;
    WakeUpReader();
  }
  errno = savedErrno;
}

volatile sig_atomic_t ContinuedAtStart = 0;

void OnContinueAtStart(int) { ContinuedAtStart = 1; }

// Started in the background (`hueforge &`), the program waits as a shell's job does: it stops
// its process group as the system would for its first terminal call, until it is continued in
// the foreground. A stop the system discards (no shell is left to continue the group) or one
// held back ends the wait, and the start goes on as it can.
void WaitForForeground() {
  struct sigaction dflt {};
  dflt.sa_handler = SIG_DFL;
  sigemptyset(&dflt.sa_mask);
  struct sigaction noted {};
  noted.sa_handler = OnContinueAtStart;
  sigemptyset(&noted.sa_mask);
  struct sigaction stopBefore {};
  struct sigaction continueBefore {};
  ::sigaction(SIGTTOU, &dflt, &stopBefore);
  ::sigaction(SIGCONT, &noted, &continueBefore);
  for (;;) {
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    if (foreground < 0 || foreground == ::getpgrp()) break;
    ContinuedAtStart = 0;
    ::kill(0, SIGTTOU);
    if (!ContinuedAtStart) break;
  }
  ::sigaction(SIGTTOU, &stopBefore, nullptr);
  ::sigaction(SIGCONT, &continueBefore, nullptr);
}

void Handle(int signal, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTSTP);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_flags = flags;
  ::sigaction(signal, &action, nullptr);
}

void GiveBackAtExit() { TerminalReleaseFromSignal(); }

int MillisecondsSince(const timespec& start) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 +
                          (now.tv_nsec - start.tv_nsec) / 1000000);
}

// Reads and drops input until none has come for a short while.
void DrainLateMouseReports() {
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  std::uint8_t scrap[256];
  while (MillisecondsSince(start) < kMouseDrainLimitMs) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&in, 1, kMouseQuietMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (in.revents & POLLIN) == 0) break;
    if (::read(STDIN_FILENO, scrap, sizeof scrap) <= 0) break;
  }
}

// Flags set by SIGWINCH or SIGCONT: the size is read again and everything is shown anew.
void TakeSignalFlags() {
  if (!Resized && !Continued) return;
  Resized = 0;
  Continued = 0;
  const TerminalSize before = Tty.size;
  Tty.size = ReadSize();
  if (Tty.size != before) Tty.resizeDue = true;
  Tty.repaintDue = true;
  Tty.noticeShown = false;
}

PresentOptions OptionsNow() {
  TakeSignalFlags();
  PresentOptions options = Tty.output;
  options.fullRepaint = std::exchange(Tty.repaintDue, false);
  options.terminalColumns = Tty.size.columns;
  options.terminalRows = Tty.size.rows;
  options.colorView = ShownColorView();
  return options;
}

bool WindowTooSmall() { return ModesHeld && !WindowFits(Tty.size); }

// In place of the screen, once per size; the screen is repainted whole when the window fits.
void ShowSmallWindowNotice() {
  if (Tty.noticeShown) return;
  std::string bytes(kNoticeStart);
  bytes += SmallWindowNotice(Tty.size);
  WriteOrFail(bytes);
  Tty.noticeShown = true;
  Tty.repaintDue = true;
}

// The terminal is gone, whether or not a SIGHUP said so: the same end as for SIGHUP.
[[noreturn]] void EndOnHangUp() { Fatal(ErrorNumbers::ControlBreak); }

// Typing while the notice shows is dropped, except Ctrl-Break.
void DropWhileTooSmall(const std::uint8_t* bytes, int count) {
  if (std::memchr(bytes, kControlBreakByte, static_cast<std::size_t>(count)) != nullptr)
    Fatal(ErrorNumbers::ControlBreak);
}

// A signal handler that sets a flag also wakes the wait, so that a repaint due is sent however
// close to the wait the signal came. While the window is too small no time limit runs out:
// nothing the user cannot see may happen.
InputWait WaitForInput(int timeoutMs, const timespec& start) {
  if (Resized || Continued || Tty.repaintDue || WindowTooSmall()) TerminalPresent();
  const bool unlimited = timeoutMs < 0 || WindowTooSmall();
  const int left = unlimited ? -1 : std::max(0, timeoutMs - MillisecondsSince(start));
  return WaitForInputOrWakeUp(left);
}

// The next bytes typed: their count, 0 when the time ran out, -1 when woken to look again.
int NextBytes(std::uint8_t* buffer, int size, int timeoutMs, const timespec& start) {
  if (!InputKept()) {
    switch (WaitForInput(timeoutMs, start)) {
      case InputWait::Ready:
        break;
      case InputWait::TimedOut:
        return 0;
      case InputWait::WokenUp:
        return -1;
      case InputWait::HungUp:
        EndOnHangUp();
      case InputWait::Failed:
        Fatal(ErrorNumbers::ReadFault);
    }
  }
  const ssize_t n = ReadAvailable(buffer, size);
  if (n > 0) return static_cast<int>(n);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return -1;
  if (n == 0 || errno == EIO) EndOnHangUp();
  Fatal(ErrorNumbers::ReadFault);
}

bool WaitForRoom(int fd, int limitMs) {
  pollfd out{fd, POLLOUT, 0};
  ::poll(&out, 1, limitMs);
  return true;
}

bool RoomBeforeDeadline(int fd) {
  const int left = -MillisecondsSince(WriteDeadline);
  return left > 0 && WaitForRoom(fd, left);
}

// Standard output made non-blocking by another program on the terminal is waited for.
bool RoomWhileRunning(int fd) { return WaitForRoom(fd, 100); }

// Async-signal-safe, like every write on the way out.
bool WriteBeforeDeadline(std::string_view bytes) {
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  const bool written = WriteAll(STDOUT_FILENO, bytes, RoomBeforeDeadline) == 0;
  // The terminal's file status is shared with the shell, which expects it blocking.
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags);
  return written;
}

const TerminalCaps& EntryCaps() {
  if (!Tty.caps) Tty.caps = CapsFromTerminfo(nullptr);
  return *Tty.caps;
}

}  // namespace

bool TerminalAvailable(std::string& problem) {
  const bool input = ::isatty(STDIN_FILENO) != 0;
  const bool output = ::isatty(STDOUT_FILENO) != 0;
  if (!input || !output) {
    // What was found, so that a user who redirected one of them sees which.
    const char* found = !input && !output ? "neither is"
                        : !input          ? "input is not"
                                          : "output is not";
    problem = std::string("standard input and output must be a terminal; ") + found;
    return false;
  }
  if (!EntryCaps().cup) {
    const char* term = std::getenv("TERM");
    problem = std::string("the terminal cannot place the cursor (TERM=") + term + ")";
    return false;
  }
  return true;
}

TerminalSize TerminalCurrentSize() { return Started ? Tty.size : ReadSize(); }

void TerminalWaitForRoom() {
  TakeSignalFlags();
  while (WindowTooSmall()) {
    std::uint8_t scrap[256];
    const int n = NextBytes(scrap, sizeof scrap, -1, timespec{});
    if (n > 0) DropWhileTooSmall(scrap, n);
    TakeSignalFlags();
  }
}

void TerminalStart() {
  if (Started) return;
  WaitForForeground();
  if (::tcgetattr(STDIN_FILENO, &Tty.original) != 0) Fatal(ErrorNumbers::GeneralFailure);
  Tty.originalKnown = true;
  Tty.raw = RawModeOf(Tty.original);
  Tty.linuxConsole = TerminalIsLinuxConsole();
  Tty.output = OutputOptionsFromEnvironment(Tty.linuxConsole, EntryCaps());
  Tty.size = ReadSize();
  Tty.shown = TerminalView{};
  Resized = 0;
  Continued = 0;
  MouseWanted = 0;
  OpenWakeUp();
  if (!Tty.exitHookRegistered) std::atexit(GiveBackAtExit);
  Tty.exitHookRegistered = true;
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnStop);
  // A read that stopped us in the background must not resume by itself once continued: the
  // shell may have taken the bytes it was after, and the repaint is sent before waiting again.
  Handle(SIGCONT, OnContinue, 0);
  sigset_t before;
  HoldJobControlSignals(before);
  Started = 1;
  const bool taken = ::tcsetattr(STDIN_FILENO, TCSANOW, &Tty.raw) == 0;
  const bool written = taken && TerminalWriteAll(kTakeBytes);
  ModesHeld = taken ? 1 : 0;
  LetJobControlSignalsIn(before);
  if (!taken) Fatal(ErrorNumbers::GeneralFailure);
  if (!written) Fatal(ErrorNumbers::WriteFault);
}

bool TerminalActive() { return Started != 0; }

// The last frame goes out first, so that what the full-screen part left is what was shown.
// Marked as being given back before anything is sent, and with stop and continue held back, so
// that neither can come between: one that came meanwhile finds the terminal the shell's.
int TerminalGiveBack() {
  if (!Started) return 0;
  if (GivingBack) {  // a failure while giving back ends here: at least the modes go back
    TerminalReleaseFromSignal();
    return 0;
  }
  GivingBack = 1;
  sigset_t before;
  HoldJobControlSignals(before);
  // Not held: a stop gave the terminal back already, and it is the shell's now.
  const bool held = ModesHeld != 0;
  const bool mouseWasOn = MouseWanted != 0;
  std::string bytes;
  if (held) {
    bytes = Present(Screen, Tty.shown, OptionsNow()).bytes;
    bytes += LeaveBytes(Tty.size.rows).View();
    bytes += kGiveBackBytes;
  }
  const bool written = TerminalWriteAll(bytes);
  if (held && mouseWasOn) DrainLateMouseReports();
  if (held) ::tcflush(STDIN_FILENO, TCIFLUSH);
  const bool restored = !held || ::tcsetattr(STDIN_FILENO, TCSANOW, &Tty.original) == 0;
  Started = 0;
  ModesHeld = 0;
  MouseWanted = 0;
  GivingBack = 0;
  LetJobControlSignalsIn(before);
  if (!written) return ErrorNumbers::WriteFault;
  return restored ? 0 : ErrorNumbers::GeneralFailure;
}

void TerminalRelease() {
  if (const int error = TerminalGiveBack(); error != 0) Fatal(error);
}

void TerminalReleaseFromSignal() {
  if (!Started) return;
  GivingBack = 1;
  sigset_t before;
  HoldJobControlSignals(before);
  Started = 0;
  if (ModesHeld) GiveBackModes(false);
  MouseWanted = 0;
  GivingBack = 0;
  LetJobControlSignalsIn(before);
}

void TerminalPresent() {
  if (!Started || !ModesHeld) return;
  TakeSignalFlags();
  if (!WindowFits(Tty.size)) {
    ShowSmallWindowNotice();
    return;
  }
  const Presentation p = Present(Screen, Tty.shown, OptionsNow());
  if (!p.bytes.empty()) WriteOrFail(p.bytes);
  Tty.shown = p.view;
}

void TerminalSetMouse(bool on) {
  if (!Started || (MouseWanted != 0) == on) return;
  MouseWanted = on ? 1 : 0;
  if (ModesHeld) WriteOrFail(on ? kMouseOn : kMouseOff);
}

bool TerminalResized(WindowSize& size) {
  TakeSignalFlags();
  if (!Tty.resizeDue || !WindowFits(Tty.size)) return false;
  Tty.resizeDue = false;
  size = Tty.size;
  return true;
}

// A new size the window fits in ends the wait, so that the screen is laid out again before the
// terminal is brought up to date.
int TerminalRead(std::uint8_t* buffer, int size, int timeoutMs) {
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    if (Resized || Continued) TakeSignalFlags();  // the window may have changed while stopped
    if (Tty.resizeDue && WindowFits(Tty.size)) return 0;
    const int n = NextBytes(buffer, size, timeoutMs, start);
    if (n == 0) return 0;
    if (n < 0) continue;  // woken: a repaint may be due
    if (!WindowTooSmall()) return n;
    DropWhileTooSmall(buffer, n);
  }
}

std::uint8_t TerminalEraseChar() {
  termios mode{};
  if (Tty.originalKnown)
    mode = Tty.original;
  else if (::tcgetattr(STDIN_FILENO, &mode) != 0)
    return 0x7F;
  return mode.c_cc[VERASE] == 0x08 ? 0x08 : 0x7F;
}

// A terminal's window stays when the program ends.
void TerminalHoldWindow() {}

bool TerminalIsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "linux") == 0;
}

void TerminalLimitWrites(int totalMs) {
  if (WritesLimited) return;
  ::clock_gettime(CLOCK_MONOTONIC, &WriteDeadline);
  WriteDeadline.tv_sec += totalMs / 1000;
  WriteDeadline.tv_nsec += static_cast<long>(totalMs % 1000) * 1000000L;
  if (WriteDeadline.tv_nsec >= 1000000000L) {
    WriteDeadline.tv_nsec -= 1000000000L;
    ++WriteDeadline.tv_sec;
  }
  WritesLimited = 1;
}

bool TerminalWriteAll(std::string_view bytes) {
  if (WritesLimited) return WriteBeforeDeadline(bytes);
  return WriteAll(STDOUT_FILENO, bytes, RoomWhileRunning) == 0;
}
