/*
 * Runs a program as the child of a pseudo-terminal and plays its output into a libvterm screen, so
 * that tests can check cells, colours, cursor, line settings and exit status. Start builds the
 * emulator, opens the terminal and forks; after that Send types keys, and the waits pump output
 * through Feed, which updates the screen and returns the emulator's replies. The screen is
 * therefore only as fresh as the last wait. One deadline, set in Start, bounds WaitIdle, WaitUntil
 * and WaitExit together.
 */
#include "e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef HUEFORGE_PROGRAM_PATH
#error "the build passes the program's path"
#endif

const char* HueforgeProgram() { return HUEFORGE_PROGRAM_PATH; }

namespace {

// How long the program must have written nothing before it counts as idle. A program blocked
// in a read without a time limit is idle after the short time; one waiting with a time limit
// (a lone Esc being timed, say) only after the long one.
constexpr long long kQuietMs = 40;
constexpr long long kLongQuietMs = 400;

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Gives the palette index, or -1 for the terminal's default colour. The default is tested first
// because libvterm marks it with a flag beside the colour type, so a default colour also passes as
// RGB or indexed.
int ToPalette(const VTermColor& color) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&color)) return -2;  // RGB: never sent by the program
  return color.indexed.idx;
}

int ToRgb(const VTermColor& color) {
  if (!VTERM_COLOR_IS_RGB(&color)) return -1;
  return (color.rgb.red << 16) | (color.rgb.green << 8) | color.rgb.blue;
}

// Encodes one code point in one to four bytes. The shade character U+2592 takes the third branch:
// 0xE0|2, 0x80|0x16 and 0x80|0x12 give E2 96 92.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The system calls in which a program waits for its terminal. For each, the argument that
// holds the time limit and how a wait without limit shows in it.
enum class Limit { None, IntArg, PointerArg };
struct InputCall {
  long number;
  Limit limit;
  int arg;
};
// Argument positions count from 0: ppoll takes its timeout third, hence 2. Some architectures lack
// the older calls, so those entries depend on the SYS_ macros.
const InputCall kInputCalls[] = {
    {SYS_read, Limit::None, 0},           {SYS_ppoll, Limit::PointerArg, 2},
    {SYS_pselect6, Limit::PointerArg, 4}, {SYS_epoll_pwait, Limit::IntArg, 3},
#ifdef SYS_poll
    {SYS_poll, Limit::IntArg, 2},
#endif
#ifdef SYS_select
    {SYS_select, Limit::PointerArg, 4},
#endif
#ifdef SYS_epoll_wait
    {SYS_epoll_wait, Limit::IntArg, 3},
#endif
};

// Builds the environment of the child: fixed, so that no test depends on the machine it runs
// on. The sanitizers' settings pass through; they change reports, not behaviour.
std::vector<std::string> ChildEnvironment(const std::string& home,
                                          const std::vector<std::string>& extra) {
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "TZ=UTC",
                                  "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home};
  for (const std::string& entry : extra) {
    // The name keeps its '=', so that an entry for LANG= replaces LANG=C.UTF-8 but would leave a
    // LANGUAGE= entry alone. Entries are expected in the form NAME=value.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(entry);
  }
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// The line settings a fresh terminal has: a shell would find these.
termios FreshSettings() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD | CLOCAL;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
  t.c_cc[VINTR] = 0x03;
  t.c_cc[VQUIT] = 0x1C;
  t.c_cc[VERASE] = 0x7F;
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

// Runs in the forked child. Blocked and ignored signals survive execve, so both are reset here, or
// the program would inherit the test runner's. Exit code 126 stands for a failed chdir, 127 for a
// failed execve; _exit avoids running the runner's exit handlers in the child.
[[noreturn]] void ExecChild(const std::string& dir, std::vector<char*>& argv,
                            std::vector<char*>& envp) {
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGPIPE, SIGTSTP, SIGCONT, SIGWINCH}) {
    signal(sig, SIG_DFL);
  }
  if (chdir(dir.c_str()) != 0) _exit(126);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

}  // namespace

// Called by libvterm through OnSetTermProp while Feed writes to the emulator. altScreenEverOn
// stays set, so a test can still see that the alternate screen was used after the program has left
// it.
int SessionSetTermProp(int prop, void* value, void* user) {
  auto* session = static_cast<PtySession*>(user);
  const auto* v = static_cast<const VTermValue*>(value);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      session->props_.altScreen = v->boolean != 0;
      if (v->boolean) session->props_.altScreenEverOn = true;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      session->props_.cursorVisible = v->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      session->props_.mouse = v->number;
      break;
    default:
      break;
  }
  return 1;
}

// Collects what the emulator replies to queries, such as a cursor position request. libvterm is
// still working through its input here, so FlushAnswers sends the replies afterwards.
void SessionOutput(const char* bytes, std::size_t length, void* user) {
  static_cast<PtySession*>(user)->answers_.append(bytes, length);
}

namespace {

int OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
  return SessionSetTermProp(static_cast<int>(prop), value, user);
}

const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, OnSetTermProp, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

// PC colours have blue in bit 0 and red in bit 2, the terminal palette the reverse, so the table
// swaps them; bit 3, brightness, is kept. PC colour 14 is 8 + 6 and becomes 8 + 3 = 11.
int PcToPalette(int pcColor) {
  static constexpr std::array<int, 8> kLow = {0, 4, 2, 6, 1, 5, 3, 7};
  return (pcColor & 8) + kLow[static_cast<std::size_t>(pcColor & 7)];
}

// The child is killed and reaped first, so that it cannot write into the working directory while
// that is being removed.
PtySession::~PtySession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
  if (ownsWorkDir_) RemoveTree(workDir_);
}

// Returns false if the terminal or the fork fails. A program that cannot be run still gives true
// and shows up later as exit code 125, 126 or 127. Call it once per session.
bool PtySession::Start(const PtyOptions& options) {
  columns_ = options.columns;
  rows_ = options.rows;
  workDir_ = options.workDir;
  if (workDir_.empty()) {
    workDir_ = MakeTempDir();
    ownsWorkDir_ = true;
  }
  deadline_ = NowMs() + options.deadlineMs;

  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, SessionOutput, this);
  // Bold must not turn colours 0 to 7 into 8 to 15, or Cell could not report weight and colour
  // separately.
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 0);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_reset(screen_, 1);

  std::vector<std::string> args = options.argv;
  if (args.empty()) args.emplace_back(HueforgeProgram());
  std::vector<std::string> env = ChildEnvironment(workDir_, options.env);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  startSettings_ = FreshSettings();
  startSettings_.c_cc[VERASE] = options.eraseChar;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // The parent keeps the slave side open too: pending input and line settings are read through it,
  // and the terminal does not hang up before DrainAfterExit closes it.
  if (openpty(&master_, &slave_, nullptr, &startSettings_, &size) != 0) return false;
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);  // no other session's child may hold this terminal
  // Reads back what the kernel really stored, since LineSettingsRestored compares the flags
  // exactly.
  tcgetattr(slave_, &startSettings_);

  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    close(master_);
    if (login_tty(slave_) != 0) _exit(125);
    ExecChild(workDir_, argv, envp);
  }
  lastOutput_ = NowMs();
  return true;
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The test on pid_ matters: once the child is reaped it is -1, and kill with -1 would signal every
// process the user may reach.
void PtySession::Signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

long long PtySession::MsLeft() const { return deadline_ - NowMs(); }

void PtySession::Feed(const char* bytes, std::size_t length) {
  output_.append(bytes, length);
  vterm_input_write(vt_, bytes, length);
  vterm_screen_flush_damage(screen_);
  FlushAnswers();
}

void PtySession::FlushAnswers() {
  if (answers_.empty()) return;
  std::string pending;
  pending.swap(answers_);
  Send(pending);
}

// Reads whatever the program wrote within the time given.
void PtySession::Pump(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return;
  if ((fd.revents & POLLIN) == 0) return;
  char buffer[8192];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    Feed(buffer, static_cast<std::size_t>(n));
    lastOutput_ = NowMs();
  }
}

// Tells whether bytes sent are still unread. WaitIdle needs this because right after Send the
// program may still look asleep in its old read.
bool PtySession::InputPending() const {
  int count = 0;
  if (slave_ < 0 || ioctl(slave_, FIONREAD, &count) != 0) return false;
  return count > 0;
}

// Asks /proc whether the child sleeps in one of kInputCalls and whether that wait has a limit. The
// program name in stat may itself contain a parenthesis, so the last one counts: in '12 (a) b) S
// 1' the state S stands two places after it.
bool PtySession::BlockedOnInput(bool* withoutTimeout) const {
  *withoutTimeout = false;
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'S') {
    return false;
  }
  std::ifstream sys("/proc/" + std::to_string(pid_) + "/syscall");
  long number = -1;
  sys >> number;
  std::array<unsigned long long, 6> args{};
  for (auto& arg : args) sys >> std::hex >> arg;
  for (const InputCall& call : kInputCalls) {
    if (call.number != number) continue;
    const unsigned long long value = args[static_cast<std::size_t>(call.arg)];
    switch (call.limit) {
      case Limit::None:
        *withoutTimeout = true;
        break;
      // The limit is a 32-bit int in a wider register: 0xFFFFFFFF must be read as -1, no limit,
      // and not as a large positive number.
      case Limit::IntArg:
        *withoutTimeout = static_cast<int>(value & 0xFFFFFFFFu) < 0;
        break;
      case Limit::PointerArg:
        *withoutTimeout = value == 0;
        break;
    }
    return true;
  }
  return false;
}

bool PtySession::TryReap() {
  if (pid_ <= 0) return true;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
  Ended(raw);
  return true;
}

void PtySession::Ended(int raw) {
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
  // The line settings must be read before the slave is closed. With this descriptor gone, reading
  // the master fails once the buffered output is used up, which ends the loop.
  haveEndSettings_ = tcgetattr(slave_, &endSettings_) == 0;
  close(slave_);
  slave_ = -1;
  char buffer[8192];
  while (MsLeft() > 0) {
    pollfd fd{master_, POLLIN, 0};
    // A process the child left behind may still hold the terminal; 200 ms of silence then ends the
    // drain.
    if (poll(&fd, 1, 200) <= 0) break;
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    Feed(buffer, static_cast<std::size_t>(n));
  }
}

// Idle means 40 ms without output, no unread input and a child blocked in an input call. If that
// call has a time limit, 100 ms of quiet is not enough but 400 is. An ended child also gives true,
// so callers check Running().
bool PtySession::WaitIdle() {
  while (MsLeft() > 0) {
    Pump(10);
    if (TryReap()) return true;
    const long long quiet = NowMs() - lastOutput_;
    if (quiet < kQuietMs || InputPending()) continue;
    bool withoutTimeout = false;
    const bool blocked = BlockedOnInput(&withoutTimeout);
    if (blocked && (withoutTimeout || quiet >= kLongQuietMs)) return true;
  }
  return false;
}

bool PtySession::WaitUntil(const std::function<bool()>& seen) {
  while (MsLeft() > 0) {
    Pump(10);
    if (seen()) return true;
  }
  return false;
}

// Leaves the output unread while waiting. The limit is withinMs, not the session's deadline, and
// the last TryReap catches an end during the final sleep.
bool PtySession::EndsUnread(int withinMs) {
  const long long end = NowMs() + withinMs;
  while (NowMs() < end) {
    if (TryReap()) return true;
    usleep(5000);
  }
  return TryReap();
}

void PtySession::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

// The emulator is resized first, because TIOCSWINSZ raises SIGWINCH and the redraw it causes must
// meet the new size.
void PtySession::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vt_, rows, columns);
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
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
    pid_ = -1;
    status_ = ExitStatus{};
    status_.signal = SIGKILL;
    status_.timedOut = true;
    // DrainAfterExit reads only while time is left, so it gets one more second to collect the last
    // screen.
    deadline_ = NowMs() + 1000;
    DrainAfterExit();
  }
  return status_;
}

// Columns and rows count from 1, libvterm's from 0. A position outside the screen gives a default
// TermCell, an unwritten cell a blank.
TermCell PtySession::Cell(int column, int row) const {
  VTermScreenCell raw{};
  TermCell cell;
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw)) return cell;
  cell.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.fg = ToPalette(raw.fg);
  cell.bg = ToPalette(raw.bg);
  cell.blink = raw.attrs.blink != 0;
  cell.bold = raw.attrs.bold != 0;
  cell.reverse = raw.attrs.reverse != 0;
  cell.fgRgb = ToRgb(raw.fg);
  cell.bgRgb = ToRgb(raw.bg);
  return cell;
}

std::string PtySession::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) AppendUtf8(text, Cell(column, row).ch);
  return RightTrimmed(text);
}

std::vector<std::string> PtySession::Lines() const {
  std::vector<std::string> lines;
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

int PtySession::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int PtySession::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

bool PtySession::LineSettingsRestored() const {
  termios now{};
  if (slave_ >= 0 && tcgetattr(slave_, &now) != 0) return false;
  if (slave_ < 0 && !haveEndSettings_) return false;
  const termios& a = startSettings_;
  const termios& b = slave_ >= 0 ? now : endSettings_;
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Writes to the emulator alone and scrolls its screen, so read any picture or lines needed before
// calling this.
bool PtySession::PrintsLikeAShellAfterwards(std::string* why) {
  // From the start of a fresh line at the bottom, one character more than fits: with wrap on
  // the last one lands at the start of the next line (the screen scrolls up by one).
  std::string probe = "\r\n" + std::string(static_cast<std::size_t>(rows_), '\n');
  probe += std::string(static_cast<std::size_t>(columns_), 'W') + "X";
  vterm_input_write(vt_, probe.data(), probe.size());
  vterm_screen_flush_damage(screen_);
  // With 80 columns and 25 rows, the W's have moved up to row 24 and X stands in column 1 of row
  // 25. Without wrap, X would overwrite the last W and column 1 would show W.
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
  std::string pattern = (std::filesystem::temp_directory_path() / "hueforge-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

void RemoveTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string ReadFileBytes(const std::string& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  if (exists != nullptr) *exists = static_cast<bool>(in);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lead byte tells how many bytes follow and how many of its own bits count. For E2 96 92,
// extra is 2 and the mask 0x3F >> 2 = 0x0F leaves 2; then 0x16 and 0x12 are shifted in to make
// U+2592.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < text.size(); ++k) {
      code =
          (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    out += code;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}
