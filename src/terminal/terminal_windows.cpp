// The Windows console behind the terminal interface: a screen buffer of the program's own while
// it runs, written cell by cell with WriteConsoleOutputW; keys and mouse events from
// ReadConsoleInputW. The user's buffer, its cursor and the console modes are given back as they
// were found.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console_colors.h"
#include "terminal/console_frame.h"
#include "terminal/console_input.h"
#include "terminal/console_session.h"
#include "terminal/terminal.h"
#include "terminal/terminal_output.h"
#include "textscreen/error_numbers.h"
#include "textscreen/fatal.h"
#include "textscreen/screen.h"
#include "textscreen/utf16.h"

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
static_assert(ConsoleModes::ProcessedInput == ENABLE_PROCESSED_INPUT &&
              ConsoleModes::LineInput == ENABLE_LINE_INPUT &&
              ConsoleModes::EchoInput == ENABLE_ECHO_INPUT &&
              ConsoleModes::WindowInput == ENABLE_WINDOW_INPUT &&
              ConsoleModes::MouseInput == ENABLE_MOUSE_INPUT &&
              ConsoleModes::InsertMode == ENABLE_INSERT_MODE &&
              ConsoleModes::QuickEditMode == ENABLE_QUICK_EDIT_MODE &&
              ConsoleModes::ExtendedFlags == ENABLE_EXTENDED_FLAGS);
static_assert(VirtualKeys::Cancel == VK_CANCEL && VirtualKeys::Menu == VK_MENU &&
              VirtualKeys::OemMinus == VK_OEM_MINUS && VirtualKeys::OemPlus == VK_OEM_PLUS);

constexpr WORD kPlainAttr = 0x07;
constexpr int kRecordsPerRead = 64;

struct ConsoleRecord {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE userOutput = INVALID_HANDLE_VALUE;
  HANDLE own = INVALID_HANDLE_VALUE;
  DWORD userInputMode = 0;
  DWORD userOutputMode = 0;
  CONSOLE_CURSOR_INFO userCursor{};
  ConsoleShown view{};
  ConsoleCells shown{};
  ConsoleCells wanted{};
  BlinkClock blink{};
  CursorState cursor{};
  bool cursorKnown = false;
  ConsoleMouseState mouse{};
  ConsoleColors colors{};
  std::vector<KeyOrMouse> pending;
  bool exitHookRegistered = false;
};

ConsoleRecord Con;
// Shared with the control handler, which runs on a thread of its own.
volatile LONG Started = 0;

HANDLE BufferHandle(ConsoleBuffer buffer) {
  return buffer == ConsoleBuffer::User ? Con.userOutput : Con.own;
}

bool ReadColorTable(void*, ConsoleBuffer buffer, ConsoleColorTable& table) {
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (GetConsoleScreenBufferInfoEx(BufferHandle(buffer), &info) == 0) return false;
  std::copy(std::begin(info.ColorTable), std::end(info.ColorTable), table.begin());
  return true;
}

// Setting the table sets the rest of the buffer's information too, whose window some consoles
// take one cell smaller than they give it: the window is put back as it was.
bool WriteColorTable(void*, ConsoleBuffer buffer, const ConsoleColorTable& table) {
  const HANDLE handle = BufferHandle(buffer);
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (GetConsoleScreenBufferInfoEx(handle, &info) == 0) return false;
  const SMALL_RECT window = info.srWindow;
  std::copy(table.begin(), table.end(), std::begin(info.ColorTable));
  if (SetConsoleScreenBufferInfoEx(handle, &info) == 0) return false;
  SetConsoleWindowInfo(handle, TRUE, &window);
  return true;
}

constexpr ConsoleColorCalls kColorCalls{nullptr, ReadColorTable, WriteColorTable};

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A console without a window of its own (a pseudo console behind a terminal, Wine's console on
// a terminal) shows its cells in the terminal's colours, whatever its table says.
bool ConsoleWindowShown() {
  const HWND window = GetConsoleWindow();
  return window != nullptr && IsWindowVisible(window) != 0;
}

// Whether the table may be tried. Wine's consoles keep their own colours whatever they are
// told, which the table read back shows; there the window is not asked for, since Wine's user32
// then stalls later console calls on a pseudo console.
bool ColorTableMayShow() { return UnderWine() || ConsoleWindowShown(); }

TerminalSize WindowSizeOf(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return TerminalSize{80, 25};
  return TerminalSize{info.srWindow.Right - info.srWindow.Left + 1,
                      info.srWindow.Bottom - info.srWindow.Top + 1};
}

// No scroll bars and nothing beyond the window: the buffer is as big as the window.
void FitBufferToWindow(HANDLE output, TerminalSize size) {
  const SMALL_RECT window{0, 0, static_cast<SHORT>(size.columns - 1),
                          static_cast<SHORT>(size.rows - 1)};
  SetConsoleWindowInfo(output, TRUE, &window);
  SetConsoleScreenBufferSize(
      output, COORD{static_cast<SHORT>(size.columns), static_cast<SHORT>(size.rows)});
}

void ClearOwnBuffer() {
  const TerminalSize size = Con.view.fitted;
  const DWORD cells = static_cast<DWORD>(size.columns) * static_cast<DWORD>(size.rows);
  DWORD done = 0;
  FillConsoleOutputCharacterW(Con.own, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(Con.own, kPlainAttr, cells, COORD{0, 0}, &done);
}

bool WindowTooSmall() { return Started != 0 && !WindowFits(Con.view.fitted); }

void WriteSmallWindowNotice() {
  ClearOwnBuffer();
  const std::wstring wide = WideFromUtf8(SmallWindowNotice(Con.view.fitted));
  DWORD done = 0;
  WriteConsoleOutputCharacterW(Con.own, wide.data(), static_cast<DWORD>(wide.size()), COORD{0, 0},
                               &done);
}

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
  CONSOLE_CURSOR_INFO info{visible ? CursorPercent(cursor) : 1, visible ? TRUE : FALSE};
  SetConsoleCursorInfo(Con.own, &info);
  if (visible)
    SetConsoleCursorPosition(
        Con.own, COORD{static_cast<SHORT>(cursor.column - 1), static_cast<SHORT>(cursor.row - 1)});
  Con.cursor = cursor;
  Con.cursorKnown = true;
}

void WriteFrame(bool whole) {
  const int rows = std::min(Screen.rows, Con.view.fitted.rows);
  if (whole) {
    ClearOwnBuffer();
    Con.cursorKnown = false;
  }
  FollowColorView(Con.colors, kColorCalls, ShownColorView());
  ConsoleCellsOf(Screen, rows, Con.blink.on, CellColorView(Con.colors, ShownColorView()),
                 Con.wanted);
  for (const ConsoleRun& run : ChangedRuns(Con.wanted, Con.shown, rows, whole)) WriteRun(run);
  Con.shown = Con.wanted;
  PlaceConsoleCursor(rows);
  KeepBlinkClock(Con.blink, AnyBlinkingShown(Screen, rows), GetTickCount64());
}

// The window is read each time: a resize repaints whether or not its event came yet.
void TakeWindow() {
  if (TakeWindowSize(Con.view, WindowSizeOf(Con.own))) FitBufferToWindow(Con.own, Con.view.fitted);
}

void PresentNow() {
  TakeWindow();
  const ConsoleWrite write = NextWrite(Con.view);
  if (write == ConsoleWrite::Notice) WriteSmallWindowNotice();
  if (write == ConsoleWrite::ChangedRuns || write == ConsoleWrite::WholeFrame)
    WriteFrame(write == ConsoleWrite::WholeFrame);
}

// Milliseconds to wait for input from start on.
DWORD WaitMs(int timeoutMs, ULONGLONG start) {
  const std::optional<std::uint64_t> wait =
      InputWaitMs(timeoutMs, start, GetTickCount64(), Con.blink, !WindowTooSmall());
  return wait ? static_cast<DWORD>(std::min<std::uint64_t>(*wait, INFINITE - 1)) : INFINITE;
}

void BlinkIfDue() {
  if (BlinkPhaseDue(Con.blink, GetTickCount64())) PresentNow();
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

// A new size: in a window the screen fits, everything is laid out again at its height before
// the next presentation, through an item of its own; a smaller one shows the notice at once.
void TakeResize() {
  TakeWindow();
  if (WindowTooSmall()) {
    PresentNow();
    return;
  }
  Con.pending.push_back(KeyOrMouse(Con.view.fitted));
}

// Reads what is waiting into the pending items. While the window is too small everything but
// Ctrl-Break is dropped.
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
  if (resized) TakeResize();
  for (const Decoded& item : items) {
    if (item.kind == DecodedKind::Break) Fatal(ErrorNumbers::ControlBreak);
    if (!WindowTooSmall()) Con.pending.push_back(EventOf(item));
  }
}

// Waits until items are pending or timeoutMs passed (-1: no limit), blinking meanwhile.
void WaitForItems(int timeoutMs) {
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
    if (limitPassed && !WindowTooSmall()) return;
  }
}

void GiveBack() {
  SetConsoleActiveScreenBuffer(Con.userOutput);
  GiveConsoleColorsBack(Con.colors, kColorCalls);
  SetConsoleMode(Con.input, InputModeToGiveBack(Con.userInputMode));
  SetConsoleMode(Con.userOutput, Con.userOutputMode);
  SetConsoleCursorInfo(Con.userOutput, &Con.userCursor);
  FlushConsoleInputBuffer(Con.input);
  CloseHandle(Con.own);
  Con.own = INVALID_HANDLE_VALUE;
}

void GiveBackAtExit() { TerminalReleaseFromSignal(); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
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
  const std::wstring wide = WideFromUtf8(escapes ? bytes : WithoutEscapes(bytes));
  bool written = true;
  for (std::size_t done = 0; done < wide.size() && written;) {
    DWORD n = 0;
    written = WriteConsoleW(output, wide.data() + done, static_cast<DWORD>(wide.size() - done), &n,
                            nullptr) != 0 &&
              n > 0;
    done += n;
  }
  if (escapes) SetConsoleMode(output, mode);
  return written;
}

}  // namespace

bool TerminalAvailable(std::string& problem) {
  const bool input = IsConsole(GetStdHandle(STD_INPUT_HANDLE));
  const bool output = IsConsole(GetStdHandle(STD_OUTPUT_HANDLE));
  if (input && output) return true;
  const char* found = !input && !output ? "neither is" : !input ? "input is not" : "output is not";
  problem = std::string("standard input and output must be a console; ") + found;
  return false;
}

TerminalSize TerminalCurrentSize() {
  return Started != 0 ? Con.view.fitted : WindowSizeOf(GetStdHandle(STD_OUTPUT_HANDLE));
}

void TerminalStart() {
  if (Started != 0) return;
  Con.input = GetStdHandle(STD_INPUT_HANDLE);
  Con.userOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  if (GetConsoleMode(Con.input, &Con.userInputMode) == 0 ||
      GetConsoleMode(Con.userOutput, &Con.userOutputMode) == 0)
    Fatal(ErrorNumbers::GeneralFailure);
  GetConsoleCursorInfo(Con.userOutput, &Con.userCursor);
  OutputOptionsFromEnvironment(false, XtermLikeCaps());
  Con.own =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (Con.own == INVALID_HANDLE_VALUE) Fatal(ErrorNumbers::GeneralFailure);
  Con.colors =
      TakeConsoleColors(kColorCalls, ChosenColorPalette(), ColorTableMayShow(), ShownColorView());
  // Fitted before it is shown, so that showing it leaves the window as it was.
  Con.view = ConsoleShown{WindowSizeOf(Con.userOutput)};
  FitBufferToWindow(Con.own, Con.view.fitted);
  Con.blink = BlinkClock{};
  Con.cursorKnown = false;
  Con.mouse = ConsoleMouseState{};
  Con.pending.clear();
  if (!Con.exitHookRegistered) std::atexit(GiveBackAtExit);
  Con.exitHookRegistered = true;
  InterlockedExchange(&Started, 1);
  if (SetConsoleActiveScreenBuffer(Con.own) == 0 || SetConsoleMode(Con.input, kOwnInputMode) == 0)
    Fatal(ErrorNumbers::GeneralFailure);
  TakeWindow();
}

void TerminalWaitForRoom() {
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
  if (InterlockedExchange(&Started, 0) == 0) return;
  GiveBack();
}

// The console does not hold up a write for long: nothing to limit.
void TerminalLimitWrites(int) {}

bool TerminalWriteAll(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (IsConsole(output)) return WriteToConsole(output, bytes);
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

int TerminalReadEvents(std::vector<KeyOrMouse>& out, int timeoutMs) {
  WaitForItems(timeoutMs);
  const int count = static_cast<int>(Con.pending.size());
  out.insert(out.end(), Con.pending.begin(), Con.pending.end());
  Con.pending.clear();
  return count;
}

// The console gives its new sizes among the events.
bool TerminalResized(WindowSize&) { return false; }

bool TerminalIsLinuxConsole() { return false; }

void TerminalHoldWindow() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD processes[2];
  if (!IsConsole(input) || !IsConsole(output) ||
      !HoldsWindowAtEnd(GetConsoleProcessList(processes, 2), ConsoleWindowShown(), UnderWine()))
    return;
  WriteToConsole(output, std::string("\r\n") + kHoldWindowLine);
  FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD count = 0;
    if (ReadConsoleInputW(input, &record, 1, &count) == 0) return;
    if (count == 1 && record.EventType == KEY_EVENT &&
        PressesAKey(KeyRecordOf(record.Event.KeyEvent)))
      return;
  }
}
