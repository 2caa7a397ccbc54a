// The console module on a real console: the test makes a pseudo console of its own and attaches
// to it, so that taking and giving back the console, a resize and the small-window notice run
// through the real calls. Skipped where the system makes no pseudo consoles.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "textscreen/key_decoder.h"
#include "textscreen/screen.h"
#include "textscreen/terminal.h"

namespace {

using PseudoConsole = void*;
using CreatePseudoConsoleCall = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, PseudoConsole*);
using ClosePseudoConsoleCall = void(WINAPI*)(PseudoConsole);
// PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, which not every SDK's headers have yet.
const DWORD_PTR kPseudoConsoleAttribute = 0x00020016;

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

template <typename Call>
Call KernelCall(const char* name) {
  return reinterpret_cast<Call>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

TerminalSize WindowOf(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  return {info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

TerminalSize BufferOf(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  return {info.dwSize.X, info.dwSize.Y};
}

// One row of a buffer as text, from column 0.
std::string RowOf(HANDLE buffer, int row, int columns) {
  std::wstring wide(static_cast<std::size_t>(columns), L'\0');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(buffer, wide.data(), static_cast<DWORD>(columns),
                              COORD{0, static_cast<SHORT>(row)}, &read);
  return std::string(wide.begin(), wide.begin() + read);
}

// The buffer the console shows now: a new handle to it, closed when done.
struct ActiveBuffer {
  HANDLE handle = OpenConsole(L"CONOUT$");
  ~ActiveBuffer() { CloseHandle(handle); }
};

DWORD InputModeOf(HANDLE input) {
  DWORD mode = 0;
  GetConsoleMode(input, &mode);
  return mode;
}

class ConsoleOfItsOwn : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto create = KernelCall<CreatePseudoConsoleCall>("CreatePseudoConsole");
    close_ = KernelCall<ClosePseudoConsoleCall>("ClosePseudoConsole");
    if (create == nullptr || close_ == nullptr)
      GTEST_SKIP() << "this system has no pseudo consoles";
    CreatePipe(&keysIn_, &keysOut_, nullptr, 0);
    CreatePipe(&shownIn_, &shownOut_, nullptr, 0);
    if (create(COORD{100, 30}, keysIn_, shownOut_, 0, &console_) != S_OK)
      GTEST_SKIP() << "no pseudo console could be made";
    // What the console sends on is read and dropped, so that it never waits for a reader.
    drain_ = std::thread([in = shownIn_] {
      char bytes[4096];
      DWORD n = 0;
      while (ReadFile(in, bytes, sizeof bytes, &n, nullptr) != 0 && n > 0) {}
    });
    if (!Attach()) GTEST_SKIP() << "no process could be attached to the pseudo console";
    input_ = OpenConsole(L"CONIN$");
    user_ = OpenConsole(L"CONOUT$");
    stdIn_ = GetStdHandle(STD_INPUT_HANDLE);
    stdOut_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, input_);
    SetStdHandle(STD_OUTPUT_HANDLE, user_);
  }

  void TearDown() override {
    if (TerminalActive()) TerminalReleaseFromSignal();
    if (attached_) {
      SetStdHandle(STD_INPUT_HANDLE, stdIn_);
      SetStdHandle(STD_OUTPUT_HANDLE, stdOut_);
      CloseHandle(input_);
      CloseHandle(user_);
      FreeConsole();  // before the console closes, which would end this process too
    }
    if (console_ != nullptr) close_(console_);
    for (HANDLE pipe : {keysIn_, keysOut_, shownOut_})
      if (pipe != nullptr) CloseHandle(pipe);
    if (drain_.joinable()) drain_.join();
    if (shownIn_ != nullptr) CloseHandle(shownIn_);
  }

  // A process started on the console holds it while this one attaches; then it is ended.
  bool Attach() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring holder(path, length);
    holder = L"\"" + holder.substr(0, holder.find_last_of(L"\\/") + 1) +
             L"textscreen_console_holder.exe\"";
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string list(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    InitializeProcThreadAttributeList(attributes, 1, 0, &size);
    UpdateProcThreadAttribute(attributes, 0, kPseudoConsoleAttribute, console_, sizeof console_,
                              nullptr, nullptr);
    STARTUPINFOEXW start{};
    start.StartupInfo.cb = sizeof start;
    start.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, holder.data(), nullptr, nullptr, FALSE,
                                        EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                        &start.StartupInfo, &process) != 0;
    DeleteProcThreadAttributeList(attributes);
    if (!started) return false;
    FreeConsole();
    // The holder attaches as it starts up: until then there is nothing to attach to.
    for (int tries = 0; tries < 250 && !attached_; ++tries) {
      attached_ = AttachConsole(process.dwProcessId) != 0;
      if (!attached_) Sleep(20);
    }
    TerminateProcess(process.hProcess, 0);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return attached_;
  }

  HANDLE input_ = nullptr;
  HANDLE user_ = nullptr;

 private:
  ClosePseudoConsoleCall close_ = nullptr;
  PseudoConsole console_ = nullptr;
  HANDLE keysIn_ = nullptr, keysOut_ = nullptr, shownIn_ = nullptr, shownOut_ = nullptr;
  HANDLE stdIn_ = nullptr, stdOut_ = nullptr;
  std::thread drain_;
  bool attached_ = false;
};

// At the program's end and at an end from a signal or a fault alike: the user's buffer shown
// again, its modes and cursor as they were, QuickEdit on or off as the user had it.
TEST_F(ConsoleOfItsOwn, TheUsersBufferModesAndCursorComeBackAsFound) {
  struct FoundCase {
    DWORD inputMode;
    CONSOLE_CURSOR_INFO cursor;
    bool fromSignal;
  };
  const DWORD kUsual = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                       ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE |
                       ENABLE_EXTENDED_FLAGS;
  const FoundCase cases[] = {
      {kUsual, {25, TRUE}, false},
      {kUsual & ~ENABLE_QUICK_EDIT_MODE, {100, FALSE}, true},
      {ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_EXTENDED_FLAGS, {50, TRUE}, false},
  };
  const std::string userText = "the user's own text";
  DWORD written = 0;
  WriteConsoleOutputCharacterA(user_, userText.data(), static_cast<DWORD>(userText.size()),
                               COORD{0, 2}, &written);
  DWORD outputMode = 0;
  GetConsoleMode(user_, &outputMode);
  const TerminalSize window = WindowOf(user_);
  for (const FoundCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "input mode " << c.inputMode << (c.fromSignal ? ", ended from a signal" : ""));
    ASSERT_NE(SetConsoleMode(input_, c.inputMode), 0);
    ASSERT_NE(SetConsoleCursorInfo(user_, &c.cursor), 0);

    TerminalStart();
    {
      const ActiveBuffer own;
      EXPECT_NE(RowOf(own.handle, 2, window.columns).substr(0, userText.size()), userText);
      EXPECT_EQ(WindowOf(own.handle), window);
      EXPECT_EQ(BufferOf(own.handle), window);
    }
    // Meanwhile QuickEdit is off, and the console takes it so; mouse and window events come.
    const DWORD running = InputModeOf(input_);
    EXPECT_EQ(running & (ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS), ENABLE_EXTENDED_FLAGS);
    EXPECT_EQ(running & (ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT),
              ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT);
    if (c.fromSignal)
      TerminalReleaseFromSignal();
    else
      EXPECT_EQ(TerminalGiveBack(), 0);

    const ActiveBuffer shown;
    EXPECT_EQ(RowOf(shown.handle, 2, window.columns).substr(0, userText.size()), userText);
    EXPECT_EQ(WindowOf(shown.handle), window);
    EXPECT_EQ(InputModeOf(input_), c.inputMode);
    DWORD mode = 0;
    GetConsoleMode(user_, &mode);
    EXPECT_EQ(mode, outputMode);
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(user_, &cursor);
    EXPECT_EQ(cursor.dwSize, c.cursor.dwSize);
    EXPECT_EQ(cursor.bVisible, c.cursor.bVisible);
  }
}

// The console changes the buffer it shows as the user resizes the window; here the test does,
// leaving the buffer bigger than the window as a console with scroll bars does.
void ResizeShown(HANDLE buffer, TerminalSize window, TerminalSize cells) {
  const SMALL_RECT shown{0, 0, static_cast<SHORT>(window.columns - 1),
                         static_cast<SHORT>(window.rows - 1)};
  ASSERT_NE(SetConsoleScreenBufferSize(
                buffer, COORD{static_cast<SHORT>(cells.columns), static_cast<SHORT>(cells.rows)}),
            0);
  ASSERT_NE(SetConsoleWindowInfo(buffer, TRUE, &shown), 0);
  ASSERT_EQ(WindowOf(buffer), window);
}

// A smaller window shows the notice; a larger one, told by the resize event, the whole frame
// again; the buffer each time as big as the window.
TEST_F(ConsoleOfItsOwn, AResizeRepaintsAndASmallWindowShowsTheNotice) {
  TerminalStart();
  ResetScreen(25);
  WriteAt(1, 1, 0x1E, "top left");
  WriteAt(75, 25, 0x4F, "bottom");
  TerminalPresent();
  const ActiveBuffer own;
  ASSERT_EQ(RowOf(own.handle, 0, 8), "top left");

  ResizeShown(own.handle, {60, 20}, {100, 30});
  TerminalPresent();
  EXPECT_EQ(TerminalCurrentSize(), (TerminalSize{60, 20}));
  EXPECT_EQ(BufferOf(own.handle), (TerminalSize{60, 20}));
  EXPECT_EQ(RowOf(own.handle, 0, 60), SmallWindowNotice({60, 20}));

  ResizeShown(own.handle, {120, 40}, {150, 50});
  INPUT_RECORD resized{};
  resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resized.Event.WindowBufferSizeEvent.dwSize = COORD{120, 40};
  DWORD written = 0;
  ASSERT_NE(WriteConsoleInputW(input_, &resized, 1, &written), 0);
  Decoded events[4];
  EXPECT_EQ(TerminalReadEvents(events, 4, 0), 0);
  EXPECT_EQ(TerminalCurrentSize(), (TerminalSize{120, 40}));
  EXPECT_EQ(BufferOf(own.handle), (TerminalSize{120, 40}));
  EXPECT_EQ(WindowOf(own.handle), (TerminalSize{120, 40}));
  EXPECT_EQ(RowOf(own.handle, 0, 120), "top left" + std::string(112, ' '));
  EXPECT_EQ(RowOf(own.handle, 24, 120), std::string(74, ' ') + "bottom" + std::string(40, ' '));
  EXPECT_EQ(RowOf(own.handle, 39, 120), std::string(120, ' '));
  EXPECT_EQ(TerminalGiveBack(), 0);
}

}  // namespace
