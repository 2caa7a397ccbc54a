#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#elif defined(__FreeBSD__)
#include <libutil.h>
#else
#include <pty.h>
#include <utmp.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/process_view.h"

#ifndef HUEFORGE_PROGRAM_PATH
#error "the build passes the program's path"
#endif

// What the child process runs, prepared before the fork.
struct ChildPlan {
  const PtyOptions* options;
  std::string dir;
  // argv and the environment point into these strings, so they must stay in place until the exec.
  std::vector<std::string> args;
  std::vector<std::string> env;
};

const char* HueforgeProgram() { return HUEFORGE_PROGRAM_PATH; }

namespace {

long long NowMs() {
  using namespace std::chrono;
  // The steady clock, so that setting the system time cannot stretch or cut a wait.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The environment of the child: fixed, so that no test depends on the machine it runs on. The
// sanitizers' settings pass through; they change reports, not behaviour.
std::vector<std::string> ChildEnvironment(const std::string& home,
                                          const std::vector<std::string>& extra) {
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "TZ=UTC",
                                  "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home};
  for (const std::string& entry : extra) {
    // The name includes its equals sign, so that TERM= does not also match a longer name such as
    // TERMINFO=. An entry replaces the default of the same name.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(entry);
  }
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

// The pointers borrow from texts, which must outlive them; execv needs the closing null.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// The line settings a fresh terminal has: a shell would find these.
termios FreshSettings(unsigned char eraseChar) {
  termios t{};
  t.c_iflag = ICRNL | IXON | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD | CLOCAL;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
  t.c_cc[VINTR] = 0x03;
  t.c_cc[VQUIT] = 0x1C;
  t.c_cc[VERASE] = eraseChar;
  t.c_cc[VKILL] = 0x15;
  t.c_cc[VEOF] = 0x04;
  t.c_cc[VSTART] = 0x11;
  t.c_cc[VSTOP] = 0x13;
  t.c_cc[VSUSP] = 0x1A;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
}

// The signal mask and ignored signals survive an exec, so whatever the test runner had set is
// undone here before the program starts.
void EnterFixedEnvironment(ChildPlan& plan) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig :
       {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH}) {
    signal(sig, SIG_DFL);
  }
  if (chdir(plan.dir.c_str()) != 0) _exit(126);
  clearenv();
  // putenv keeps the pointer instead of copying the text: plan.env becomes the environment itself.
  for (std::string& entry : plan.env) putenv(entry.data());
}

[[noreturn]] void RunProgram(ChildPlan& plan, int reportFd) {
  if (plan.options->body) {
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors that the fork copied from the test
    // process.
    _exit(plan.options->body(reportFd));
  }
  std::vector<char*> argv = Pointers(plan.args);
  execv(argv[0], argv.data());
  // Reached only when the exec failed.
  _exit(127);
}

// A job-control shell's answer to its job stopping: "bg" when the job was stopped from outside,
// and when the job in the background stops to read, the shell takes the line the user typed
// and "fg".
void BackgroundThenForeground(pid_t program, int stopSignal) {
  if (stopSignal == SIGTSTP) {
    // The shell takes the terminal back first, so the program continues in the background and
    // stops again as soon as it reads.
    tcsetpgrp(STDIN_FILENO, getpgrp());
  } else {
    // The typed line is discarded as if the shell had read it; the program, back in the
    // foreground, must not see it.
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetpgrp(STDIN_FILENO, program);
  }
  kill(program, SIGCONT);
}

// Whichever of shell and program takes the terminal first, the program must not be stopped for
// it. The program reports its pid itself, so that it comes before anything else it reports.
[[noreturn]] void RunProgramInOwnGroup(ChildPlan& plan, int reportFd) {
  setpgid(0, 0);
  // Taking the terminal from a background group raises SIGTTOU, which would stop the program here.
  // The default returns right after, since an ignored signal would stay ignored across the exec.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  signal(SIGTTOU, SIG_DFL);
  WriteLine(reportFd, "pid " + std::to_string(getpid()));
  RunProgram(plan, reportFd);
}

// The shell ends with the program's status, a signal's as 128 plus its number.
[[noreturn]] void RunShell(ChildPlan& plan, int reportFd) {
  const pid_t program = fork();
  if (program == 0) RunProgramInOwnGroup(plan, reportFd);
  // The shell's copy has to go, or the report pipe would not end when the program does.
  close(reportFd);
  // Done on both sides of the fork, so that the group exists whichever process runs first.
  setpgid(program, program);
  // The shell is a background group itself once the program has the terminal; without this its
  // later tcsetpgrp and tcflush calls would stop it.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, program);
  // Without WUNTRACED a stop is not reported: the program stays stopped and the shell goes on
  // waiting.
  const int flags = plan.options->shellAnswersStops ? WUNTRACED : 0;
  int status = 0;
  for (;;) {
    if (waitpid(program, &status, flags) < 0) {
      if (errno == EINTR) continue;
      _exit(125);
    }
    if (!WIFSTOPPED(status)) break;
    BackgroundThenForeground(program, WSTOPSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

[[noreturn]] void RunChild(ChildPlan& plan, int slave, int reportFd) {
  // Starts a new session with the slave as controlling terminal and as descriptors 0 to 2. The
  // child thus leads its own process group, which KillSessionProcesses relies on.
  if (login_tty(slave) != 0) _exit(125);
  EnterFixedEnvironment(plan);
  if (plan.options->underShell) RunShell(plan, reportFd);
  RunProgram(plan, reportFd);
}

void KillSessionProcesses(pid_t session, pid_t program) {
  // The whole process group: what a shell script started dies with it.
  kill(-session, SIGKILL);
  // Covers a child killed before it has made its own session, when no group of that number exists
  // yet.
  kill(session, SIGKILL);
  // Under the shell the program has a group of its own, which the group kill does not reach.
  if (program > 0 && program != session) kill(program, SIGKILL);
}

}  // namespace

PtySession::PtySession() = default;

PtySession::~PtySession() {
  // Kill and reap come first, so that the working directory is removed only after the child has
  // gone.
  if (pid_ > 0) {
    KillSessionProcesses(pid_, program_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  if (reports_ >= 0) close(reports_);
  if (ownsWorkDir_) RemoveTree(workDir_);
}

bool PtySession::Start(const PtyOptions& options) {
  columns_ = options.columns;
  rows_ = options.rows;
  workDir_ = options.workDir;
  if (workDir_.empty()) {
    workDir_ = MakeTempDir();
    ownsWorkDir_ = true;
  }
  deadline_ = NowMs() + options.deadlineMs;
  term_ = std::make_unique<EmulatedTerminal>(rows_, columns_);
  FeedTerminal(options.shownBefore);
  ignoresAlternateScreen_ = options.ignoresAlternateScreen;
  ChildPlan plan{&options, workDir_, options.argv, ChildEnvironment(workDir_, options.env)};
  if (plan.args.empty()) plan.args.emplace_back(HueforgeProgram());
  if (!OpenTerminal(options.eraseChar) || !StartChild(plan)) return false;
  if (!options.underShell) return true;
  const std::string pid = ReadReport();
  if (pid.rfind("pid ", 0) != 0) return false;
  program_ = std::stoi(pid.substr(4));
  return true;
}

bool PtySession::OpenTerminal(unsigned char eraseChar) {
  startSettings_ = FreshSettings(eraseChar);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  if (openpty(&master_, &slave_, nullptr, &startSettings_, &size) != 0) return false;
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);  // no other session's child may hold this terminal
  // Read back, since the system may adjust what it was given. LineSettingsRestored compares
  // against this.
  return tcgetattr(slave_, &startSettings_) == 0;
}

bool PtySession::StartChild(ChildPlan& plan) {
  int reportPipe[2];
  if (pipe(reportPipe) != 0) return false;
  fcntl(reportPipe[0], F_SETFD, FD_CLOEXEC);
  reports_ = reportPipe[0];
  pid_ = fork();
  if (pid_ == 0) {
    close(master_);
    close(reports_);
    RunChild(plan, slave_, reportPipe[1]);
  }
  // With the parent's write end closed, reports_ reaches its end once the child's side has closed
  // it too.
  close(reportPipe[1]);
  // Holds for a direct start; Start replaces it with the reported pid under a shell.
  program_ = pid_;
  return pid_ > 0;
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes, hence the loop. On an error other than an
    // interruption, the rest is dropped.
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtySession::Signal(int sig) {
  // Reaches the program itself, not the shell that may stand above it.
  if (pid_ > 0) kill(program_, sig);
}

long long PtySession::MsLeft() const { return deadline_ - NowMs(); }

long long PtySession::WaitEnd(int limitMs) const { return std::min(deadline_, NowMs() + limitMs); }

namespace {

constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h", kAlternateScreenOff = "\x1b[?1049l";

// The bytes without the alternate screen's sequences; the start of one cut off at the end is
// held back for the next bytes.
std::string WithoutAlternateScreen(std::string& heldBack, std::string_view bytes) {
  std::string shown = heldBack + std::string(bytes);
  for (const std::string_view sequence : {kAlternateScreenOn, kAlternateScreenOff})
    for (std::size_t at = shown.find(sequence); at != std::string::npos; at = shown.find(sequence))
      shown.erase(at, sequence.size());
  heldBack.clear();
  for (std::size_t length = kAlternateScreenOn.size() - 1; length > 0; --length) {
    if (shown.size() >= length && shown.ends_with(kAlternateScreenOn.substr(0, length))) {
      heldBack = shown.substr(shown.size() - length);
      shown.resize(shown.size() - length);
      break;
    }
  }
  return shown;
}

}  // namespace

void PtySession::Feed(const char* bytes, std::size_t length) {
  output_.append(bytes, length);
  if (ignoresAlternateScreen_)
    EmulatorFeed(*term_, WithoutAlternateScreen(heldBack_, std::string_view(bytes, length)));
  else
    EmulatorFeed(*term_, std::string_view(bytes, length));
  const std::string answers = TakeAnswers(*term_);
  if (!answers.empty()) Send(answers);
}

void PtySession::FeedTerminal(std::string_view bytes) { EmulatorFeed(*term_, bytes); }

// Reads whatever the program wrote within the time given; true when it wrote something.
bool PtySession::Pump(int timeoutMs) {
  // poll skips a negative descriptor, so while reading is switched off this is merely a pause of
  // timeoutMs and the output stays in the terminal.
  pollfd fd{reading_ ? master_ : -1, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0 || (fd.revents & POLLIN) == 0) return false;
  char buffer[8192];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  Feed(buffer, static_cast<std::size_t>(n));
  return true;
}

// Looking at the terminal with poll first lets the kernel finish passing on what is in flight,
// so that the count that follows includes every byte sent.
bool PtySession::InputPending() const {
  if (slave_ < 0) return false;
  pollfd fd{slave_, POLLIN, 0};
  poll(&fd, 1, 0);
  int count = 0;
  return ioctl(slave_, FIONREAD, &count) == 0 && count > 0;
}

bool PtySession::OutputPending() const {
  pollfd fd{master_, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

// A program asleep in a wait without limit before and after the last look for its output wrote
// nothing in between: all it wrote has been read.
bool PtySession::Quiescent() const {
  if (InputPending() || !WaitsForInput(program_) || OutputPending()) return false;
  return WaitsForInput(program_) && !InputPending();
}

bool PtySession::TryReap() {
  // Already reaped counts as ended, so callers may ask again.
  if (pid_ <= 0) return true;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
  Ended(raw);
  return true;
}

void PtySession::Ended(int raw) {
  // Cleared first: the system may reuse the number, and nothing here may signal it any more.
  pid_ = -1;
  if (WIFEXITED(raw)) {
    status_.exited = true;
    status_.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status_.signal = WTERMSIG(raw);
  }
  DrainAfterExit();
}

// Once the child is gone, the rest of its output is read until the terminal reports that no
// writer is left.
void PtySession::DrainAfterExit() {
  // The settings have to be read while the slave is still open; LineSettings falls back on this
  // copy later.
  haveEndSettings_ = tcgetattr(slave_, &endSettings_) == 0;
  // The session's own slave descriptor would keep the terminal open for ever; only without it can
  // the master report that the last writer is gone.
  close(slave_);
  slave_ = -1;
  const long long end = WaitEnd(kWaitLimitMs);
  char buffer[8192];
  while (master_ >= 0 && NowMs() < end) {
    pollfd fd{master_, POLLIN, 0};
    // Silence is not the end: a process left behind may still hold the terminal, so reading goes
    // on until the end shows or the time is up.
    if (poll(&fd, 1, 50) == 0) continue;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    Feed(buffer, static_cast<std::size_t>(n));
  }
}

bool PtySession::WaitIdle() {
  const long long end = WaitEnd(kWaitLimitMs);
  long long quietSince = NowMs();
  while (NowMs() < end) {
    // Output or unread input restarts the quiet time. Where kQuietBeforeIdleMs is 0, Quiescent
    // alone decides.
    if (Pump(5) || InputPending()) quietSince = NowMs();
    // A program that has ended counts as idle too.
    if (TryReap()) return true;
    if (NowMs() - quietSince >= kQuietBeforeIdleMs && Quiescent()) return true;
  }
  return false;
}

bool PtySession::WaitUntil(const std::function<bool()>& condition, int limitMs) {
  const long long end = WaitEnd(limitMs);
  for (;;) {
    // All output at hand is taken in first, so the condition judges the latest screen. It is
    // tested at least once, even with a limit of 0.
    while (Pump(0)) {}
    if (condition()) return true;
    if (NowMs() >= end) return false;
    if (!Pump(10) && TryReap()) usleep(10000);  // ended: the terminal answers at once from now on
  }
}

char PtySession::ProgramState() const { return ProcessState(program_); }

pid_t PtySession::ForegroundGroup() const { return tcgetpgrp(master_); }

bool PtySession::WaitForState(char state) {
  return WaitUntil([&] { return ProgramState() == state; });
}

bool PtySession::ReadReportByte(std::string& line) {
  char ch = 0;
  // One byte at a time, so that nothing of the next report is consumed. The line's end and the end
  // of the pipe both give false, and ReadReport then returns what it has.
  if (read(reports_, &ch, 1) != 1) return false;
  if (ch == '\n') return false;
  line += ch;
  return true;
}

std::string PtySession::ReadReport(int limitMs) {
  std::string line;
  const long long end = WaitEnd(limitMs);
  while (NowMs() < end) {
    pollfd fds[2] = {{reports_, POLLIN, 0}, {reading_ ? master_ : -1, POLLIN, 0}};
    if (poll(fds, 2, 20) <= 0) continue;
    // The program's output is read meanwhile; otherwise a full terminal could block it before it
    // gets to its report.
    if ((fds[1].revents & POLLIN) != 0) Pump(0);
    if ((fds[0].revents & (POLLIN | POLLHUP)) != 0 && !ReadReportByte(line)) return line;
  }
  return line;
}

// Leaves the output unread while it waits, unlike WaitExit, to see whether the program ends
// although nobody takes what it writes. The session deadline plays no part in this wait.
bool PtySession::EndsUnread(int withinMs) {
  const long long end = NowMs() + withinMs;
  while (NowMs() < end) {
    if (TryReap()) return true;
    usleep(5000);
  }
  return TryReap();
}

void PtySession::HangUp() {
  // Losing the master is a hang-up for the processes on the terminal.
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtySession::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // The emulator changes first, so that what the program redraws after the size signal meets a
  // screen of the new size.
  EmulatorResize(*term_, columns, rows);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

ExitStatus PtySession::WaitExit() {
  while (pid_ > 0 && MsLeft() > 0) {
    Pump(20);
    TryReap();
  }
  // Still running at the deadline: it is killed, and the status says so through timedOut instead
  // of passing for an ordinary death by signal.
  if (pid_ > 0) {
    KillSessionProcesses(pid_, program_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    status_ = ExitStatus{};
    status_.signal = SIGKILL;
    status_.timedOut = true;
    // The old deadline has passed, and DrainAfterExit would stop at once; one more second lets it
    // collect the last output.
    deadline_ = NowMs() + 1000;
    DrainAfterExit();
  }
  return status_;
}

TermCell PtySession::Cell(int column, int row) const { return EmulatorCell(*term_, column, row); }

std::string PtySession::RowText(int row) const {
  return RightTrimmed(EmulatorRowText(*term_, row));
}

std::vector<std::string> PtySession::Lines() const {
  std::vector<std::string> lines;
  // Empty rows inside the picture stay; only those at the bottom are dropped.
  for (int row = 1; row <= rows_; ++row) lines.push_back(RowText(row));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string PtySession::Picture() const {
  std::ostringstream out;
  for (int row = 1; row <= rows_; ++row)
    out << (row < 10 ? " " : "") << row << "|" << RowText(row) << "\n";
  return out.str();
}

int PtySession::CursorColumn() const { return EmulatorCursor(*term_).column; }

int PtySession::CursorRow() const { return EmulatorCursor(*term_).row; }

TermProps PtySession::Props() const { return EmulatorProps(*term_); }

termios PtySession::LineSettings() const {
  termios now{};
  // While the slave is open the live settings count, afterwards those saved at the end.
  if (slave_ >= 0 && tcgetattr(slave_, &now) == 0) return now;
  return endSettings_;
}

bool PtySession::SetLineSettings(const termios& settings) {
  return tcsetattr(slave_ >= 0 ? slave_ : master_, TCSANOW, &settings) == 0;
}

bool PtySession::LineSettingsRestored() const {
  // Without settings saved at the end there is nothing to compare, which counts as not restored.
  if (slave_ < 0 && !haveEndSettings_) return false;
  const termios a = startSettings_;
  const termios b = LineSettings();
  // Flags and control characters are compared; line speeds are not.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool PtySession::PrintsLikeAShellAfterwards(std::string* why) {
  // From the start of a fresh line at the bottom, one character more than fits: with wrap on
  // the last one lands at the start of the next line (the screen scrolls up by one).
  std::string probe = "\r\n" + std::string(static_cast<std::size_t>(rows_), '\n');
  probe += std::string(static_cast<std::size_t>(columns_), 'W') + "X";
  // This scrolls the emulated screen away, so a test reads its cells before this call. The program
  // gets none of it.
  FeedTerminal(probe);
  // With 25 rows and 80 columns, the 80 W's end up in row 24 and the X in row 25, column 1. The
  // first W shows the colours and attributes the program left behind.
  const TermCell wrapped = Cell(1, rows_);
  const TermCell plain = Cell(1, rows_ - 1);
  std::string problems;
  if (wrapped.ch != U'X') problems += "automatic wrap is off; ";
  if (plain.fg != -1 || plain.bg != -1) problems += "colours are not reset; ";
  if (plain.blink || plain.bold || plain.reverse) problems += "attributes are not reset; ";
  if (why != nullptr) *why = problems;
  return problems.empty();
}

std::string KeyBytes::Alt(char letter) { return std::string("\x1b") + letter; }

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hueforge-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in pattern, which is then returned.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

// Errors are swallowed, so a tree that is already gone is no failure.
void RemoveTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

bool WaitForChild(pid_t pid, int limitMs, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  // 0 means still running. Past the limit the child is killed and reaped, so no zombie remains,
  // and status then holds that kill.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string ReadFileBytes(const std::string& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  // Tells a file that cannot be opened from an empty one, as both give an empty string.
  if (exists != nullptr) *exists = static_cast<bool>(in);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces any earlier contents; binary mode keeps line ends as they are.
void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
