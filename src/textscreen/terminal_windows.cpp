// The Windows console behind the terminal interface: a screen buffer of the program's own while
// it runs, written cell by cell with WriteConsoleOutputW; keys and mouse events from
// ReadConsoleInputW. The user's buffer, its cursor and the console modes are given back as they
// were found.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "textscreen/console_frame.h"
#include "textscreen/console_input.h"
#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"
#include "textscreen/screen.h"
#include "textscreen/terminal.h"
#include "textscreen/terminal_output.h"

namespace {

static_assert(ConsoleBits::RightAlt == RIGHT_ALT_PRESSED &&
              ConsoleBits::LeftAlt == LEFT_ALT_PRESSED &&
              ConsoleBits::RightCtrl == RIGHT_CTRL_PRESSED &&
              ConsoleBits::LeftCtrl == LEFT_CTRL_PRESSED && ConsoleBits::Shift == SHIFT_PRESSED &&
              ConsoleBits::Enhanced == ENHANCED_KEY);
static_assert(ConsoleBits::LeftButton == FROM_LEFT_1ST_BUTTON_PRESSED &&
              ConsoleBits::RightButton == RIGHTMOST_BUTTON_PRESSED &&
              ConsoleBits::MiddleButton == FROM_LEFT_2ND_BUTTON_PRESSED);
static_assert(ConsoleBits::Moved == MOUSE_MOVED && ConsoleBits::DoubleClick == DOUBLE_CLICK &&
              ConsoleBits::Wheeled == MOUSE_WHEELED &&
              ConsoleBits::HorizontalWheeled == MOUSE_HWHEELED);
static_assert(VirtualKeys::Cancel == VK_CANCEL && VirtualKeys::Menu == VK_MENU &&
              VirtualKeys::OemMinus == VK_OEM_MINUS && VirtualKeys::OemPlus == VK_OEM_PLUS);

// The PC's blink: on and off about every quarter of a second.
constexpr ULONGLONG kBlinkPhaseMs = 250;
// Mouse and window events, no line editing; QuickEdit and insert mode off (the extended flags
// say so), so that a click is a click and not the start of a selection. Ctrl+C stays a signal
// for the control handler.
constexpr DWORD kOwnInputMode =
    ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;
constexpr WORD kPlainAttr = 0x07;
constexpr int kRecordsPerRead = 64;

struct ConsoleRecord {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE userOutput = INVALID_HANDLE_VALUE;
  HANDLE own = INVALID_HANDLE_VALUE;
  DWORD userInputMode = 0;
  DWORD userOutputMode = 0;
  CONSOLE_CURSOR_INFO userCursor{};
  TerminalSize size{80, 25};
  ConsoleCells shown{};
  ConsoleCells wanted{};
  bool shownKnown = false;
  bool noticeShown = false;
  bool blinkOn = true;
  bool blinkShown = false;
  ULONGLONG nextBlinkMs = 0;
  CursorState cursor{};
  // While false, the next frame sends the cursor even if it equals the remembered one.
  bool cursorKnown = false;
  ConsoleMouseState mouse{};
  std::deque<Decoded> pending;
  bool exitHookRegistered = false;
};

ConsoleRecord Con;
// Shared with the control handler, which runs on a thread of its own.
volatile LONG Started = 0;

// The window's edges are inclusive, hence the + 1: Left 0 and Right 79 make 80 columns. When the
// query fails, 80x25 is assumed.
TerminalSize WindowSizeOf(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return TerminalSize{80, 25};
  return TerminalSize{info.srWindow.Right - info.srWindow.Left + 1,
                      info.srWindow.Bottom - info.srWindow.Top + 1};
}

// No scroll bars and nothing beyond the window: the buffer is as big as the window.
void FitBufferToWindow(HANDLE output, TerminalSize size) {
  // The window goes first because the console refuses a buffer smaller than its window, so
  // shrinking in the other order would fail.
  const SMALL_RECT window{0, 0, static_cast<SHORT>(size.columns - 1),
                          static_cast<SHORT>(size.rows - 1)};
  SetConsoleWindowInfo(output, TRUE, &window);
  SetConsoleScreenBufferSize(
      output, COORD{static_cast<SHORT>(size.columns), static_cast<SHORT>(size.rows)});
}

void ClearOwnBuffer() {
  const DWORD cells = static_cast<DWORD>(Con.size.columns) * static_cast<DWORD>(Con.size.rows);
  DWORD done = 0;
  FillConsoleOutputCharacterW(Con.own, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(Con.own, kPlainAttr, cells, COORD{0, 0}, &done);
}

// Everything is sent again at the next presentation.
void ForgetShown() {
  Con.shownKnown = false;
  Con.cursorKnown = false;
}

void TakeSize(TerminalSize size) {
  if (size.columns == Con.size.columns && size.rows == Con.size.rows && Con.shownKnown) return;
  Con.size = size;
  FitBufferToWindow(Con.own, size);
  Con.noticeShown = false;
  ForgetShown();
}

bool WindowTooSmall() { return Started != 0 && !WindowFits(Con.size); }

void ShowSmallWindowNotice() {
  if (Con.noticeShown) return;
  ClearOwnBuffer();
  const std::string notice = SmallWindowNotice(Con.size);
  const std::wstring wide(notice.begin(), notice.end());
  DWORD done = 0;
  WriteConsoleOutputCharacterW(Con.own, wide.data(), static_cast<DWORD>(wide.size()), COORD{0, 0},
                               &done);
  Con.noticeShown = true;
  ForgetShown();
}

// A run lies within one row and both its ends are inclusive: first 10 and last 14 are five cells.
// The array holds a full row, so a run must not be longer than kScreenColumns.
void WriteRun(const ConsoleRun& run) {
  CHAR_INFO cells[kScreenColumns];
  const int length = run.last - run.first + 1;
  for (int i = 0; i < length; ++i) {
    const ConsoleCell& cell =
        Con.wanted[static_cast<std::size_t>(run.row * kScreenColumns + run.first + i)];
    cells[i].Char.UnicodeChar = static_cast<WCHAR>(cell.ch);
    cells[i].Attributes = cell.attr;
  }
  SMALL_RECT region{static_cast<SHORT>(run.first), static_cast<SHORT>(run.row),
                    static_cast<SHORT>(run.last), static_cast<SHORT>(run.row)};
  if (WriteConsoleOutputW(Con.own, cells, COORD{static_cast<SHORT>(length), 1}, COORD{0, 0},
                          &region) == 0)
    Fatal(ErrorNumbers::WriteFault);
}

// The cursor's scan lines as the console's percentage of the cell it fills.
DWORD CursorPercent(const CursorState& cursor) {
  const int cellLines = ColorDisplay() ? 8 : 14;
  const int lines = std::clamp(cursor.bottom - cursor.top + 1, 1, cellLines);
  return static_cast<DWORD>(std::clamp(lines * 100 / cellLines, 1, 100));
}

void PlaceConsoleCursor(int rows) {
  const CursorState& cursor = Screen.cursor;
  if (Con.cursorKnown && cursor == Con.cursor) return;
  const bool visible = CursorVisible(cursor) && cursor.row <= rows;
  // A hidden cursor still gets size 1, because the console rejects sizes outside 1 to 100.
  CONSOLE_CURSOR_INFO info{visible ? CursorPercent(cursor) : 1, visible ? TRUE : FALSE};
  SetConsoleCursorInfo(Con.own, &info);
  // Screen positions count from 1 and console ones from 0, so column 1, row 1 becomes 0, 0.
  if (visible)
    SetConsoleCursorPosition(
        Con.own, COORD{static_cast<SHORT>(cursor.column - 1), static_cast<SHORT>(cursor.row - 1)});
  Con.cursor = cursor;
  Con.cursorKnown = true;
}

void KeepBlinking(int rows) {
  const bool before = Con.blinkShown;
  Con.blinkShown = AnyBlinkingShown(Screen, rows);
  if (Con.blinkShown && !before) Con.nextBlinkMs = GetTickCount64() + kBlinkPhaseMs;
  if (!Con.blinkShown) Con.blinkOn = true;
}

void PresentNow() {
  TakeSize(WindowSizeOf(Con.own));
  if (WindowTooSmall()) {
    ShowSmallWindowNotice();
    return;
  }
  const int rows = std::min(Screen.rows, Con.size.rows);
  const bool everything = !Con.shownKnown;
  if (everything) ClearOwnBuffer();
  ConsoleCellsOf(Screen, rows, Con.blinkOn, Con.wanted);
  for (const ConsoleRun& run : ChangedRuns(Con.wanted, Con.shown, rows, everything)) WriteRun(run);
  Con.shown = Con.wanted;
  Con.shownKnown = true;
  PlaceConsoleCursor(rows);
  KeepBlinking(rows);
}

// Milliseconds to wait for input: the caller's limit (-1: none), shortened to the next blink.
DWORD WaitMs(int timeoutMs, ULONGLONG start) {
  ULONGLONG wait = INFINITE;
  if (timeoutMs >= 0 && !WindowTooSmall()) {
    const ULONGLONG passed = GetTickCount64() - start;
    wait = passed >= static_cast<ULONGLONG>(timeoutMs) ? 0 : timeoutMs - passed;
  }
  if (Con.blinkShown && !WindowTooSmall()) {
    const ULONGLONG now = GetTickCount64();
    wait = std::min(wait, Con.nextBlinkMs > now ? Con.nextBlinkMs - now : 0);
  }
  return static_cast<DWORD>(std::min<ULONGLONG>(wait, INFINITE));
}

void BlinkIfDue() {
  if (!Con.blinkShown || GetTickCount64() < Con.nextBlinkMs) return;
  Con.blinkOn = !Con.blinkOn;
  Con.nextBlinkMs = GetTickCount64() + kBlinkPhaseMs;
  PresentNow();
}

// The console is gone (the window closed under us): the same end as for a hang-up.
[[noreturn]] void EndOnHangUp() { Fatal(ErrorNumbers::ControlBreak); }

ConsoleKeyRecord KeyRecordOf(const KEY_EVENT_RECORD& key) {
  return ConsoleKeyRecord{key.bKeyDown != 0,
                          key.wRepeatCount,
                          key.wVirtualKeyCode,
                          key.wVirtualScanCode,
                          static_cast<char16_t>(key.uChar.UnicodeChar),
                          key.dwControlKeyState};
}

ConsoleMouseRecord MouseRecordOf(const MOUSE_EVENT_RECORD& mouse) {
  return ConsoleMouseRecord{mouse.dwMousePosition.X, mouse.dwMousePosition.Y, mouse.dwButtonState,
                            mouse.dwControlKeyState, mouse.dwEventFlags};
}

// Reads what is waiting into the pending items; a resize repaints. While the window is too small
// everything but Ctrl-Break is dropped.
void TakeRecords() {
  INPUT_RECORD records[kRecordsPerRead];
  DWORD count = 0;
  if (ReadConsoleInputW(Con.input, records, kRecordsPerRead, &count) == 0) EndOnHangUp();
  std::vector<Decoded> items;
  bool resized = false;
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == KEY_EVENT)
      ConsoleKeyItems(KeyRecordOf(record.Event.KeyEvent), items);
    else if (record.EventType == MOUSE_EVENT)
      ConsoleMouseItems(Con.mouse, MouseRecordOf(record.Event.MouseEvent), items);
    else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT)
      resized = true;
  }
  if (resized) {
    TakeSize(WindowSizeOf(Con.own));
    PresentNow();
  }
  for (const Decoded& item : items) {
    if (item.kind == DecodedKind::Break) Fatal(ErrorNumbers::ControlBreak);
    if (!WindowTooSmall()) Con.pending.push_back(item);
  }
}

// Waits until items are pending or timeoutMs passed (-1: no limit), blinking meanwhile.
void WaitForItems(int timeoutMs) {
  // Taken once for the whole wait, so that waking to blink, or for records that give no item, does
  // not extend the caller's limit.
  const ULONGLONG start = GetTickCount64();
  while (Con.pending.empty()) {
    const DWORD wait = WaitMs(timeoutMs, start);
    const DWORD ready = WaitForSingleObject(Con.input, wait);
    if (ready == WAIT_OBJECT_0) {
      TakeRecords();
      continue;
    }
    if (ready != WAIT_TIMEOUT) EndOnHangUp();
    BlinkIfDue();
    const bool limitPassed =
        timeoutMs >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMs);
    // A window that is too small outlasts the limit: the wait goes on until there is room again.
    if (limitPassed && !WindowTooSmall()) return;
  }
}

// Items beyond capacity stay queued, and the next call hands them out without waiting. After a
// timeout the queue is empty and the result is 0.
int ReadEvents(Decoded* events, int capacity, int timeoutMs) {
  WaitForItems(timeoutMs);
  int count = 0;
  while (count < capacity && !Con.pending.empty()) {
    events[count++] = Con.pending.front();
    Con.pending.pop_front();
  }
  return count;
}

void GiveBack() {
  SetConsoleActiveScreenBuffer(Con.userOutput);
  SetConsoleMode(Con.input, Con.userInputMode);
  SetConsoleMode(Con.userOutput, Con.userOutputMode);
  SetConsoleCursorInfo(Con.userOutput, &Con.userCursor);
  FlushConsoleInputBuffer(Con.input);
  CloseHandle(Con.own);
  Con.own = INVALID_HANDLE_VALUE;
}

// Covers an exit without a release; after a release it finds Started at 0 and does nothing.
void GiveBackAtExit() { TerminalReleaseFromSignal(); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, so its success is what tells a console from
  // redirected input or output.
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// Escape sequences (the colours of the report) are left out where the console does not take
// them; the text is the same.
std::string WithoutEscapes(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text += bytes[i];
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      // Skips parameters up to the final byte, 0x40 to 0x7E, which the loop's own step then
      // passes: ESC [ 3 1 m followed by "Hi" leaves "Hi". An ESC without a bracket is dropped
      // alone.
      i += 2;
      while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) ++i;
    }
  }
  return text;
}

bool WriteToConsole(HANDLE output, std::string_view bytes) {
  DWORD mode = 0;
  GetConsoleMode(output, &mode);
  const bool escapes = SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT |
                                                  ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  const std::string text = escapes ? std::string(bytes) : WithoutEscapes(bytes);
  std::wstring wide(text.size(), L'\0');
  const int length =
      text.empty() ? 0
                   : MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  bool written = true;
  for (int done = 0; done < length && written;) {
    DWORD n = 0;
    written = WriteConsoleW(output, wide.data() + done, static_cast<DWORD>(length - done), &n,
                            nullptr) != 0 &&
              n > 0;
    done += static_cast<int>(n);
  }
  if (escapes) SetConsoleMode(output, mode);
  return written;
}

}  // namespace

int (*const TerminalReadEvents)(Decoded*, int, int) = ReadEvents;

bool TerminalAvailable(std::string& problem) {
  const bool input = IsConsole(GetStdHandle(STD_INPUT_HANDLE));
  const bool output = IsConsole(GetStdHandle(STD_OUTPUT_HANDLE));
  if (input && output) return true;
  const char* found = !input && !output ? "neither is" : !input ? "input is not" : "output is not";
  problem = std::string("standard input and output must be a console; ") + found;
  return false;
}

bool WindowFits(TerminalSize size) {
  return size.columns >= kScreenColumns && size.rows >= kMinScreenRows;
}

std::string SmallWindowNotice(TerminalSize size) {
  return "HUEFORGE needs at least " + std::to_string(kScreenColumns) + "x" +
         std::to_string(kMinScreenRows) + "; this window is " + std::to_string(size.columns) + "x" +
         std::to_string(size.rows) + ". Enlarge it, or press Ctrl+C.";
}

TerminalSize TerminalCurrentSize() {
  return Started != 0 ? Con.size : WindowSizeOf(GetStdHandle(STD_OUTPUT_HANDLE));
}

void TerminalStart() {
  if (Started != 0) return;
  Con.input = GetStdHandle(STD_INPUT_HANDLE);
  Con.userOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  if (GetConsoleMode(Con.input, &Con.userInputMode) == 0 ||
      GetConsoleMode(Con.userOutput, &Con.userOutputMode) == 0)
    Fatal(ErrorNumbers::GeneralFailure);
  GetConsoleCursorInfo(Con.userOutput, &Con.userCursor);
  OutputOptionsFromEnvironment(false);
  Con.own =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (Con.own == INVALID_HANDLE_VALUE) Fatal(ErrorNumbers::GeneralFailure);
  Con.size = WindowSizeOf(Con.userOutput);
  FitBufferToWindow(Con.own, Con.size);
  Con.noticeShown = false;
  Con.blinkOn = true;
  Con.blinkShown = false;
  Con.mouse = ConsoleMouseState{};
  Con.pending.clear();
  ForgetShown();
  if (!Con.exitHookRegistered) std::atexit(GiveBackAtExit);
  Con.exitHookRegistered = true;
  InterlockedExchange(&Started, 1);
  if (SetConsoleActiveScreenBuffer(Con.own) == 0 || SetConsoleMode(Con.input, kOwnInputMode) == 0)
    Fatal(ErrorNumbers::GeneralFailure);
  Con.size = WindowSizeOf(Con.own);
}

void TerminalWaitForRoom() {
  // Each round shows the notice, sleeps until an event comes and lets TakeRecords handle it. A
  // resize updates the fitted size there, which is what ends the loop.
  while (WindowTooSmall()) {
    PresentNow();
    if (WaitForSingleObject(Con.input, INFINITE) != WAIT_OBJECT_0) EndOnHangUp();
    TakeRecords();
  }
}

bool TerminalActive() { return Started != 0; }

// The user's buffer comes back as it was: the program's own goes away with all it showed.
void TerminalRelease() { TerminalReleaseFromSignal(); }

// Switching the buffer back tells of no failure the program could act on.
int TerminalGiveBack() {
  TerminalReleaseFromSignal();
  return 0;
}

void TerminalReleaseFromSignal() {
  // The exchange lets a single caller through, even when the control handler's thread and the main
  // thread release at the same moment. The others return at once.
  if (InterlockedExchange(&Started, 0) == 0) return;
  GiveBack();
}

// The console does not hold up a write for long: nothing to limit.
void TerminalLimitWrites(int) {}

bool TerminalWriteAll(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (IsConsole(output)) return WriteToConsole(output, bytes);
  // Redirected output gets the bytes unchanged, escape sequences included. WriteFile counts in a
  // DWORD, so larger text goes in pieces of at most 1 << 20 bytes, and a write that moves nothing
  // ends the loop as failed.
  while (!bytes.empty()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (WriteFile(output, bytes.data(), chunk, &n, nullptr) == 0 || n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

void TerminalPresent() {
  if (Started != 0) PresentNow();
}

// Mouse events come all the time the program runs: QuickEdit is off until the end.
void TerminalSetMouse(bool) {}

// The console gives events, not bytes; the characters typed stand for them here.
int TerminalRead(std::uint8_t* buffer, int size, int timeoutMs) {
  WaitForItems(timeoutMs);
  int count = 0;
  while (count < size && !Con.pending.empty()) {
    // Takes from the same queue as ReadEvents, so an item goes to whichever is called first; those
    // without a character are discarded here.
    const Decoded item = Con.pending.front();
    Con.pending.pop_front();
    if (item.kind == DecodedKind::Key && item.key.character != 0)
      buffer[count++] = item.key.character;
  }
  return count;
}

std::uint8_t TerminalEraseChar() { return 0x08; }

bool TerminalIsLinuxConsole() { return false; }
