// The program on a real console, a pseudo console of the test's own: at every end, from the
// menu's quit to Ctrl+C, Ctrl+Break and the console's close, the user's buffer, modes and cursor
// come back as they were found, and the status is the one Linux gives. Skipped where the system
// makes no pseudo consoles.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pseudo_console_windows.h"

namespace {

constexpr DWORD kWaitMs = 60000;  // Wine starts a program slowly on a busy machine
const std::string kUserText = "the user's own text";
// The user's mode: QuickEdit on, as a console has it unless the user turned it off.
constexpr DWORD kUserInputMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                 ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE |
                                 ENABLE_EXTENDED_FLAGS;
constexpr CONSOLE_CURSOR_INFO kUserCursor{40, TRUE};

// The Ctrl+C and Ctrl+Break sent to the console reach this process too, which stays.
BOOL WINAPI StayOnControlEvents(DWORD) { return TRUE; }

// Polls until done() or kWaitMs passed.
template <typename Done>
bool WaitUntil(Done done) {
  for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

bool ShownRowHas(int row, const std::string& text) {
  const HANDLE shown = OpenShownBuffer();
  const bool has = RowOf(shown, row, 80).find(text) != std::string::npos;
  CloseHandle(shown);
  return has;
}

std::wstring NewDirectory() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  static int count = 0;
  const std::wstring dir = std::wstring(temp) + L"hueforge-console-" +
                           std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

class ProgramOnConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string problem = OpenPseudoConsole(console_, {80, 25}); !problem.empty())
      GTEST_SKIP() << problem;
    SetConsoleCtrlHandler(StayOnControlEvents, TRUE);
    dir_ = NewDirectory();
    DWORD written = 0;
    WriteConsoleOutputCharacterA(console_.output, kUserText.data(),
                                 static_cast<DWORD>(kUserText.size()), COORD{0, 2}, &written);
    // What the program writes after it gave the console back goes below.
    SetConsoleCursorPosition(console_.output, COORD{0, 5});
    SetConsoleMode(console_.input, kUserInputMode);
    SetConsoleCursorInfo(console_.output, &kUserCursor);
    outputMode_ = ModeOf(console_.output);
  }

  void TearDown() override {
    if (program_.hProcess != nullptr) {
      TerminateProcess(program_.hProcess, 1);
      CloseHandle(program_.hProcess);
      CloseHandle(program_.hThread);
    }
    ClosePseudoConsole(console_);
    SetConsoleCtrlHandler(StayOnControlEvents, FALSE);
    if (!dir_.empty()) RemoveDirectoryW(dir_.c_str());
  }

  // Starts the program and waits for its menu.
  void StartAtMenu() {
    const std::string path = HUEFORGE_PROGRAM_PATH;
    ASSERT_TRUE(StartOnConsole(console_, L"\"" + std::wstring(path.begin(), path.end()) + L"\"",
                               dir_, program_));
    ASSERT_TRUE(WaitUntil([] { return ShownRowHas(21, "[Q] Quit"); })) << "no menu";
  }

  // The status the program ended with.
  DWORD ExitCode() {
    EXPECT_EQ(WaitForSingleObject(program_.hProcess, kWaitMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(program_.hProcess, &code);
    CloseHandle(program_.hProcess);
    CloseHandle(program_.hThread);
    program_ = PROCESS_INFORMATION{};
    return code;
  }

  void ExpectGivenBackAsFound() {
    EXPECT_TRUE(ShownRowHas(2, kUserText)) << "the user's buffer is not shown";
    EXPECT_EQ(ModeOf(console_.input), kUserInputMode);
    EXPECT_EQ(ModeOf(console_.output), outputMode_);
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(console_.output, &cursor);
    EXPECT_EQ(cursor.dwSize, kUserCursor.dwSize);
    EXPECT_EQ(cursor.bVisible, kUserCursor.bVisible);
    EXPECT_NE(RemoveDirectoryW(dir_.c_str()), 0) << "something was left in the directory";
    dir_.clear();
  }

  PseudoConsole console_;
  PROCESS_INFORMATION program_{};
  std::wstring dir_;
  DWORD outputMode_ = 0;
};

TEST_F(ProgramOnConsole, TheMenusQuitGivesTheConsoleBackAndEndsWith0) {
  StartAtMenu();
  TypeKey(console_.input, 'Q', 0x10, L'q');
  ASSERT_TRUE(WaitUntil([] { return ShownRowHas(11, "Save changes (Y/N)"); }));
  TypeKey(console_.input, 'N', 0x31, L'n');
  EXPECT_EQ(ExitCode(), 0u);
  ExpectGivenBackAsFound();
}

// Ctrl+C as the console sends it to the programs on it, and Ctrl+Break as a key the program
// reads (where the console does not turn it into an event).
TEST_F(ProgramOnConsole, CtrlCAndTheCtrlBreakKeyGiveTheConsoleBackAndEndWith255) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "the Ctrl+Break key" : "Ctrl+C");
    if (dir_.empty()) dir_ = NewDirectory();
    StartAtMenu();
    if (typed)
      TypeKey(console_.input, VK_CANCEL, 0x46, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY);
    else
      ASSERT_NE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0), 0);
    EXPECT_EQ(ExitCode(), 255u);
    ExpectGivenBackAsFound();
  }
}

TEST_F(ProgramOnConsole, CtrlBreakGivesTheConsoleBackAndEndsWith255) {
  StartAtMenu();
  if (GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) == 0)
    GTEST_SKIP() << "this console sends no Ctrl+Break event (Wine's does not)";
  EXPECT_EQ(ExitCode(), 255u);
  ExpectGivenBackAsFound();
}

// Closing the window (as logging off and shutting down) ends the program as a hang-up ends it
// on Linux: the console's close event reaches it and it ends with 255.
TEST_F(ProgramOnConsole, TheConsoleClosingEndsItAsAHangUpDoes) {
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr)
    GTEST_SKIP() << "Wine ends the programs of a closed console itself, with no close event";
  StartAtMenu();
  ClosePseudoConsole(console_);
  EXPECT_EQ(ExitCode(), 255u);
}

}  // namespace
