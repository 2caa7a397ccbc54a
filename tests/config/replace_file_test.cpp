// Replacing a colour file on disk: nothing left behind when a save is killed or signalled at any
// moment, the files of ended processes swept away, hard links kept, and a file with several
// names restored when writing it over fails.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/config_writer.h"
#include "config/replace_file.h"
#include "config/run_state.h"
#include "config_fixture.h"
#include "errors/error_report.h"

namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ConfigDirTest {
 protected:
  void SetUp() override {
    ConfigDirTest::SetUp();
    ::Run.ConfigFileName = "none.col";
    TestConfigFile(::Run.ConfigFileName);
    ReadConfigFile();
  }
};

std::string TextWith(ColorValue value) {
  ValueOf(color_msgtext) = value;
  return ConfigFileText();
}

// Saves two schemes by turns until it is stopped.
[[noreturn]] void SaveForEver() {
  InstallErrorReport();
  for (ColorValue value = 1;; value = static_cast<ColorValue>(3 - value)) {
    ValueOf(color_msgtext) = value;
    if (TryWriteConfigFile("PAVIX.COL").error != 0) std::_Exit(3);
  }
}

struct KillFigures {
  int rounds = 0;
  int intact = 0;      // the file was the old or the new scheme, complete
  int leftBehind = 0;  // a temporary file was there right after the end
  int sweptLater = 0;  // of those, removed by the next save
};

KillFigures KillSavesAtRandomMoments(int signal, int rounds) {
  const std::string one = TextWith(1), two = TextWith(2);
  WriteBytes("PAVIX.COL", one);
  std::mt19937 random(static_cast<unsigned>(signal));
  KillFigures figures;
  for (int round = 0; round < rounds; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) SaveForEver();
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
    ::kill(pid, signal);
    ::waitpid(pid, nullptr, 0);
    ++figures.rounds;
    const std::string text = ReadBytes("PAVIX.COL");
    if (text == one || text == two) ++figures.intact;
    if (ListDirectory(".") != "PAVIX.COL") ++figures.leftBehind;
  }
  return figures;
}

TEST_F(ReplaceFileTest, SavesKilledAtRandomMomentsLeaveACompleteFileAndNothingElse) {
  const KillFigures killed = KillSavesAtRandomMoments(SIGKILL, 300);
  EXPECT_EQ(killed.intact, killed.rounds);
  // A kill between naming the new file and renaming it leaves the name; the next save sweeps it.
  ASSERT_EQ(TryWriteConfigFile("PAVIX.COL").error, 0);
  EXPECT_EQ(ListDirectory("."), "PAVIX.COL");
  const KillFigures signalled = KillSavesAtRandomMoments(SIGTERM, 300);
  EXPECT_EQ(signalled.intact, signalled.rounds);
  EXPECT_EQ(signalled.leftBehind, 0);
  std::printf(
      "kill -9: %d saves, %d complete, %d left a temporary file until the next save\n"
      "SIGTERM: %d saves, %d complete, %d left a temporary file\n",
      killed.rounds, killed.intact, killed.leftBehind, signalled.rounds, signalled.intact,
      signalled.leftBehind);
}

pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) std::_Exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST_F(ReplaceFileTest, ASaveRemovesOnlyTheTemporaryFilesOfEndedProcesses) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string running = std::to_string(::getppid());
  WriteBytes(".hueforge-" + ended + "-0.tmp", "half");
  WriteBytes(".hueforge-" + ended + "-7.bak", "a kept copy");
  WriteBytes(".hueforge-" + running + "-0.tmp", "being written");
  WriteBytes(".hueforge-" + ended + ".tmp", "not our name");
  WriteBytes("x.hueforge-" + ended + "-0.tmp", "not our name");
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    WriteBytes(".hueforge-" + ended + "-1.tmp", "someone else's");
    ASSERT_EQ(::chown((".hueforge-" + ended + "-1.tmp").c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(TryWriteConfigFile("PAVIX.COL").error, 0);
  std::vector<std::string> kept = {".hueforge-" + ended + "-7.bak", ".hueforge-" + ended + ".tmp",
                                   ".hueforge-" + running + "-0.tmp", "PAVIX.COL",
                                   "x.hueforge-" + ended + "-0.tmp"};
  if (asRoot) kept.push_back(".hueforge-" + ended + "-1.tmp");
  std::sort(kept.begin(), kept.end());
  std::string expected;
  for (const std::string& name : kept) expected += (expected.empty() ? "" : " ") + name;
  EXPECT_EQ(ListDirectory("."), expected);
}

TEST_F(ReplaceFileTest, AHardLinkedFileKeepsItsLinksAndBothNamesShowTheNewScheme) {
  ASSERT_EQ(::mkdir("other", 0755), 0);
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  ASSERT_EQ(::link("PAVIX.COL", "other/pavix.col"), 0);
  ASSERT_EQ(::chmod("PAVIX.COL", 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat("PAVIX.COL", &before), 0);
  const ReplaceOutcome outcome = TryWriteConfigFile("PAVIX.COL");
  ASSERT_EQ(outcome.error, 0);
  struct stat after {};
  ASSERT_EQ(::stat("PAVIX.COL", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes("PAVIX.COL"), ConfigFileText());
  EXPECT_EQ(ReadBytes("other/pavix.col"), ConfigFileText());
  EXPECT_EQ(ListDirectory("."), "PAVIX.COL other") << "the kept copy is gone";
}

// The write over the old text fails part way (a file-size limit between the two sizes): the old
// text comes back from the kept copy, which is then removed.
TEST_F(ReplaceFileTest, AHardLinkedFileWhoseWriteFailsGetsItsOldTextBack) {
  const std::string old = "color_msgtext 5\r\n";
  WriteBytes("PAVIX.COL", old);
  ASSERT_EQ(::link("PAVIX.COL", "second.col"), 0);
  const ChildResult r = RunInChild([] {
    InstallErrorReport();
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(77);
    std::_Exit(TryWriteConfigFile("PAVIX.COL").error == EFBIG ? 0 : 1);
  });
  if (r.exitCode == 77) GTEST_SKIP() << "no file-size limit can be set here";
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadBytes("PAVIX.COL"), old);
  EXPECT_EQ(ReadBytes("second.col"), old);
  EXPECT_EQ(ListDirectory("."), "PAVIX.COL second.col");
}

}  // namespace
