// The colour file as written: the format to the byte, read back, and a write that never loses
// the old file.
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/config_writer.h"
#include "config/run_state.h"
#include "config_fixture.h"
#include "errors/error_report.h"

namespace {

// Checks saving the colour table: the exact text, a round trip through the reader, file modes,
// symbolic links and saves that must fail. WriteAs saves under a name and hands an error to the
// report, which ends the process, so tests that expect a failure or give up privileges save in a
// child and judge its exit code and output. The text here is the yardstick for saves of an
// unchanged table, so a changed default, key or padding breaks several tests at once. The table
// and Run are shared state, hence the ReadWithoutAFile or ResetColorConfig before values are set
// or saved.
const char* const kDefaultFile =
    "; color-config created by HUEFORGE v1.13\r\n"
    "color_asbar         112\r\n"
    "color_asframe       4\r\n"
    "color_astext        7\r\n"
    "color_ashigh        31\r\n"
    "color_asspecial     12\r\n"
    "color_asaccent      14\r\n"
    "color_ashighaccent  126\r\n"
    "color_msgheader     7\r\n"
    "color_msgdate       14\r\n"
    "color_msgattribs    3\r\n"
    "color_msglinks      3\r\n"
    "color_msgdata       15\r\n"
    "color_msgline       9\r\n"
    "color_msgquote      14\r\n"
    "color_msgtext       7\r\n"
    "color_msgbar        31\r\n"
    "color_msgbaraccent  30\r\n"
    "color_msgorigin     15\r\n"
    "color_msgkludge     3\r\n"
    "color_msgspecial    12\r\n"
    "color_popframe      121\r\n"
    "color_poptext       112\r\n"
    "color_poptitle      30\r\n"
    "color_entry         30\r\n"
    "color_editcurnormal 31\r\n"
    "color_editcurquote  6\r\n"
    "color_editcurblock  113\r\n"
    "color_editblock     112\r\n"
    "color_edithcr       8\r\n"
    "color_findactive    11\r\n"
    "color_findpassive   1\r\n"
    "color_findtext      7\r\n"
    "color_finddata      3\r\n"
    "color_findhigh      113\r\n"
    "color_findaccent    14\r\n";

class WriterTest : public ConfigDirTest {
 protected:
  // Run gets the name as well as the writer, so both agree on the file in use. On failure the
  // process ends with the DOS number as its exit code, which is what the failing cases compare.
  static void WriteAs(const std::string& name) {
    ::Run.configFileName = name;
    const ReplaceOutcome outcome = WriteConfigFile(name);
    if (outcome.error != 0) EndWithWriteFailure(name, outcome.error);
  }
};

TEST_F(WriterTest, DefaultsGiveThe876ByteFile) {
  ReadWithoutAFile();
  WriteAs("PAVIX.COL");
  const std::string written = ReadBytes("PAVIX.COL");
  // The size follows from the layout: 42 bytes of header line, 35 lines of a 20-column key field
  // plus CR LF (770), and 64 digits, together 876.
  EXPECT_EQ(written.size(), 876u);
  EXPECT_EQ(written, kDefaultFile);
  EXPECT_EQ(ListDirectory("."), "PAVIX.COL");  // no temporary file left behind
}

TEST_F(WriterTest, ValuesAreWrittenAsTheyStandWithoutFixUps) {
  ReadWithoutAFile();
  ValueOf(color_asbar) = 0;
  ValueOf(color_findaccent) = -32768;
  ValueOf(color_msgtext) = 1000;
  const std::string text = ConfigFileText();
  // The leading CR LF ties the match to a whole line, and the value must start right after column
  // 20: 11 characters of key and 9 spaces here.
  EXPECT_NE(text.find("\r\ncolor_asbar         0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\ncolor_msgtext       1000\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\r\ncolor_findaccent    -32768\r\n"));
}

// Every value from -32768 to 32767 goes through some slot; 0 comes back as the slot's fallback,
// as the reader gives it for a line with the key and the value 0.
TEST_F(WriterTest, WriteThenReadGivesTheSameTableForEveryValue) {
  // An int, so that it can pass 32767 and end the loop. With 35 slots a round takes 35 values:
  // 1872 rounds use 65520 of the 65536, and a last one takes the remaining 16 and fills its other
  // slots with 1.
  int next = -32768;
  while (next <= 32767) {
    ResetColorConfig();
    std::array<ColorValue, kSlotCount> written{};
    for (int s = 0; s < kSlotCount; ++s) {
      written[s] = static_cast<ColorValue>(next <= 32767 ? next++ : 1);
      ValueOf(static_cast<Slot>(s)) = written[s];
    }
    WriteAs("PAVIX.COL");
    // Clears the values just set; without this the comparison below would pass even if the reader
    // did nothing.
    ResetColorConfig();
    ::Run.configFileName = "PAVIX.COL";
    TestConfigFile(::Run.configFileName);
    ReadConfigFile(::Run.configFileName);
    for (int s = 0; s < kSlotCount; ++s) {
      const Slot slot = static_cast<Slot>(s);
      const ColorValue expected = written[s] != 0 ? written[s] : InfoOf(slot).fallback;
      ASSERT_EQ(ValueOf(slot), expected) << InfoOf(slot).key << " written as " << written[s];
    }
  }
}

TEST_F(WriterTest, AnExistingFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
  ReadWithoutAFile();
  WriteBytes("old.col", "old");
  ASSERT_EQ(::chmod("old.col", 0640), 0);
  WriteAs("old.col");
  struct stat st {};
  ASSERT_EQ(::stat("old.col", &st), 0);
  // The mask drops the file type from st_mode and keeps the permission bits together with set-uid,
  // set-gid and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The umask belongs to the
  // whole process, so the former one is put back right after the save.
  const mode_t previous = ::umask(027);
  WriteAs("new.col");
  ::umask(previous);
  ASSERT_EQ(::stat("new.col", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes("old.col"), kDefaultFile);
}

TEST_F(WriterTest, ALinkIsWrittenThroughToItsTarget) {
  ReadWithoutAFile();
  ASSERT_EQ(::mkdir("schemes", 0755), 0);
  ASSERT_EQ(::mkdir("links", 0755), 0);
  WriteBytes("schemes/blue.col", "old");
  ASSERT_EQ(::symlink("../schemes/blue.col", "links/blue.col"), 0);  // relative to its own place
  ASSERT_EQ(::symlink("links/blue.col", "PAVIX.COL"), 0);
  // The target does not exist yet; the save has to create schemes/later.col and leave the link
  // alone.
  ASSERT_EQ(::symlink("schemes/later.col", "dangling.col"), 0);
  WriteAs("PAVIX.COL");
  WriteAs("dangling.col");
  struct stat st {};
  // lstat looks at the link itself. A save that renamed its new file over the name would leave a
  // regular file here and the old text in schemes.
  ASSERT_EQ(::lstat("PAVIX.COL", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat("links/blue.col", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes("schemes/blue.col"), kDefaultFile);
  EXPECT_EQ(ReadBytes("schemes/later.col"), kDefaultFile);
  EXPECT_EQ(ListDirectory("schemes"), "blue.col later.col");
  EXPECT_EQ(ListDirectory("links"), "blue.col");
}

// Permission bits bind only an unprivileged user: a root child becomes nobody, who may still
// look up names in the test's directory.
bool AsUnprivilegedUser() {
  // The change of user cannot be undone, so this is called in a child only. The order matters:
  // chmod needs the directory's owner, and the group must change before setuid gives away the
  // right to change it. A process that is not root passes at once, with nothing altered.
  constexpr uid_t kNobody = 65534;
  return ::geteuid() != 0 ||
         (::chmod(".", 0711) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

constexpr const char* kNeedsMounts =
    "a private mount namespace (unshare, as root or in a user "
    "namespace)";

struct FailingWrite {
  const char* id;
  // In the child, in the test's directory, before the write; false: cannot be set up here.
  std::function<bool(const std::string& sub)> prepare;
  const char* needs;  // what prepare needs of the machine
  std::string name;
  int number;
};

// The names are relative to the test's directory, where sub/PAVIX.COL already holds the old text.
// The number is expected twice, as the exit code and in the report.
const FailingWrite kFailingWrites[] = {
    {"ReadOnlyDirectory", MakeReadOnly, kNeedsMounts, "sub/PAVIX.COL", 150},
    {"ParentIsAFile", [](const std::string&) { return true; }, "", "sub/PAVIX.COL/x.col", 3},
    {"MissingDirectory", [](const std::string&) { return true; }, "", "sub/nodir/PAVIX.COL", 2},
    {"NameIsADirectory", [](const std::string&) { return ::mkdir("sub/scheme.col", 0755) == 0; },
     "", "sub/scheme.col", 5},
    {"LinkToItself", [](const std::string&) { return ::symlink("loop.col", "sub/loop.col") == 0; },
     "", "sub/loop.col", 3},
    {"FileTheUserMayNotWrite",
     [](const std::string&) {
       // The directory is open to everyone, so a rename over the file would succeed; only the
       // file's own mode 0444 can make this save fail.
       return ::chmod("sub", 0777) == 0 && ::chmod("sub/PAVIX.COL", 0444) == 0 &&
              AsUnprivilegedUser();
     },
     "an unprivileged user (nobody, when run as root)", "sub/PAVIX.COL", 5},
    {"DirectoryTheUserMayNotWrite",
     [](const std::string&) { return ::chmod("sub", 0555) == 0 && AsUnprivilegedUser(); },
     "an unprivileged user (nobody, when run as root)", "sub/PAVIX.COL", 5},
    {"FileSizeLimitBelowTheFile",
     [](const std::string&) {
       InstallErrorReport();
       // 100 bytes lie well below the 876 to be written. By default a write past the limit ends
       // the process with SIGXFSZ; if the signal is ignored or handled, the write fails with EFBIG
       // instead.
       const rlimit limit{100, 100};
       return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
     },
     "a file-size limit (setrlimit)", "sub/PAVIX.COL", 101},
};

class FailingWriteTest : public WriterTest, public ::testing::WithParamInterface<FailingWrite> {};

// The old file stays exactly as it was, nothing else is left in its directory, and the report
// gives the DOS number.
TEST_P(FailingWriteTest, LeavesTheOldFileAndEndsThroughTheReport) {
  const FailingWrite& c = GetParam();
  const std::string oldText = "color_msgtext 5\r\n";
  const std::string sub = dir_ + "/sub";
  ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
  WriteBytes(sub + "/PAVIX.COL", oldText);
  const ChildResult r = RunInChild([&] {
    ReadWithoutAFile();
    // 77 is none of the expected numbers, so the parent can tell a refused setup from a failed
    // save and skip the test.
    if (!c.prepare(sub)) std::_Exit(77);
    WriteAs(c.name);
  });
  ::chmod(sub.c_str(), 0755);
  if (r.exitCode == 77) GTEST_SKIP() << "needs " << c.needs << ", which this machine refused";
  EXPECT_EQ(r.exitCode, c.number);
  EXPECT_NE(r.output.find("errornumber uh uh error " + std::to_string(c.number)), std::string::npos)
      << r.output;
  EXPECT_EQ(ReadBytes(sub + "/PAVIX.COL"), oldText);
  // Removes what two of the cases set up themselves. In the others these names do not exist, so
  // the result is ignored; whatever the listing then shows beside PAVIX.COL was left by the save.
  std::error_code ignored;
  std::filesystem::remove_all(sub + "/scheme.col", ignored);
  std::filesystem::remove(sub + "/loop.col", ignored);
  EXPECT_EQ(ListDirectory(sub), "PAVIX.COL");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingWriteTest, ::testing::ValuesIn(kFailingWrites),
                         [](const auto& param) { return std::string(param.param.id); });

// Once the new file has its name, a directory that cannot be opened to flush it changes
// nothing: the save succeeded.
TEST_F(WriterTest, ADirectoryTheUserMayWriteButNotReadTakesTheFile) {
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  const ChildResult r = RunInChild([] {
    ReadWithoutAFile();
    // Mode 0333 allows creating and renaming in the directory but not opening it for reading. It
    // is set before the change of user, while the process still owns the directory.
    if (::chmod("sub", 0333) != 0 || !AsUnprivilegedUser()) std::_Exit(77);
    WriteAs("sub/new.col");
  });
  ASSERT_EQ(::chmod("sub", 0755), 0);
  if (r.exitCode == 77) GTEST_SKIP() << "needs an unprivileged user (nobody, when run as root)";
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadBytes("sub/new.col"), kDefaultFile);
  EXPECT_EQ(ListDirectory("sub"), "new.col");
}

// The full disk lives in the child's own mount namespace, so the child looks at the result:
// a grandchild writes, the child checks the old file and passes the exit status on.
TEST_F(WriterTest, AFullDiskLeavesTheOldFile) {
  const std::string oldText = "color_msgtext 5\r\n";
  ASSERT_EQ(::mkdir("disk", 0755), 0);
  const std::string disk = dir_ + "/disk";
  const ChildResult r = RunInChild([&] {
    if (!MakeFullDisk(disk, "PAVIX.COL", oldText)) std::_Exit(77);
    // A failed save ends its own process, so it needs one below the child that stays alive to look
    // at the disk.
    const ChildResult write = RunInChild([&] {
      ReadWithoutAFile();
      WriteAs(disk + "/PAVIX.COL");
    });
    std::printf("%s|old %s|%s|", write.output.c_str(),
                ReadBytes(disk + "/PAVIX.COL") == oldText ? "intact" : "changed",
                ListDirectory(disk).c_str());
    // _Exit does not flush stdio, so without this the line could be lost.
    std::fflush(stdout);
    std::_Exit(write.exitCode);
  });
  if (r.exitCode == 77) GTEST_SKIP() << "needs " << kNeedsMounts << " and a tmpfs mount in it";
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_NE(r.output.find("errornumber uh uh error 101"), std::string::npos) << r.output;
  // One match covers both the untouched text and the listing, in which a temporary file left on
  // the full disk would show.
  EXPECT_NE(r.output.find("|old intact|PAVIX.COL filler|"), std::string::npos) << r.output;
}

}  // namespace
