// The lenient reader over small fixture files, at start-up and over a table of user values.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/config_stream.h"
#include "config/run_state.h"
#include "config_fixture.h"
#include "failing_reads.h"

using namespace std::string_literals;

namespace {

// Matches no entry of kDefaults and is not zero, so a result tells at once whether a slot kept the
// user's value or took its default, and the fix-ups for zero slots leave it alone.
constexpr ColorValue kUserValue = 99;

// The Default column in file order, typed from the slot table once.
constexpr std::array<ColorValue, kSlotCount> kDefaults{
    112, 4,  7,   31,  12, 14, 126, 7, 14,  3,   3, 15, 9, 14, 7, 31,  30, 15,
    3,   12, 121, 112, 30, 30, 31,  6, 113, 112, 8, 11, 1, 7,  3, 113, 14};

// One expected outcome: what the slot holds after the read, be it the number on the line or the
// slot's fallback.
struct SlotValue {
  Slot slot;
  ColorValue value;
};

// A file's bytes and their effect, checked from both starting tables. A slot belongs in set when
// some line reaches it, even if the value is unreadable, because the fallback then replaces
// whatever was there.
struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<SlotValue> set;   // the same after a start-up read and over user values
  std::vector<Slot> untouched;  // the default at start-up, the user's value otherwise
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Taken from the stream's own buffer, so the cases that put a line end or a Ctrl+Z across two
// reads still do so if the buffer size changes. It must be defined before kReadCases, whose
// initialiser uses it.
const std::size_t kChunk = ConfigStream{}.buffer.size();

// Literals are split after \x1a and \xBF because a hex escape would swallow a following c, a, b or
// digit. Two cases traced: "color_msgtext 5" and 230 x make 245 characters, so of the second key
// only 10 fit below the limit of 255 and it is not found. 65536 has low 16 bits of 0, which counts
// as a written zero and gives the fallback 7, while 65535 becomes -1.
const std::vector<ReadCase> kReadCases = {
    {"value 0 gives the fallback", "color_msgquote 0\r\n", {{color_msgquote, 14}}, {color_msgtext}},
    {"a plain value", "color_msgquote 250\r\n", {{color_msgquote, 250}}, {}},
    {"letters give the fallback", "color_msgquote abc\r\n", {{color_msgquote, 14}}, {}},
    {"the key alone gives the fallback", "color_msgquote\r\n", {{color_msgquote, 14}}, {}},
    {"popframe 0 gives its fallback, not its default",
     "color_popframe 0\r\n",
     {{color_popframe, 112}},
     {}},
    {"asspecial 0 gives its fallback", "color_asspecial 0\r\n", {{color_asspecial, 14}}, {}},
    {"blanks inside the number vanish", "color_msgtext 1 5\r\n", {{color_msgtext, 15}}, {}},
    {"hexadecimal",
     "color_msgtext $1F\r\ncolor_msgdata $1f\r\n",
     {{color_msgtext, 31}, {color_msgdata, 31}},
     {}},
    {"signs",
     "color_msgtext -3\r\ncolor_msgdata +9\r\n",
     {{color_msgtext, -3}, {color_msgdata, 9}},
     {}},
    {"an equals sign makes the value unreadable", "color_msgtext=7\r\n", {{color_msgtext, 7}}, {}},
    {"msgbar needs its blank", "color_msgbar=5\r\n", {}, {color_msgbar}},
    {"capitals are not a key",
     "COLOR_MSGQUOTE 250\r\nColor_msgtext 5\r\n",
     {},
     {color_msgquote, color_msgtext}},
    {"msgbaraccent sets only itself",
     "color_msgbaraccent 47\r\n",
     {{color_msgbaraccent, 47}},
     {color_msgbar}},
    {"ashighaccent sets only itself",
     "color_ashighaccent 126\r\n",
     {{color_ashighaccent, 126}},
     {color_ashigh}},
    {"msgbar and ashigh with their blank",
     "color_msgbar 47\r\ncolor_ashigh 5\r\n",
     {{color_msgbar, 47}, {color_ashigh, 5}},
     {color_msgbaraccent, color_ashighaccent}},
    {"the first key tested takes the line",
     "color_msgtext 7;color_msgquote 250\r\n",
     {{color_msgquote, 14}},
     {color_msgtext}},
    {"blanks before the key, text before the key",
     "   color_msgtext 5\r\nx color_msgquote 250\r\n",
     {{color_msgtext, 5}, {color_msgquote, 14}},
     {}},
    {"a tab stays in the value", "color_msgtext\t5\r\n", {{color_msgtext, 7}}, {}},
    {"NUL is a character",
     "color_msgquote 250\0\r\n\0\0\r\n\0color_findtext 9\r\ncolor_msgtext 5"s,
     {{color_msgquote, 14}, {color_findtext, 7}, {color_msgtext, 5}},
     {}},
    {"LF-only lines",
     "color_msgquote 250\ncolor_msgtext 5\ncolor_findtext 9\n",
     {{color_msgquote, 250}, {color_msgtext, 5}, {color_findtext, 9}},
     {}},
    {"mixed CR LF and LF",
     "color_msgquote 250\r\ncolor_msgtext 5\ncolor_findtext 9\r\ncolor_msgdata 1\n",
     {{color_msgquote, 250}, {color_msgtext, 5}, {color_findtext, 9}, {color_msgdata, 1}},
     {}},
    {"CR alone",
     "color_msgtext 5\rcolor_msgquote 250\rcolor_findtext 9",
     {{color_msgtext, 5}, {color_msgquote, 250}, {color_findtext, 9}},
     {}},
    {"CR CR LF is a line and an empty line",
     "color_msgtext 5\r\r\ncolor_msgquote 250\r\r\n",
     {{color_msgtext, 5}, {color_msgquote, 250}},
     {}},
    {"LF CR is two line ends too",
     "color_findtext 9\n\rcolor_msgdata 1",
     {{color_findtext, 9}, {color_msgdata, 1}},
     {}},
    {"a byte-order mark is skipped",
     "\xEF\xBB\xBF"
     "color_msgtext 5\r\n",
     {{color_msgtext, 5}},
     {}},
    {"a byte-order mark before a comment line",
     "\xEF\xBB\xBF; color_msgquote 250\ncolor_msgtext 5\n",
     {{color_msgtext, 5}},
     {color_msgquote}},
    {"a byte-order mark only at the very start",
     " \xEF\xBB\xBF"
     "color_msgtext 5\n\xEF\xBB\xBF"
     "color_msgquote 250\n",
     {{color_msgtext, 7}, {color_msgquote, 14}},
     {}},
    {"an LF inside a 300-character line ends it",
     "color_msgquote 250" + Repeat('x', 150) + "\ncolor_msgtext 5" + Repeat('y', 130) +
         "\r\ncolor_findtext 9\r\n",
     {{color_msgquote, 14}, {color_msgtext, 7}, {color_findtext, 9}},
     {}},
    {"an LF after the 255th character still ends the line",
     "color_msgquote 250" + Repeat('x', 280) + "\ncolor_msgtext 5\n",
     {{color_msgquote, 14}, {color_msgtext, 5}},
     {}},
    {"a comment line is skipped",
     ";a\r\n; color_msgquote 250\r\n;b\r\ncolor_msgtext 5\r\n",
     {{color_msgtext, 5}},
     {color_msgquote}},
    {"a comment that is the last line is examined",
     "color_msgtext 5\r\n; color_msgquote 250\r\n",
     {{color_msgtext, 5}, {color_msgquote, 14}},
     {}},
    {"a comment before Ctrl+Z is the last line",
     "; color_msgquote 250\r\n\x1a"
     "color_msgtext 5",
     {{color_msgquote, 14}},
     {color_msgtext}},
    {"Ctrl+Z ends the file",
     "color_msgtext 5\r\n\x1a"
     "color_msgquote 250\r\n",
     {{color_msgtext, 5}},
     {color_msgquote}},
    {"Ctrl+Z ends the line too",
     "color_msgtext 5\x1a"
     "7\r\n",
     {{color_msgtext, 5}},
     {}},
    {"only 255 characters of a long line, the rest skipped",
     "color_msgtext 5" + Repeat('x', 230) + "color_msgquote 250" + Repeat('x', 40) +
         "\r\ncolor_findtext 9\r\n",
     {{color_msgtext, 7}, {color_findtext, 9}},
     {color_msgquote}},
    {"numbers beyond 32 bits are unreadable",
     "color_msgtext 4294967296\r\ncolor_msgdata $100000000\r\ncolor_findtext 2147483648\r\n",
     {{color_msgtext, 7}, {color_msgdata, 15}, {color_findtext, 7}},
     {}},
    {"the low 16 bits as a signed value",
     "color_msgtext 65535\r\ncolor_msgquote 32768\r\ncolor_findtext 65536\r\n"
     "color_msgdata $FFFFFFFF\r\ncolor_finddata -32769\r\ncolor_findhigh -2147483648\r\n",
     {{color_msgtext, -1},
      {color_msgquote, -32768},
      {color_findtext, 7},
      {color_msgdata, -1},
      {color_finddata, 32767},
      {color_findhigh, 113}},
     {}},
    {"a later line for the same key wins",
     "color_msgtext 5\r\ncolor_msgtext 6\r\n",
     {{color_msgtext, 6}},
     {}},
    {"CR LF split between two reads",
     Repeat('x', kChunk - 1) + "\r\ncolor_msgtext 5\r\n",
     {{color_msgtext, 5}},
     {}},
    {"a long line across reads is skipped to its CR",
     "color_msgquote 250" + Repeat('y', 3 * kChunk) + "\rcolor_msgtext 5\r\n",
     {{color_msgquote, 14}, {color_msgtext, 5}},
     {}},
    {"Ctrl+Z at the start of a later read",
     Repeat('x', kChunk - 2) + "\r\n\x1a"
                               "color_msgtext 5",
     {},
     {color_msgtext}},
};

// Adds to the temporary directory a way to run the start-up sequence on given bytes and a way to
// fill the table beforehand. Both work on the program-wide table, which outlives a single read, so
// a test that reads repeatedly must reset or refill it itself.
class ReaderTest : public ConfigDirTest {
 protected:
  // Takes the same two steps as a start-up: the test that records in configFileExists whether the
  // file can be used, then the read.
  void Read(const std::string& bytes) {
    WriteBytes("PAVIX.COL", bytes);
    ::Run.configFileName = "PAVIX.COL";
    TestConfigFile(::Run.configFileName);
    // A failure here leaves this helper but not the calling test, which goes on with a table that
    // was not read.
    ASSERT_TRUE(::Run.configFileExists);
    ReadConfigFile(::Run.configFileName);
  }
  // Sets the pairs along with the values, since writing through ValueOf alone would leave each
  // slot's old pair behind.
  static void FillWithUserValues(ColorValue value) {
    for (int s = 0; s < kSlotCount; ++s) {
      ValueOf(static_cast<Slot>(s)) = value;
      SyncPairFromValue(static_cast<Slot>(s));
    }
  }
};

TEST_F(ReaderTest, FixtureFiles) {
  for (const ReadCase& c : kReadCases) {
    // At start-up the untouched slots are filled with defaults. Over user values they must stay at
    // 99, which shows that a read changes no slot it was not told to.
    for (bool atStartUp : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (atStartUp ? " (start-up)" : " (over user values)"));
      // Needed in both rounds: the table still holds what the previous case read.
      ResetColorConfig();
      if (!atStartUp) FillWithUserValues(kUserValue);
      Read(c.bytes);
      for (const SlotValue& sv : c.set)
        EXPECT_EQ(ValueOf(sv.slot), sv.value) << InfoOf(sv.slot).key;
      for (Slot slot : c.untouched)
        EXPECT_EQ(ValueOf(slot), atStartUp ? kDefaults[slot] : kUserValue) << InfoOf(slot).key;
    }
  }
}

// None of the three files sets a slot. The header is a comment, and as the last line it is
// examined all the same, but it holds no key; the Ctrl+Z ends its file before any line.
TEST_F(ReaderTest, EmptyOrHeaderOnlyFileGivesExactlyTheDefaults) {
  for (const std::string& bytes : {""s, "; color-config created by HUEFORGE v1.13\r\n"s, "\x1a"s}) {
    ResetColorConfig();
    Read(bytes);
    for (int s = 0; s < kSlotCount; ++s)
      EXPECT_EQ(ValueOf(static_cast<Slot>(s)), kDefaults[s]) << s;
  }
}

// Relies on the fixture's SetUp for an empty directory and a reset state. The read is still called
// without a file, because it is what puts the defaults and their pairs in place.
TEST_F(ReaderTest, NoFileAtStartUpGivesTheDefaultsAndTheirPairs) {
  ::Run.configFileName = "PAVIX.COL";
  TestConfigFile(::Run.configFileName);
  ASSERT_FALSE(::Run.configFileExists);
  ReadConfigFile(::Run.configFileName);
  for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(ValueOf(static_cast<Slot>(s)), kDefaults[s]) << s;
  EXPECT_EQ(PairOf(color_asframe), (ColorPair{4, 0}));
  EXPECT_EQ(PairOf(color_msgline), (ColorPair{9, 0}));
  // The default 121 is 7 * 16 + 9: foreground 9 on background 7.
  EXPECT_EQ(PairOf(color_popframe), (ColorPair{9, 7}));
  EXPECT_EQ(PairOf(color_poptext), (ColorPair{0, 7}));
  EXPECT_EQ(PairOf(color_findactive), (ColorPair{11, 0}));
  EXPECT_EQ(PairOf(color_findpassive), (ColorPair{1, 0}));
}

// Without a file the defaults overwrite even user values that are not zero, unlike a read of an
// existing file, which leaves unnamed slots alone. The four slots in keeps are the exception, and
// they too take their default when they hold 0.
TEST_F(ReaderTest, NoFileOverUserValuesKeepsTheFourAccentsUnlessZero) {
  const std::array<Slot, 4> keeps{color_msgbaraccent, color_asaccent, color_ashighaccent,
                                  color_findaccent};
  for (ColorValue user : {kUserValue, ColorValue{0}}) {
    FillWithUserValues(user);
    ::Run.configFileName = "missing.col";
    TestConfigFile(::Run.configFileName);
    ReadConfigFile(::Run.configFileName);
    for (int s = 0; s < kSlotCount; ++s) {
      const Slot slot = static_cast<Slot>(s);
      const bool kept = std::find(keeps.begin(), keeps.end(), slot) != keeps.end();
      // The && binds before the ?:, so the user's value is expected only for a kept slot that is
      // not zero; in the round with 0 all slots must show their defaults.
      EXPECT_EQ(ValueOf(slot), kept && user != 0 ? user : kDefaults[s]) << InfoOf(slot).key;
    }
  }
}

// A slot left at zero and a zero written in the file end differently: color_asspecial becomes 12
// here, its default, whereas the line "color_asspecial 0" gives 14, its fallback.
TEST_F(ReaderTest, ZeroSlotsTakeTheirDefaultAfterARead) {
  FillWithUserValues(kUserValue);
  ValueOf(color_asspecial) = 0;  // default 12, fallback 14
  ValueOf(color_popframe) = 0;   // default 121, pair (9, 7)
  Read("color_msgtext 5\r\n");
  EXPECT_EQ(ValueOf(color_asspecial), 12);
  EXPECT_EQ(ValueOf(color_popframe), 121);
  EXPECT_EQ(PairOf(color_popframe), (ColorPair{9, 7}));
  EXPECT_EQ(ValueOf(color_msgtext), 5);
  EXPECT_EQ(ValueOf(color_msgquote), kUserValue);
}

// Covers a slot the file names and one it does not. 158 is 9 * 16 + 14, so the pair is (14, 9); 30
// is 1 * 16 + 14, so the untouched color_msgline gets (14, 1) in place of its stale pair.
TEST_F(ReaderTest, PairsFollowTheValuesAfterARead) {
  FillWithUserValues(kUserValue);
  ValueOf(color_msgline) = 30;
  PairOf(color_msgline) = ColorPair{0, 0};  // stale: the read puts it in step
  Read("color_popframe 158\r\n");
  EXPECT_EQ(PairOf(color_popframe), (ColorPair{14, 9}));
  EXPECT_EQ(PairOf(color_msgline), (ColorPair{14, 1}));
}

// The line buffer keeps what the value rule left of it.
TEST_F(ReaderTest, ParseSlotValueLeavesTheRemainderInTheLine) {
  ConfigLine line;
  const std::string text = " color_msgtext 1 5 ;x";
  std::copy(text.begin(), text.end(), line.text.begin());
  line.length = text.size();
  // The blanks go first and then 13 characters, the length of the key: " color_msgtext 1 5 ;x"
  // becomes "color_msgtext15;x" and then "15;x". In the other order the leading blank would count
  // and a "t" would stay in front. "15;x" is no number, so the slot gets the fallback 7.
  ParseSlotValue(line, 13, color_msgtext, 7);
  EXPECT_EQ(std::string(line.text.data(), line.length), "15;x");
  EXPECT_EQ(ValueOf(color_msgtext), 7);
  // Only four characters are left, so dropping 40 must stop at an empty line, which again gives
  // the fallback.
  ParseSlotValue(line, 40, color_msgdata, 15);  // more to drop than there is
  EXPECT_EQ(line.length, 0u);
  EXPECT_EQ(ValueOf(color_msgdata), 15);
}

// A directory entry to prepare and the answer TestConfigFile must give for the name.
struct ExistsCase {
  const char* what;
  std::function<void()> make;
  // A std::string rather than a C string, so that a name can carry a NUL: cut at the NUL,
  // "PAVIX.COL\0.x" would name the file that exists and wrongly be found.
  std::string name;
  bool exists;
};

TEST_F(ReaderTest, OnlyARegularFileCountsAsOpenable) {
  // With ".COL" the name has 44 characters; cut to 40 it would name a file that is not there.
  const std::string longName = Repeat('n', 40);
  const std::vector<ExistsCase> cases = {
      {"a regular file", [] { WriteBytes("PAVIX.COL", "x"); }, "PAVIX.COL", true},
      {"no such file", [] {}, "PAVIX.COL", false},
      {"the empty name", [] {}, "", false},
      {"no such directory", [] {}, "nodir/PAVIX.COL", false},
      {"a directory", [] { ::mkdir("PAVIX.COL", 0755); }, "PAVIX.COL", false},
      {"a FIFO", [] { ::mkfifo("PAVIX.COL", 0644); }, "PAVIX.COL", false},
      {"a device", [] {}, "/dev/null", false},
      {"a link to a device", [] { ::symlink("/dev/zero", "PAVIX.COL"); }, "PAVIX.COL", false},
      {"a link to a file",
       [] {
         WriteBytes("real.col", "x");
         ::symlink("real.col", "PAVIX.COL");
       },
       "PAVIX.COL", true},
      {"a link that leads nowhere", [] { ::symlink("gone.col", "PAVIX.COL"); }, "PAVIX.COL", false},
      {"a name beyond 40 characters, looked up whole", [&] { WriteBytes(longName + ".COL", "x"); },
       longName + ".COL", true},
      {"a NUL in the name", [] { WriteBytes("PAVIX.COL", "x"); }, "PAVIX.COL\0.x"s, false},
  };
  for (const ExistsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case an empty directory, since most of them create the same PAVIX.COL. The calls
    // stay balanced: the framework's SetUp came before this TearDown, and its TearDown follows the
    // last SetUp.
    TearDown();
    SetUp();
    c.make();
    ::Run.configFileExists = !c.exists;
    // The flag has just been set to the wrong answer, so a call that leaves it unchanged fails the
    // case.
    TestConfigFile(c.name);
    EXPECT_EQ(::Run.configFileExists, c.exists);
  }
}

// Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a read that
// tried it would hang. The FIFO must count as no file and lead to the defaults.
TEST_F(ReaderTest, AFifoGivesTheDefaultsWithoutWaiting) {
  ASSERT_EQ(::mkfifo("PAVIX.COL", 0644), 0);
  const ChildResult r = RunInChild([] {
    TestConfigFile("PAVIX.COL");
    ReadConfigFile(::Run.configFileName);
    // The child's table is a copy that vanishes with it, so the results travel back as text: 0 for
    // not found and 121, the default of color_popframe.
    std::printf("%d %d", ::Run.configFileExists ? 1 : 0, ValueOf(color_popframe));
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "0 121");
}

// A way to break a read between the test and the read itself. The number is expected twice, as the
// exit code and in the printed report.
struct FailingRead {
  const char* what;
  std::function<void()> afterTest;
  std::string name;
  int number;
};

// Once the test found the file, a read that fails ends the program through the report.
TEST_F(ReaderTest, AFailingReadEndsThroughTheReport) {
  const std::vector<FailingRead> cases = {
      {"the file disappeared", [] { ::unlink("PAVIX.COL"); }, "PAVIX.COL", 2},
      {"the file became a directory",
       [] {
         ::unlink("PAVIX.COL");
         ::mkdir("PAVIX.COL", 0755);
       },
       "PAVIX.COL", 5},
      {"a read error", [] {}, kFailingReads, 100},
  };
  // GTEST_SKIP returns from the whole test, so the skip is only noted here and announced after the
  // loop; the other cases are checked first.
  bool readErrorSkipped = false;
  for (const FailingRead& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.name == kFailingReads && !ReadsFailHere()) {
      readErrorSkipped = true;
      continue;
    }
    WriteBytes("PAVIX.COL", "color_msgtext 5\r\n");
    const ChildResult r = RunInChild([&] {
      ::Run.configFileName = c.name;
      TestConfigFile(::Run.configFileName);
      // 99 is none of the expected numbers, so a file not found by the test cannot pass for a
      // failing read.
      if (!::Run.configFileExists) std::_Exit(99);
      c.afterTest();
      // Expected not to return: if it did, RunInChild would end the child with 0 and the exit code
      // check would fail.
      ReadConfigFile(::Run.configFileName);
    });
    EXPECT_EQ(r.exitCode, c.number);
    EXPECT_NE(r.output.find("errornumber uh uh error " + std::to_string(c.number)),
              std::string::npos)
        << r.output;
    std::error_code ignored;
    // The child works in the same directory, so its changes remain. PAVIX.COL may by now be a
    // file, a directory or gone; a directory left here would make the next WriteBytes fail.
    std::filesystem::remove_all("PAVIX.COL", ignored);
  }
  if (readErrorSkipped)
    GTEST_SKIP() << "a read error: " << kFailingReads << " reads without one here";
}

// The key tests as the rule states them: for each key in read order, a search of the line as
// the tests before left it for the key's text, with its blank where it has one.
void ExamineBySearchingEachTime(ConfigLine& line) {
  // Goes through all the keys without stopping at a hit, because one line can set several slots.
  for (Slot slot : ReadOrder) {
    const SlotInfo& info = InfoOf(slot);
    // The blank keeps "color_msgbar" from being found inside "color_msgbaraccent 47".
    const std::string search = std::string(info.key) + (info.searchWithBlank ? " " : "");
    if (std::string_view(line.text.data(), line.length).find(search) == std::string_view::npos)
      continue;
    // Only the key's own length is dropped, without its blank, as ParseSlotValue has removed the
    // blanks by then. That changes the line for later keys: "color_" and "msgtext" that stood
    // apart may now form a key, and a key that needs its blank can no longer match. One search of
    // the original line would miss both effects.
    ParseSlotValue(line, info.key.size(), slot, info.fallback);
  }
}

// Lines made of pieces of keys, blanks, digits and separators, where a key split by blanks, a
// key inside a longer one or a key after another one tests the reader against the rule.
TEST_F(ReaderTest, LinesOfKeyPiecesAreReadAsTheRuleStates) {
  const std::vector<std::string> pieces = {"color_msgtext",
                                           "color_msgbar",
                                           "color_msgbaraccent",
                                           "color_ashigh",
                                           "accent",
                                           "color_",
                                           "msg",
                                           "text",
                                           " ",
                                           "  ",
                                           "5",
                                           "$1F",
                                           ";",
                                           "=",
                                           "c",
                                           "color_ashighaccent",
                                           "quote"};
  // A fixed seed, and plain remainders instead of library distributions, give the same lines in
  // each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    // Twelve of the longest pieces, of 18 characters each, make 216. The cut keeps the text within
    // the reader's line limit if pieces or counts grow.
    text.resize(std::min(text.size(), kConfigLineLimit));
    ConfigLine read, rule;
    std::copy(text.begin(), text.end(), read.text.begin());
    read.length = text.size();
    // Copied before the examination, which shortens the line it works on.
    rule = read;
    ResetColorConfig();
    ExamineConfigLine(read);
    // Both ways write to the same table, so the first result is saved before the reset for the
    // second.
    const auto afterRead = ColorConfig.value;
    ResetColorConfig();
    ExamineBySearchingEachTime(rule);
    ASSERT_EQ(afterRead, ColorConfig.value) << '"' << text << '"';
    // The remainders are compared too: a wrong cut can leave the values equal by chance, for
    // instance when both end in the fallback.
    ASSERT_EQ(std::string_view(read.text.data(), read.length),
              std::string_view(rule.text.data(), rule.length))
        << '"' << text << '"';
  }
}

// A copy of one line's facts that owns its text and settings, so it can be compared after the read
// is over. The defaulted == lets whole vectors be checked at once.
struct SeenLine {
  std::size_t number;
  std::string text;
  LineEnd end;
  bool comment;
  bool cut;
  std::vector<std::pair<Slot, ColorValue>> settings;
  bool operator==(const SeenLine&) const = default;
};

struct Seen {
  std::vector<SeenLine> lines;
  // A list rather than a single record, so that a test can tell that the end was reported exactly
  // once.
  std::vector<FileEndFacts> ends;
};

// The context is the Seen that ReadObserved passed in. Only the first settingCount entries of the
// settings belong to this line.
void Collect(const LineFacts& facts, void* context) {
  SeenLine seen{facts.number, std::string(facts.text), facts.end, facts.comment, facts.cut, {}};
  for (std::size_t i = 0; i < facts.settingCount; ++i)
    seen.settings.emplace_back(facts.settings[i].slot, facts.settings[i].value);
  static_cast<Seen*>(context)->lines.push_back(seen);
}

void CollectEnd(const FileEndFacts& facts, void* context) {
  static_cast<Seen*>(context)->ends.push_back(facts);
}

// Returns what the callbacks gathered. The slot table is not reset, so values from an earlier read
// can remain in it.
Seen ReadObserved(const std::string& bytes) {
  WriteBytes("PAVIX.COL", bytes);
  Seen seen;
  TestConfigFile("PAVIX.COL");
  ReadConfigFileObserved("PAVIX.COL", {.onLine = Collect, .onEnd = CollectEnd, .context = &seen});
  return seen;
}

TEST_F(ReaderTest, AnObserverHearsOfEveryLine) {
  const Seen seen = ReadObserved("\xEF\xBB\xBF; header\r\ncolor_msgtext 5;color_msgquote x\n" +
                                 Repeat('z', 300) + "\rcolor_popframe 0");
  const std::vector<SeenLine> expected = {
      {1, "; header", LineEnd::CrLf, true, false, {}},
      {2, "color_msgtext 5;color_msgquote x", LineEnd::Lf, false, false, {{color_msgquote, 14}}},
      {3, Repeat('z', 255), LineEnd::Cr, false, true, {}},
      {4, "color_popframe 0", LineEnd::None, false, false, {{color_popframe, 112}}},
  };
  EXPECT_EQ(seen.lines, expected);
  ASSERT_EQ(seen.ends.size(), 1u);
  EXPECT_EQ(seen.ends[0].lines, 4u);
  EXPECT_TRUE(seen.ends[0].byteOrderMark);
  EXPECT_FALSE(seen.ends[0].ctrlZ);
  EXPECT_EQ(ValueOf(color_msgquote), 14);
  EXPECT_EQ(LastReadFile.path, "PAVIX.COL");
  EXPECT_TRUE(LastReadFile.existed);
  EXPECT_EQ(LastReadFile.file.size, 8 + 3 + 2 + 33 + 301 + 16);
}

struct EndCase {
  const char* what;
  std::string bytes;
  std::size_t lines;
  bool byteOrderMark;
  bool ctrlZ;
  // Counted in bytes from the start of the file, with the mark included. It is 0 without a Ctrl+Z
  // as well, so it means something only together with ctrlZ.
  std::uint64_t ctrlZOffset;
};

// What the observer hears at the end: a --check reports the file's bytes from it alone.
TEST_F(ReaderTest, TheEndOfAFileIsToldAsTheBytesHaveIt) {
  // The offsets follow from the bytes: a mark of 3 and "a\r\n" of 3 put the Ctrl+Z at 6; kChunk +
  // 10 x and a CR put it at kChunk + 11. In the last case the CR is the final byte of the first
  // read and the LF opens the second; they must count as one line end, giving 2 lines and not 3.
  const std::vector<EndCase> cases = {
      {"an empty file", "", 0, false, false, 0},
      {"a byte-order mark alone", "\xEF\xBB\xBF", 0, true, false, 0},
      {"a Ctrl+Z first",
       "\x1a"
       "color_msgtext 5\r\n",
       0, false, true, 0},
      {"a Ctrl+Z after a mark and a line",
       "\xEF\xBB\xBF"
       "a\r\n\x1a"
       "b",
       1, true, true, 6},
      {"a Ctrl+Z in a later read",
       Repeat('x', kChunk + 10) + "\r\x1a"
                                  "zz",
       1, false, true, kChunk + 11},
      {"a last line without its end", "a\r\nb", 2, false, false, 0},
      {"a CR LF split between two reads", Repeat('x', kChunk - 1) + "\r\nb", 2, false, false, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Seen seen = ReadObserved(c.bytes);
    ASSERT_EQ(seen.ends.size(), 1u);
    const FileEndFacts& end = seen.ends[0];
    EXPECT_EQ(end.lines, c.lines);
    EXPECT_EQ(seen.lines.size(), c.lines);
    EXPECT_EQ(end.byteOrderMark, c.byteOrderMark);
    EXPECT_EQ(end.ctrlZ, c.ctrlZ);
    EXPECT_EQ(end.ctrlZOffset, c.ctrlZOffset);
    // The size is that of the whole file, including what follows a Ctrl+Z and is not read as
    // lines.
    EXPECT_EQ(end.size, c.bytes.size());
    EXPECT_EQ(end.readError, 0);
  }
}

// With an end observer a failing read stops the file instead of the program.
TEST_F(ReaderTest, AFailingReadIsToldToAnEndObserver) {
  if (!ReadsFailHere()) GTEST_SKIP() << kFailingReads << " reads without an error here";
  Seen seen;
  TestConfigFile(kFailingReads);
  ASSERT_TRUE(::Run.configFileExists);
  // Runs in the test's own process, without RunInChild, because onEnd is set and the call is
  // expected to return.
  ReadConfigFileObserved(kFailingReads, {.onLine = Collect, .onEnd = CollectEnd, .context = &seen});
  ASSERT_EQ(seen.ends.size(), 1u);
  // The observer gets the system's error code, not the number 100 that the report prints for a
  // read error.
  EXPECT_EQ(seen.ends[0].readError, EIO);
  EXPECT_EQ(seen.lines.size(), 0u);
  EXPECT_EQ(ValueOf(color_popframe), 121);  // the defaults through the zero fix-ups
}

}  // namespace
