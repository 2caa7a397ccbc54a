// The save's failures on Windows reach the report as the DOS numbers, the Windows error numbers
// themselves for the common cases: a file open elsewhere is a sharing violation, not a denied
// access.
#include <windows.h>
#undef ReplaceFile

#include <gtest/gtest.h>

#include <string>

#include "errors/error_report.h"
#include "files/replace_file.h"
#include "files/windows_file_error.h"
#include "textscreen/error_numbers.h"
#include "textscreen/utf16.h"

namespace {

struct MappingCase {
  unsigned long windowsError;
  int dosNumber;
};

TEST(WindowsFileError, TheCommonErrorsKeepTheirDosNumbers) {
  const MappingCase cases[] = {
      {ERROR_FILE_NOT_FOUND, ErrorNumbers::FileNotFound},
      {ERROR_PATH_NOT_FOUND, ErrorNumbers::PathNotFound},
      {ERROR_ACCESS_DENIED, ErrorNumbers::AccessDenied},
      {ERROR_SHARING_VIOLATION, ErrorNumbers::SharingViolation},
      {ERROR_LOCK_VIOLATION, ErrorNumbers::LockViolation},
      {ERROR_INVALID_NAME, ErrorNumbers::PathNotFound},
      {ERROR_INVALID_DRIVE, ErrorNumbers::PathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, ErrorNumbers::TooManyOpenFiles},
      {ERROR_NOT_ENOUGH_MEMORY, ErrorNumbers::InsufficientMemory},
      {ERROR_FILE_EXISTS, ErrorNumbers::FileExists},
      {ERROR_DISK_FULL, ErrorNumbers::DiskWriteError},
      {ERROR_WRITE_PROTECT, ErrorNumbers::DiskWriteProtected},
      {ERROR_NOT_READY, 152},
      {ERROR_CRC, 154},
      {ERROR_GEN_FAILURE, ErrorNumbers::GeneralFailure},
      {ERROR_HANDLE_DISK_FULL, ErrorNumbers::DiskWriteError},
      {ERROR_NOT_SUPPORTED, ErrorNumbers::DiskWriteError},  // anything else: the write failed
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.windowsError);
    EXPECT_EQ(DosErrorNumber(FileErrorOfWindows(c.windowsError), true), c.dosNumber);
  }
  EXPECT_STREQ(ReportMessage(ErrorNumbers::SharingViolation), "Sharing violation");
  EXPECT_STREQ(ReportMessage(ErrorNumbers::LockViolation), "Lock violation");
}

// The reason in the line after the report: the report's own words for the DOS numbers it knows,
// the system's message (in English) for the rest, never "Unknown error".
TEST(WindowsFileError, TheLastLineNamesTheError) {
  const struct {
    unsigned long windowsError;
    const char* text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "File not found"},
      {ERROR_PATH_NOT_FOUND, "Path not found"},
      {ERROR_ACCESS_DENIED, "File access denied"},
      {ERROR_SHARING_VIOLATION, "Sharing violation"},
      {ERROR_LOCK_VIOLATION, "Lock violation"},
      {ERROR_WRITE_PROTECT, ReportMessage(ErrorNumbers::DiskWriteProtected)},
      {ERROR_GEN_FAILURE, ReportMessage(ErrorNumbers::GeneralFailure)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowsError);
    EXPECT_EQ(FileErrorText(FileErrorOfWindows(c.windowsError)), c.text);
  }
  for (const unsigned long other : {ERROR_DISK_FULL, ERROR_NOT_SUPPORTED, ERROR_INVALID_NAME}) {
    SCOPED_TRACE(other);
    const std::string text = FileErrorText(FileErrorOfWindows(other));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("Unknown error"), std::string::npos) << text;
    EXPECT_NE(text.back(), '\n');
  }
  const std::string full = FileErrorText(FileErrorOfWindows(ERROR_DISK_FULL));
  EXPECT_NE(full.find("isk"), std::string::npos) << full;  // "Disk full", or "... the disk"
}

// A file of its own in the temporary directory, removed at the end.
struct TempTarget {
  std::string name;
  TempTarget() {
    wchar_t directory[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, directory);
    name = Utf8FromWide(std::wstring(directory, length)) + "hueforge-save-" +
           std::to_string(GetCurrentProcessId()) + ".COL";
    const std::wstring wide = WideFromUtf8(name);
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide.c_str());
    EXPECT_TRUE(ReplaceFile(name, "old\r\n").error == 0);
  }
  ~TempTarget() {
    const std::wstring wide = WideFromUtf8(name);
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide.c_str());
  }
};

TEST(WindowsFileError, AFileOpenElsewhereIsASharingViolation) {
  TempTarget target;
  const HANDLE held = CreateFileW(WideFromUtf8(target.name).c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const ReplaceOutcome outcome = ReplaceFile(target.name, "new\r\n");
  CloseHandle(held);
  EXPECT_EQ(DosErrorNumber(outcome.error, true), ErrorNumbers::SharingViolation);
}

TEST(WindowsFileError, AReadOnlyFileIsADeniedAccess) {
  TempTarget target;
  ASSERT_NE(SetFileAttributesW(WideFromUtf8(target.name).c_str(), FILE_ATTRIBUTE_READONLY), 0);
  const ReplaceOutcome outcome = ReplaceFile(target.name, "new\r\n");
  EXPECT_EQ(DosErrorNumber(outcome.error, true), ErrorNumbers::AccessDenied);
}

}  // namespace
