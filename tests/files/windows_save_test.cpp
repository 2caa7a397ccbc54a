// The save on Windows does what it does on POSIX systems: a link is written through to its file
// and stays a link, what ended saves of a file left goes with its next save and what running
// ones hold stays, two saves of one file take turns whatever names they use, and a file with
// several names keeps them all and its old text when writing it over fails.
#include <windows.h>
#undef ReplaceFile

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "errors/error_report.h"
#include "files/replace_file.h"
#include "textscreen/error_numbers.h"
#include "textscreen/utf16.h"

namespace {

std::wstring Wide(const std::string& name) { return WideFromUtf8(name); }

void WriteBytes(const std::string& name, std::string_view bytes) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadBytes(const std::string& name) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(none)";
  std::string text(4096, '\0');
  DWORD got = 0;
  ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
  CloseHandle(file);
  text.resize(got);
  return text;
}

// Which file a name leads to, and how many names that file has.
struct Identity {
  DWORD volume = 0;
  ULONGLONG index = 0;
  DWORD names = 0;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const std::string& name) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  if (file == INVALID_HANDLE_VALUE || GetFileInformationByHandle(file, &info) == 0) return {};
  CloseHandle(file);
  return {info.dwVolumeSerialNumber,
          (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
          info.nNumberOfLinks};
}

// A host's path for a name when the program runs under Wine; "" on Windows.
std::string UnixNameOf(const std::string& name) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* path = unixName != nullptr ? unixName(Wide(name).c_str()) : nullptr;
  if (path == nullptr) return {};
  std::string result = path;
  HeapFree(GetProcessHeap(), 0, path);
  return result;
}

bool Exists(const std::string& name) {
  return GetFileAttributesW(Wide(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs one of the host's programs from Wine and waits until done says it is: the host's
// program gives Wine no handle to wait on.
bool RunOnHost(const std::string& program, const std::string& arguments,
               const std::function<bool()>& done) {
  std::wstring command = Wide(program + " " + arguments);
  std::wstring path = Wide("Z:" + program);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process) == 0)
    return false;
  for (int wait = 0; wait < 500 && !done(); ++wait) Sleep(10);
  return done();
}

// A symbolic link at link leading to target (relative to the link's own directory). Windows
// makes one where it allows this user to. Wine makes none through that call (though it says it
// did), so there the host's ln makes the host's link, which Wine shows as the file it leads to.
bool MakeSymbolicLink(const std::string& link, const std::string& target) {
  std::string windowsTarget = target;
  std::replace(windowsTarget.begin(), windowsTarget.end(), '/', '\\');
  if (CreateSymbolicLinkW(Wide(link).c_str(), Wide(windowsTarget).c_str(),
                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
      Exists(link))
    return true;
  const std::string unixLink = UnixNameOf(link);
  return !unixLink.empty() &&
         RunOnHost("/bin/ln", "-s " + target + " " + unixLink, [&] { return Exists(link); });
}

// Wine deletes the file a host's link leads to rather than the link: the host removes it.
void RemoveLink(const std::string& link) {
  const std::string unixLink = UnixNameOf(link);
  if (unixLink.empty())
    DeleteFileW(Wide(link).c_str());
  else
    RunOnHost("/bin/rm", unixLink, [&] { return !Exists(link); });
}

constexpr const char* kNoLinks =
    "this user may not make symbolic links here (Windows without developer mode or the right "
    "to, or Wine without the host's ln)";

class WindowsSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = Utf8FromWide(std::wstring(temp, length)) + "hueforge-" + test->name() + "-" +
           std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + "\\";
    RemoveTree(dir_);
    ASSERT_NE(CreateDirectoryW(Wide(dir_).c_str(), nullptr), 0);
  }
  void TearDown() override { RemoveTree(dir_); }

  std::string In(const std::string& name) const { return dir_ + name; }

  // Names in the directory, sorted.
  std::string List(const std::string& sub = "") const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(Wide(dir_ + sub + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return "(none)";
    do {
      const std::string name = Utf8FromWide(found.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
    return list;
  }

  std::string dir_;

 private:
  static void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(Wide(dir + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::string name = Utf8FromWide(found.cFileName);
      if (name == "." || name == "..") continue;
      const std::wstring path = Wide(dir + name);
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
          (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        RemoveTree(dir + name + "\\");
      else if (DeleteFileW(path.c_str()) == 0)
        RemoveDirectoryW(path.c_str());
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
    RemoveDirectoryW(Wide(dir).c_str());
  }
};

// A chain of two links, the second relative to its own directory: the file at its end gets the
// new text, both links stay links (their names lead to that file still), nothing else is made.
TEST_F(WindowsSaveTest, ASaveThroughLinksWritesTheirFileAndKeepsTheLinks) {
  ASSERT_NE(CreateDirectoryW(Wide(In("schemes")).c_str(), nullptr), 0);
  ASSERT_NE(CreateDirectoryW(Wide(In("links")).c_str(), nullptr), 0);
  WriteBytes(In("schemes\\blue.col"), "old\r\n");
  if (!MakeSymbolicLink(In("links\\blue.col"), "../schemes/blue.col") ||
      !MakeSymbolicLink(In("PAVIX.COL"), "links/blue.col") ||
      ReadBytes(In("PAVIX.COL")) != "old\r\n")
    GTEST_SKIP() << kNoLinks;
  const ReplaceOutcome outcome = ReplaceFile(In("PAVIX.COL"), "new\r\n");
  ASSERT_EQ(outcome.error, 0);
  const Identity file = IdentityOf(In("schemes\\blue.col"));
  EXPECT_EQ(IdentityOf(outcome.target), file) << outcome.target;
  EXPECT_EQ(IdentityOf(In("PAVIX.COL")), file) << "the link was replaced by a file";
  EXPECT_EQ(IdentityOf(In("links\\blue.col")), file);
  EXPECT_EQ(ReadBytes(In("schemes\\blue.col")), "new\r\n");
  EXPECT_EQ(List(), "PAVIX.COL links schemes");
  EXPECT_EQ(List("schemes\\"), "blue.col");
  EXPECT_EQ(List("links\\"), "blue.col");
  RemoveLink(In("PAVIX.COL"));
  RemoveLink(In("links\\blue.col"));
}

// As on POSIX systems, a link whose file does not exist yet makes that file.
TEST_F(WindowsSaveTest, ASaveThroughALinkWhoseFileIsMissingMakesThatFile) {
  if (!UnixNameOf(dir_).empty())
    GTEST_SKIP() << "Wine shows a Windows program no host link whose file is missing";
  if (!MakeSymbolicLink(In("PAVIX.COL"), "later.col")) GTEST_SKIP() << kNoLinks;
  ASSERT_EQ(ReplaceFile(In("PAVIX.COL"), "new\r\n").error, 0);
  EXPECT_EQ(ReadBytes(In("later.col")), "new\r\n");
  EXPECT_EQ(IdentityOf(In("PAVIX.COL")), IdentityOf(In("later.col")));
}

// A file held as a running save holds its own: others may read it, not delete it.
HANDLE Held(const std::string& name) {
  return CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

// What ended saves of PAVIX.COL left goes with its next save; the files a running save holds
// stay, and so do names that are not that file's. Once let go, the held ones go with the next
// save.
TEST_F(WindowsSaveTest, ASaveRemovesWhatEndedSavesOfThatFileLeftAndNothingElse) {
  const std::vector<std::string> leftovers = {".PAVIX.COL.hueforge-abcdefgh.tmp",
                                              ".PAVIX.COL.hueforge-01234uvq.bak"};
  const std::vector<std::string> kept = {
      ".OTHER.COL.hueforge-abcdefgh.bak", ".PAVIX.COL.hueforge-abc.tmp",
      ".PAVIX.COL.hueforge-abcdefgh.tmpx", ".hueforge-abcdefgh.tmp"};
  for (const std::string& name : leftovers) WriteBytes(In(name), "half");
  for (const std::string& name : kept) WriteBytes(In(name), "not ours to remove");
  const std::vector<std::string> running = {".PAVIX.COL.hueforge-heldheld.bak",
                                            ".PAVIX.COL.hueforge-heldheld.tmp"};
  std::vector<HANDLE> holds;
  for (const std::string& name : running) {
    WriteBytes(In(name), "held");
    holds.push_back(Held(In(name)));
    ASSERT_NE(holds.back(), INVALID_HANDLE_VALUE);
  }
  ASSERT_EQ(ReplaceFile(In("PAVIX.COL"), "new\r\n").error, 0);
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), running.begin(), running.end());
  expected.push_back("PAVIX.COL");
  std::sort(expected.begin(), expected.end());
  std::string list;
  for (const std::string& name : expected) list += (list.empty() ? "" : " ") + name;
  EXPECT_EQ(List(), list);

  // Let go as by a run that ended without removing them: they are still there until the next
  // save of the file.
  for (const HANDLE hold : holds) CloseHandle(hold);
  EXPECT_EQ(List(), list);
  ASSERT_EQ(ReplaceFile(In("PAVIX.COL"), "new\r\n").error, 0);
  for (const std::string& name : running) EXPECT_EQ(List().find(name), std::string::npos) << List();
  EXPECT_EQ(ReadBytes(In("PAVIX.COL")), "new\r\n");
}

// While another save holds the file's lock (through its own name for the file), this one waits,
// and asks whether the file changed only once it has the lock: it then sees the other save's
// file and writes nothing.
TEST_F(WindowsSaveTest, ASaveWaitsForTheFilesLockWhateverNameTheOtherSaveUses) {
  ASSERT_NE(CreateDirectoryW(Wide(In("other")).c_str(), nullptr), 0);
  WriteBytes(In("PAVIX.COL"), "read\r\n");
  ASSERT_NE(
      CreateHardLinkW(Wide(In("other\\ALIAS.COL")).c_str(), Wide(In("PAVIX.COL")).c_str(), nullptr),
      0);
  for (const char* name : {"PAVIX.COL", "other\\ALIAS.COL"}) {
    SCOPED_TRACE(name);
    WriteBytes(In("PAVIX.COL"), "read\r\n");
    const HANDLE other = CreateFileW(Wide(In(name)).c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED lockAt{};
    lockAt.OffsetHigh = 0x40000000;  // where every save of the file takes its lock
    ASSERT_NE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lockAt), 0);
    std::atomic<bool> asked{false}, done{false};
    ReplaceOutcome outcome;
    std::thread save([&] {
      outcome = ReplaceFile(In("PAVIX.COL"), "mine\r\n", [&] {
        asked = true;
        return ReadBytes(In("PAVIX.COL")) != "read\r\n";
      });
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(done);
    DWORD written = 0;  // through the locked handle, as the other save writes in place
    WriteFile(other, "theirs\r\n", 8, &written, nullptr);
    CloseHandle(other);
    save.join();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(outcome.declined);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(ReadBytes(In("PAVIX.COL")), "theirs\r\n");
    EXPECT_EQ(List(), "PAVIX.COL other");
  }
}

TEST_F(WindowsSaveTest, AHardLinkedFileKeepsItsNamesAndNoCopyIsLeft) {
  ASSERT_NE(CreateDirectoryW(Wide(In("other")).c_str(), nullptr), 0);
  WriteBytes(In("PAVIX.COL"), "old\r\n");
  ASSERT_NE(
      CreateHardLinkW(Wide(In("other\\pavix.col")).c_str(), Wide(In("PAVIX.COL")).c_str(), nullptr),
      0);
  const Identity before = IdentityOf(In("PAVIX.COL"));
  ASSERT_EQ(before.names, 2u);
  ASSERT_EQ(ReplaceFile(In("PAVIX.COL"), "new\r\n").error, 0);
  EXPECT_EQ(IdentityOf(In("PAVIX.COL")), before);
  EXPECT_EQ(IdentityOf(In("other\\pavix.col")), before);
  EXPECT_EQ(ReadBytes(In("PAVIX.COL")), "new\r\n");
  EXPECT_EQ(ReadBytes(In("other\\pavix.col")), "new\r\n");
  EXPECT_EQ(List(), "PAVIX.COL other") << "the kept copy is gone";
}

// Another program locks a range of the file that only the new, longer text reaches: the write
// over the old text fails, the old text stays (put back from the copy beside it, which is then
// removed), and the report has the lock violation.
TEST_F(WindowsSaveTest, AHardLinkedFileWhoseWriteFailsKeepsItsOldText) {
  const std::string old = "old\r\n";
  WriteBytes(In("PAVIX.COL"), old);
  ASSERT_NE(CreateHardLinkW(Wide(In("second.col")).c_str(), Wide(In("PAVIX.COL")).c_str(), nullptr),
            0);
  const HANDLE other =
      CreateFileW(Wide(In("PAVIX.COL")).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  OVERLAPPED range{};
  range.Offset = 64;
  ASSERT_NE(LockFileEx(other, 0, 0, 1, 0, &range), 0);
  const HANDLE probe =
      CreateFileW(Wide(In("second.col")).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  SetFilePointer(probe, 64, nullptr, FILE_BEGIN);
  DWORD written = 0;
  const bool refused = WriteFile(probe, "x", 1, &written, nullptr) == 0;
  CloseHandle(probe);
  if (!refused) {
    CloseHandle(other);
    GTEST_SKIP() << "a write over a range another handle has locked is not refused here (Wine "
                    "keeps such locks only between lock calls), and no other way to make a "
                    "write fail is open to a Windows program";
  }
  const ReplaceOutcome outcome = ReplaceFile(In("PAVIX.COL"), std::string(100, 'n'));
  CloseHandle(other);
  EXPECT_EQ(DosErrorNumber(outcome.error, true), ErrorNumbers::LockViolation);
  EXPECT_EQ(ReadBytes(In("PAVIX.COL")), old);
  EXPECT_EQ(ReadBytes(In("second.col")), old);
  EXPECT_EQ(List(), "PAVIX.COL second.col");
}

}  // namespace
