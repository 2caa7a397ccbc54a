// Saving a colour file on disk: never torn and nothing left after the next save when a save is
// killed at any moment, every signal that ends the program kept waiting until the save is done,
// a save's leftovers removed only by a later save of that file (and those of a running save
// never), two saves of one file taking turns whatever names they use, hard links kept, and a
// file with several names restored when writing it over fails.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/config_writer.h"
#include "config/run_state.h"
#include "config_fixture.h"
#include "errors/error_report.h"
#include "files/replace_file.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

namespace fs = std::filesystem;

class ReplaceFileTest : public ConfigDirTest {
 protected:
  void SetUp() override {
    ConfigDirTest::SetUp();
    ReadWithoutAFile();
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
    if (WriteConfigFile("PAVIX.COL").error != 0) std::_Exit(3);
  }
}

// The file reads as expected: exactly, or followed only by blanks and line ends, which the
// reader skips (a save cut off between its write and the cut to the new length).
bool ReadsAs(const std::string& text, const std::string& expected) {
  return text.starts_with(expected) &&
         text.find_first_not_of(" \r\n", expected.size()) == std::string::npos;
}

struct KillFigures {
  int rounds = 0;
  int intact = 0;          // the file was the old or the new scheme, complete
  int leftBehind = 0;      // anything but the file (and its second name) was there right after
  int keptCopy = 0;        // the file was half written, and a kept copy beside it held the old text
  int leftAfterSweep = 0;  // the file was complete, and the next save's sweep left something
};

// A kept copy of an old text is left only by a kill during a write in place; it holds the
// scheme of before. Removed, with the file set back, so that every round starts the same.
bool TakeKeptCopy(const std::string& one, const std::string& two) {
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    if (!name.ends_with(".bak")) continue;
    const std::string text = ReadBytes(name);
    kept = kept || text == one || text == two;
    fs::remove(name);
  }
  return kept;
}

// Saves killed by signal at random moments; with linked, the file has a second name, so that
// it is written in place.
KillFigures KillSavesAtRandomMoments(int signal, int rounds, bool linked) {
  const std::string one = TextWith(1), two = TextWith(2);
  WriteBytes("PAVIX.COL", one);
  if (linked && ::link("PAVIX.COL", "link.col") != 0) return {};
  const std::string alone = linked ? "PAVIX.COL link.col" : "PAVIX.COL";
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
    const bool intact = ReadsAs(text, one) || ReadsAs(text, two);
    figures.intact += intact;
    figures.leftBehind += ListDirectory(".") != alone;
    if (intact) {
      const bool saved = WriteConfigFile("PAVIX.COL").error == 0;  // the next save: scheme two
      figures.leftAfterSweep += !saved || ListDirectory(".") != alone;
    }
    if (TakeKeptCopy(one, two) && !intact) ++figures.keptCopy;
    if (!intact) WriteBytes("PAVIX.COL", one);
  }
  if (linked) fs::remove("link.col");
  return figures;
}

void Print(const char* what, const KillFigures& f) {
  std::printf(
      "%s: %d saves, %d complete, %d half written with the old text kept beside, "
      "%d left something beside, %d of them complete and still not clean after the next save's "
      "sweep\n",
      what, f.rounds, f.intact, f.keptCopy, f.leftBehind, f.leftAfterSweep);
}

constexpr const char* kSigtermUnderSanitizer =
    "under AddressSanitizer a SIGTERM inside its allocator deadlocks the sanitizer's own exit "
    "hook in the handler, so this run cannot be made";

// A SIGTERM waits for the write to end: every save ends with a complete file and nothing beside.
void ExpectSigtermedSavesCompleteAndClean(int rounds, bool linked, const char* what) {
  const KillFigures signalled = KillSavesAtRandomMoments(SIGTERM, rounds, linked);
  EXPECT_EQ(signalled.intact, signalled.rounds);
  EXPECT_EQ(signalled.leftBehind, 0);
  Print(what, signalled);
}

TEST_F(ReplaceFileTest, SavesKilledAtRandomMomentsLeaveACompleteFileAndNothingElse) {
  const KillFigures killed = KillSavesAtRandomMoments(SIGKILL, 300, false);
  EXPECT_EQ(killed.intact, killed.rounds);
  // A kill during a save may leave its new file; the next save of the file removes it.
  EXPECT_EQ(killed.leftAfterSweep, 0);
  ASSERT_EQ(WriteConfigFile("PAVIX.COL").error, 0);
  EXPECT_EQ(ListDirectory("."), "PAVIX.COL");
  Print("kill -9", killed);
}

TEST_F(ReplaceFileTest, SavesEndedBySigtermAtRandomMomentsLeaveACompleteFileAndNothingElse) {
  if (kAddressSanitizer) GTEST_SKIP() << kSigtermUnderSanitizer;
  ExpectSigtermedSavesCompleteAndClean(300, false, "SIGTERM");
}

// Written in place, a file ends a SIGTERM complete, since the signal waits for the save; a
// kill -9 may cut the write short, and then the kept copy holds the old text.
TEST_F(ReplaceFileTest, HardLinkedSavesKilledAtRandomMomentsLoseNoScheme) {
  const KillFigures killed = KillSavesAtRandomMoments(SIGKILL, 200, true);
  EXPECT_EQ(killed.intact + killed.keptCopy, killed.rounds);
  // Beside a complete file, the copy of the old text is no longer needed: the next save removes it.
  EXPECT_EQ(killed.leftAfterSweep, 0);
  Print("hard-linked, kill -9", killed);
}

TEST_F(ReplaceFileTest, HardLinkedSavesEndedBySigtermAtRandomMomentsEndComplete) {
  if (kAddressSanitizer) GTEST_SKIP() << kSigtermUnderSanitizer;
  ExpectSigtermedSavesCompleteAndClean(200, true, "hard-linked, SIGTERM");
}

// What ended saves of PAVIX.COL left goes with its next save; what is not of that file stays:
// names not ours, and another file's copy.
TEST_F(ReplaceFileTest, ASaveRemovesWhatEndedSavesOfThatFileLeftAndNothingElse) {
  const std::vector<std::string> leftovers = {".PAVIX.COL.hueforge-abcdefgh.tmp",
                                              ".PAVIX.COL.hueforge-01234uvq.bak"};
  std::vector<std::string> kept = {".OTHER.COL.hueforge-abcdefgh.bak",
                                   ".PAVIX.COL.hueforge-abc.tmp",
                                   ".PAVIX.COL.hueforge-ABCDEFGH.tmp",
                                   ".PAVIX.COL.hueforge-abcdefgh.tmpx",
                                   "PAVIX.COL.hueforge-abcdefgh.tmp",
                                   ".hueforge-abcdefgh.tmp",
                                   "PAVIX.COL"};
  for (const std::string& name : leftovers) WriteBytes(name, "half");
  for (const std::string& name : kept) WriteBytes(name, "not ours to remove");
  ASSERT_EQ(WriteConfigFile("PAVIX.COL").error, 0);
  std::sort(kept.begin(), kept.end());
  std::string expected;
  for (const std::string& name : kept) expected += (expected.empty() ? "" : " ") + name;
  EXPECT_EQ(ListDirectory("."), expected);
}

// A process that makes something, tells the names through a pipe, then runs afterwards (by
// default: holds on until it is killed).
struct Holder {
  pid_t pid = -1;
  std::string names;
};

Holder HoldInChild(
    const std::function<std::string()>& make,
    const std::function<void()>& afterwards = [] { ::pause(); }) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  Holder holder;
  holder.pid = ::fork();
  if (holder.pid == 0) {
    const std::string names = make() + "\n";
    if (::write(pipeFds[1], names.data(), names.size()) < 0) std::_Exit(1);
    afterwards();
    std::_Exit(0);
  }
  ::close(pipeFds[1]);
  char c;
  while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') holder.names += c;
  ::close(pipeFds[0]);
  return holder;
}

void EndHolder(Holder& holder) {
  ::kill(holder.pid, SIGKILL);
  ::waitpid(holder.pid, nullptr, 0);
}

// A lock on a file as a running save holds it, for as long as that run lives.
std::string Locked(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? name : std::string();
}

// Another run, in a process of its own, is in the middle of a save of the same file, with its
// new file and its copy beside it: this run's save waits for it and leaves them, and removes
// them once the other run has ended.
TEST_F(ReplaceFileTest, ARunningSavesFilesStayUntilItEnds) {
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  WriteBytes(".PAVIX.COL.hueforge-01234567.bak", "color_msgtext 5\r\n");
  WriteBytes(".PAVIX.COL.hueforge-abcdefgh.tmp", "color_msgtext 9\r\n");
  Holder other = HoldInChild([] { return Locked("PAVIX.COL"); });
  ASSERT_EQ(other.names, "PAVIX.COL");
  const std::string during = ListDirectory(".");
  std::thread save([] { EXPECT_EQ(WriteConfigFile("PAVIX.COL").error, 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(ListDirectory("."), during);
  EXPECT_EQ(ReadBytes("PAVIX.COL"), "color_msgtext 5\r\n") << "written while another run saves";
  EndHolder(other);
  save.join();
  EXPECT_EQ(ListDirectory("."), "PAVIX.COL");
  EXPECT_EQ(ReadBytes("PAVIX.COL"), ConfigFileText());
}

// Another run saving the file holds its lock: the lock of the file itself, whatever name it
// was reached by.
struct OtherName {
  const char* what;
  const char* name;  // the name the other run saves under
  bool hardLink;     // a hard link to PAVIX.COL, else a symbolic one
};
constexpr OtherName kOtherNames[] = {
    {"the same name", "PAVIX.COL", false},
    {"a hard link in another directory", "other/ALIAS.COL", true},
    {"a symbolic link in another directory", "other/ALIAS.COL", false},
};

// While another run saves the file, this run's save waits; its test of the file then sees the
// other run's text, and the save is declined instead of writing over it unseen.
TEST_F(ReplaceFileTest, ASaveThatWaitedForAnotherSeesItsFileWhateverNameEachUses) {
  const std::string theirs = TextWith(9);
  for (const OtherName& other : kOtherNames) {
    SCOPED_TRACE(other.what);
    fs::remove_all("other");
    ASSERT_EQ(::mkdir("other", 0755), 0);
    WriteBytes("PAVIX.COL", TextWith(5));
    const std::string name = other.name;
    if (name != "PAVIX.COL") {
      ASSERT_EQ(
          other.hardLink ? ::link("PAVIX.COL", other.name) : ::symlink("../PAVIX.COL", other.name),
          0);
    }
    TestConfigFile("PAVIX.COL");
    ReadConfigFile("PAVIX.COL");
    Holder saver = HoldInChild(
        [&] {
          const int fd = ::open(name.c_str(), O_RDWR);
          struct flock lock {};
          lock.l_type = F_WRLCK;
          return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? std::to_string(fd) : "";
        },
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          WriteBytes(name, theirs);  // through the lock's own file: every name sees it
          std::_Exit(0);
        });
    ASSERT_NE(saver.names, "");
    const ReplaceOutcome outcome = WriteConfigFileUnlessChanged("PAVIX.COL");
    EXPECT_TRUE(outcome.declined);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(ReadBytes("PAVIX.COL"), theirs);
    EndHolder(saver);
  }
}

TEST_F(ReplaceFileTest, AHardLinkedFileKeepsItsLinksAndBothNamesShowTheNewScheme) {
  ASSERT_EQ(::mkdir("other", 0755), 0);
  WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
  ASSERT_EQ(::link("PAVIX.COL", "other/pavix.col"), 0);
  ASSERT_EQ(::chmod("PAVIX.COL", 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat("PAVIX.COL", &before), 0);
  const ReplaceOutcome outcome = WriteConfigFile("PAVIX.COL");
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

constexpr const char* kLinkedOldText = "color_msgtext 5\r\n";
constexpr int kNoSizeLimit = 77;
constexpr rlim_t kSizeLimit = 100;  // between the old text's size and the new one's

// A file with a second name holding the old text, and a save of it in a child whose files may
// not grow beyond the limit; onLimit handles the signal of a write beyond it. The child ends
// with 0 when the save failed as such a write does.
ChildResult SaveLinkedUnderSizeLimit(void (*onLimit)(int)) {
  WriteBytes("PAVIX.COL", kLinkedOldText);
  if (::link("PAVIX.COL", "second.col") != 0) return {};
  return RunInChild([onLimit] {
    InstallErrorReport();
    const rlimit limit{kSizeLimit, kSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(kNoSizeLimit);
    std::signal(SIGXFSZ, onLimit);
    std::_Exit(WriteConfigFile("PAVIX.COL").error == EFBIG ? 0 : 1);
  });
}

// The write over the old text fails part way: the old text comes back from the kept copy,
// which is then removed.
TEST_F(ReplaceFileTest, AHardLinkedFileWhoseWriteFailsGetsItsOldTextBack) {
  const ChildResult r = SaveLinkedUnderSizeLimit(SIG_IGN);
  if (r.exitCode == kNoSizeLimit) GTEST_SKIP() << "no file-size limit can be set here";
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadBytes("PAVIX.COL"), kLinkedOldText);
  EXPECT_EQ(ReadBytes("second.col"), kLinkedOldText);
  EXPECT_EQ(ListDirectory("."), "PAVIX.COL second.col");
}

// A run that dies half way through writing over a file with several names (at the signal of
// the size limit, after the first part of the new text): the copy beside the file holds the old
// text whole, and is the only whole text; a save of another file in the directory leaves it.
// The next save of the file completes it, keeps its links and removes the copy.
TEST_F(ReplaceFileTest, AHardLinkedFileCutShortKeepsItsCopyUntilItsOwnNextSave) {
  const ChildResult r = SaveLinkedUnderSizeLimit([](int) { std::_Exit(9); });
  if (r.exitCode == kNoSizeLimit) GTEST_SKIP() << "no file-size limit can be set here";
  ASSERT_EQ(r.exitCode, 9) << "the write was not cut short";
  ASSERT_EQ(ReadBytes("PAVIX.COL"), ConfigFileText().substr(0, kSizeLimit));
  const auto copies = [] {
    std::string found;
    for (const auto& entry : fs::directory_iterator("."))
      if (entry.path().extension() == ".bak") found += ReadBytes(entry.path().filename());
    return found;
  };
  EXPECT_EQ(copies(), kLinkedOldText);
  ASSERT_EQ(WriteConfigFile("OTHER.COL").error, 0);
  EXPECT_EQ(copies(), kLinkedOldText) << "another file's save removed the only whole text";
  ASSERT_EQ(WriteConfigFile("PAVIX.COL").error, 0);
  EXPECT_EQ(ReadBytes("PAVIX.COL"), ConfigFileText());
  EXPECT_EQ(ReadBytes("second.col"), ConfigFileText());
  struct stat st {};
  ASSERT_EQ(::stat("PAVIX.COL", &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(ListDirectory("."), "OTHER.COL PAVIX.COL second.col");
}

// Every signal that ends the program, sent during a save (here just before its write): the save
// ends with the file whole and nothing beside it, and the program then ends with that signal's
// report, as a Ctrl-Break. The signal is delivered as the hold ends, never inside the
// allocator, so this runs under AddressSanitizer too.
TEST_F(ReplaceFileTest, EverySignalThatEndsTheProgramWaitsForTheSaveThenEndsIt) {
  constexpr int kEnding[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                             SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
  const std::string before = TextWith(1), after = TextWith(2);
  for (const bool linked : {false, true}) {
    for (const int signal : kEnding) {
      SCOPED_TRACE(std::string(linked ? "written in place, " : "replaced, ") + strsignal(signal));
      fs::remove_all("other");
      ASSERT_EQ(::mkdir("other", 0755), 0);
      WriteBytes("PAVIX.COL", before);
      if (linked) {
        ASSERT_EQ(::link("PAVIX.COL", "other/PAVIX.COL"), 0);
      }
      const ChildResult r = RunInChild([&] {
        InstallErrorReport();
        ReplaceFile("PAVIX.COL", after, [signal] { return ::kill(::getpid(), signal) != 0; });
        std::printf("went on after the save\n");
      });
      EXPECT_EQ(r.exitCode, 255);
      EXPECT_EQ(r.output.find("went on"), std::string::npos) << r.output;
      EXPECT_EQ(ReadBytes("PAVIX.COL"), after);
      EXPECT_EQ(ListDirectory("."), "PAVIX.COL other");
    }
  }
}

}  // namespace
