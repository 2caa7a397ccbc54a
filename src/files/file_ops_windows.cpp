#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "files/file_ops.h"
#include "files/windows_file_error.h"
#include "files/windows_handles.h"
#include "textscreen/utf16.h"

namespace {

// A gigabyte at most a call: WriteFile counts bytes in a DWORD.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

int WriteOut(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(text.size(), kLargestWrite));
    if (WriteFile(file, text.data(), chunk, &written, nullptr) == 0) return LastFileError();
    text.remove_prefix(written);
  }
  return 0;
}

// The console calls its control handlers on a thread of their own, the last one installed
// first. While a save holds them, this one keeps the event waiting, then lets it go on to the
// error report's handler, which ends the program as the signal does elsewhere.
std::atomic<bool> Held{false};
std::atomic<bool> Pending{false};
HANDLE Released = nullptr;

BOOL WINAPI WaitWhileHeld(DWORD) {
  if (!Held) return FALSE;
  Pending = true;
  WaitForSingleObject(Released, INFINITE);
  return FALSE;
}

}  // namespace

int DescriptorOf(HANDLE file, int& error) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  error = fd < 0 ? EMFILE : 0;
  if (fd < 0) CloseHandle(file);
  return fd;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

HANDLE OpenForLooking(const std::string& path, DWORD flags) {
  return CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// The names a save changes are put in place by MoveFileExW with MOVEFILE_WRITE_THROUGH or by
// ReplaceFileW, and the file system keeps its directories in its own journal: nothing to flush.
int SyncDirectory(const std::string&) { return 0; }

// Others may read the file meanwhile, not write it.
int OpenToUpdate(const std::string& path, int& error) {
  const HANDLE file =
      CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) return DescriptorOf(file, error);
  error = LastFileError();
  return -1;
}

int WriteAndFlush(int fd, std::string_view text) {
  const HANDLE file = HandleOf(fd);
  if (const int error = WriteOut(file, text)) return error;
  return FlushFileBuffers(file) != 0 ? 0 : LastFileError();
}

int Overwrite(int fd, std::string_view text) {
  const HANDLE file = HandleOf(fd);
  if (SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) == 0) return LastFileError();
  if (const int error = WriteOut(file, text)) return error;
  if (SetEndOfFile(file) == 0) return LastFileError();
  return FlushFileBuffers(file) != 0 ? 0 : LastFileError();
}

void HoldBreakSignals() {
  if (Released == nullptr) {
    Released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (Released == nullptr) return;  // without the hold, as before it
    SetConsoleCtrlHandler(WaitWhileHeld, TRUE);
  }
  Pending = false;
  ResetEvent(Released);
  Held = true;
}

void ReleaseBreakSignals() {
  Held = false;
  if (Released != nullptr) SetEvent(Released);
}

bool BreakPending() { return Pending; }
