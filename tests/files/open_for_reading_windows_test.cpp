// Reading a file on Windows: a file open elsewhere without sharing is a sharing violation for
// the report, and a name outside the ANSI code page opens as any other.
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "errors/error_report.h"
#include "files/open_for_reading.h"
#include "textscreen/error_numbers.h"
#include "textscreen/utf16.h"

namespace {

std::string TempName(const char* base) {
  wchar_t directory[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, directory);
  return Utf8FromWide(std::wstring(directory, length)) + std::to_string(GetCurrentProcessId()) +
         base;
}

// Creates the file with its text, open with the given sharing until closed.
HANDLE CreateHeld(const std::string& name, DWORD share) {
  const HANDLE file = CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE, share,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  if (file != INVALID_HANDLE_VALUE) WriteFile(file, "color", 5, &written, nullptr);
  return file;
}

TEST(OpenForReadingWindows, AUnicodeNameOpensAndAHeldFileIsASharingViolation) {
  const std::string name = TempName(
      "-Gr\xC3\xBC\xC3\x9F"
      "e_\xE6\x97\xA5\xE6\x9C\xAC.COL");
  const HANDLE held = CreateHeld(name, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  int error = 0;
  EXPECT_EQ(OpenForReading(name, error), -1);
  EXPECT_EQ(DosErrorNumber(error, false), ErrorNumbers::SharingViolation);
  CloseHandle(held);

  const int fd = OpenForReading(name, error);
  ASSERT_GE(fd, 0) << error;
  char text[8] = {};
  EXPECT_EQ(_read(fd, text, sizeof text), 5);
  EXPECT_STREQ(text, "color");
  _close(fd);
  DeleteFileW(WideFromUtf8(name).c_str());

  EXPECT_EQ(OpenForReading(name, error), -1);
  EXPECT_EQ(DosErrorNumber(error, false), ErrorNumbers::FileNotFound);
}

}  // namespace
