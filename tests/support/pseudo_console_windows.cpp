/*
 * Gives the test process a console of its own and starts programs on it. Opening makes the pipes
 * and the console, starts a thread that empties its output, attaches through a short-lived holder
 * process and then swaps the standard handles for the console's. Detaching puts the old handles
 * back; closing detaches first, then ends the console and its pipes. The handles these steps share
 * live in the caller's PseudoConsole. The remaining functions inspect a screen buffer or a console
 * mode, or write key events to an input handle.
 */
#include "support/pseudo_console_windows.h"

namespace {

using CreatePseudoConsoleCall = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, void**);
using ClosePseudoConsoleCall = void(WINAPI*)(void*);
// PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, which not every SDK's headers have yet.
const DWORD_PTR kPseudoConsoleAttribute = 0x00020016;

// Looked up at run time, so the test still loads where kernel32 lacks the function; the result is
// then null.
template <typename Call>
Call KernelCall(const char* name) {
  return reinterpret_cast<Call>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

HANDLE OpenConsole(const wchar_t* name) {
  // TRUE makes the handle inheritable, which StartOnConsole needs to pass it to a child.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherited, OPEN_EXISTING, 0, nullptr);
}

// A process started on the console holds it while this one attaches; then it is ended.
bool AttachThroughHolder(PseudoConsole& console) {
  const std::string path = HUEFORGE_CONSOLE_HOLDER;
  std::wstring holder = L"\"" + std::wstring(path.begin(), path.end()) + L"\"";
  SIZE_T size = 0;
  // This first call is meant to fail: it only reports how many bytes the list needs.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string list(size, '\0');
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
  InitializeProcThreadAttributeList(attributes, 1, 0, &size);
  // The attribute's value is the console handle itself, not a pointer to it.
  UpdateProcThreadAttribute(attributes, 0, kPseudoConsoleAttribute, console.console,
                            sizeof console.console, nullptr, nullptr);
  STARTUPINFOEXW start{};
  // The size of the extended structure, as EXTENDED_STARTUPINFO_PRESENT demands; otherwise the
  // attribute list would not be accepted.
  start.StartupInfo.cb = sizeof start;
  start.lpAttributeList = attributes;
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(nullptr, holder.data(), nullptr, nullptr, FALSE, EXTENDED_STARTUPINFO_PRESENT,
                     nullptr, nullptr, &start.StartupInfo, &process) != 0;
  DeleteProcThreadAttributeList(attributes);
  if (!started) return false;
  // A process can be attached to one console at a time, so the current one has to go before
  // AttachConsole can succeed.
  FreeConsole();
  // The holder attaches as it starts up: until then there is nothing to attach to.
  for (int tries = 0; tries < 250 && !console.attached; ++tries) {
    console.attached = AttachConsole(process.dwProcessId) != 0;
    if (!console.attached) Sleep(20);
  }
  TerminateProcess(process.hProcess, 0);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return console.attached;
}

}  // namespace

std::string OpenPseudoConsole(PseudoConsole& console, TerminalSize size) {
  const auto create = KernelCall<CreatePseudoConsoleCall>("CreatePseudoConsole");
  if (create == nullptr) return "this system has no pseudo consoles";
  CreatePipe(&console.keysIn, &console.keysOut, nullptr, 0);
  CreatePipe(&console.shownIn, &console.shownOut, nullptr, 0);
  const COORD cells{static_cast<SHORT>(size.columns), static_cast<SHORT>(size.rows)};
  if (create(cells, console.keysIn, console.shownOut, 0, &console.console) != S_OK) {
    // Left null so that ClosePseudoConsole skips the console and closes just the pipes.
    console.console = nullptr;
    return "no pseudo console could be made";
  }
  // What the console sends on is read and dropped, so that it never waits for a reader.
  console.drain = std::thread([in = console.shownIn] {
    // The loop ends when ReadFile fails, once the last write end of the pipe is closed.
    // ClosePseudoConsole relies on this when it joins the thread.
    char bytes[4096];
    DWORD n = 0;
    while (ReadFile(in, bytes, sizeof bytes, &n, nullptr) != 0 && n > 0) {}
  });
  if (!AttachThroughHolder(console)) return "the test could not attach to its pseudo console";
  console.input = OpenConsole(L"CONIN$");
  console.output = OpenConsole(L"CONOUT$");
  // Saved before they are replaced, for DetachFromPseudoConsole to put back.
  console.stdIn = GetStdHandle(STD_INPUT_HANDLE);
  console.stdOut = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, console.input);
  SetStdHandle(STD_OUTPUT_HANDLE, console.output);
  return "";
}

// The command line is taken by value because CreateProcessW may write into its buffer. On success
// the caller owns the two handles in process and closes them.
bool StartOnConsole(const PseudoConsole& console, std::wstring commandLine,
                    const std::wstring& directory, PROCESS_INFORMATION& process) {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = console.input;
  start.hStdOutput = console.output;
  start.hStdError = console.output;
  return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        directory.c_str(), &start, &process) != 0;
}

void DetachFromPseudoConsole(PseudoConsole& console) {
  // Makes a second call harmless, such as the one from ClosePseudoConsole after a test has
  // detached by itself.
  if (!console.attached) return;
  SetStdHandle(STD_INPUT_HANDLE, console.stdIn);
  SetStdHandle(STD_OUTPUT_HANDLE, console.stdOut);
  CloseHandle(console.input);
  CloseHandle(console.output);
  FreeConsole();
  console.attached = false;
}

void ClosePseudoConsole(PseudoConsole& console) {
  DetachFromPseudoConsole(console);  // first: the console's end would end this process too
  if (console.console != nullptr)
    KernelCall<ClosePseudoConsoleCall>("ClosePseudoConsole")(console.console);
  console.console = nullptr;
  // shownIn is left out: the drain thread still reads from it. Closing shownOut lets that thread
  // finish, and only after the join is its handle closed.
  for (HANDLE* pipe : {&console.keysIn, &console.keysOut, &console.shownOut}) {
    if (*pipe != nullptr) CloseHandle(*pipe);
    *pipe = nullptr;
  }
  if (console.drain.joinable()) console.drain.join();
  if (console.shownIn != nullptr) CloseHandle(console.shownIn);
  console.shownIn = nullptr;
}

HANDLE OpenShownBuffer() { return OpenConsole(L"CONOUT$"); }

TerminalSize WindowOf(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  // The window's edges are inclusive: columns 0 to 79 make 80.
  return {info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

TerminalSize BufferOf(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  return {info.dwSize.X, info.dwSize.Y};
}

// Rows count from 0 here, unlike in the emulated terminal. The text is cut to what was actually
// read.
std::string RowOf(HANDLE buffer, int row, int columns) {
  std::wstring wide(static_cast<std::size_t>(columns), L'\0');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(buffer, wide.data(), static_cast<DWORD>(columns),
                              COORD{0, static_cast<SHORT>(row)}, &read);
  return std::string(wide.begin(), wide.begin() + read);
}

DWORD ModeOf(HANDLE handle) {
  DWORD mode = 0;
  GetConsoleMode(handle, &mode);
  return mode;
}

void TypeKey(HANDLE input, WORD virtualKey, WORD scanCode, wchar_t character, DWORD controls) {
  INPUT_RECORD records[2]{};
  // The first record is the press, the second the release; they differ in nothing else.
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    key.bKeyDown = i == 0 ? TRUE : FALSE;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = virtualKey;
    key.wVirtualScanCode = scanCode;
    key.uChar.UnicodeChar = character;
    key.dwControlKeyState = controls;
  }
  DWORD written = 0;
  WriteConsoleInputW(input, records, 2, &written);
}
