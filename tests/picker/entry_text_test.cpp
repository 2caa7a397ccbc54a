#include "picker/entry_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Entry times are local; the tests fix the zone so that they read the same everywhere.
class EntryTextTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
};

std::time_t At(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return timegm(&t);
}

struct TextCase {
  PickEntry entry;
  std::string_view detailed;
  std::string_view namesOnly;
};

const std::time_t kAfternoon = At(2024, 3, 7, 14, 5);

const TextCase kTextCases[] = {
    {{"PAVIX.COL", 876, kAfternoon, 0x20},
     "PAVIX.COL        876    Mar 07,2024     2:05p     A",
     "PAVIX.COL   "},
    {{"blue.col", 0, At(1999, 12, 31, 12, 30), 0x21},  // noon is 12 with "a"
     "blue.col           0    Dec 31,1999    12:30a  R  A",
     "blue.col    "},
    {{"night.col", 7, At(2000, 1, 1, 0, 7), 0x20},  // midnight is 0
     "night.col          7    Jan 01,2000     0:07a     A",
     "night.col   "},
    {{"late.col", 1, At(2026, 11, 9, 23, 59), 0x23},
     "late.col           1    Nov 09,2026    11:59p  RH A",
     "late.col    "},
    {{"sub", 0, At(2010, 6, 15, 13, 0), 0x10},
     "sub            <DIR>    Jun 15,2010     1:00p      ",
     "sub         "},
    {{"..", 0, At(2010, 6, 15, 9, 0), 0x10},
     "..             <DIR>    Jun 15,2010     9:00a      ",
     "..          "},
    {{"README", 99999999, kAfternoon, 0x04},  // no extension, no dot; 8 digits fit
     "README      99999999    Mar 07,2024     2:05p    S ",
     "README      "},
    {{"averyverylongname.col", 5, kAfternoon, 0x20},
     "averyverylo\xAF       5    Mar 07,2024     2:05p     A",
     "averyverylo\xAF"},
    {{"exactly12.co", 5, kAfternoon, 0x20},
     "exactly12.co       5    Mar 07,2024     2:05p     A",
     "exactly12.co"},
    {{"bl\xC3\xA5.col", 5, kAfternoon, 0x20},  // code page 437 byte for a letter beyond ASCII
     "bl\x86.col            5    Mar 07,2024     2:05p     A",
     "bl\x86.col     "},
    {{"\xE6\x97\xA5\xE6\x9C\xAC.col", 5, kAfternoon, 0x20},  // none there: "?"
     "??.col             5    Mar 07,2024     2:05p     A",
     "??.col      "},
    {{"trail.", 5, kAfternoon, 0x20},
     "trail              5    Mar 07,2024     2:05p     A",
     "trail       "},
    {{"[-C-]", 0, 0, 0x10, false, 'C'},  // a drive: no size, date or attributes of its own
     "[-C-]        <DRIVE>                               ",
     "[-C-]       "},
};

TEST_F(EntryTextTest, BothLayouts) {
  for (const TextCase& c : kTextCases) {
    EXPECT_EQ(EntryText(c.entry, true), c.detailed) << c.entry.fullName;
    EXPECT_EQ(EntryText(c.entry, true).size(), 51u) << c.entry.fullName;
    EXPECT_EQ(EntryText(c.entry, false), c.namesOnly) << c.entry.fullName;
  }
}

// A size too long for its eight columns is shown in the first unit of 1024 it fits, rounded up,
// and is never cut.
TEST_F(EntryTextTest, SizeBeyondItsColumnIsShownInLargerUnits) {
  const std::pair<std::uint64_t, std::string_view> cases[] = {
      {100000000, "  97657K"},  // one digit too many; 97656.25 rounds up
      {123456789, " 120564K"},
      {1073741824, "1048576K"},             // 1 GiB
      {10240000000000, "9765625M"},         // too long in K as well
      {18446744073709551615u, "  16384P"},  // the largest size there is
  };
  for (const auto& [size, shown] : cases) {
    const std::string text = EntryText(PickEntry{"big.col", size, kAfternoon, 0x20}, true);
    EXPECT_EQ(text.substr(12, 8), shown) << size;
    EXPECT_EQ(text.size(), 51u) << size;
  }
}

TEST_F(EntryTextTest, EntryNameSplitsAtTheFirstDot) {
  const PickEntry entry{"a.b.col", 0, 0, 0x20};
  EXPECT_EQ(NameStem(entry.fullName), "a");
  EXPECT_EQ(NameExtension(entry.fullName), "b.col");
  EXPECT_EQ(EntryName(entry), "a.b.col");
  EXPECT_EQ(NameStem(".."), "..");
  EXPECT_EQ(NameExtension(".."), "");
}

TEST(PathLineText, CutsToItsTailBehindAnArrow) {
  EXPECT_EQ(PathLineText("/home/u/", "*.COL", 52), "/home/u/*.COL");
  const std::string dir = "/" + std::string(60, 'd') + "/";
  const std::string shown = PathLineText(dir, "*.COL", 52);
  EXPECT_EQ(shown.size(), 52u);
  EXPECT_EQ(shown, "\x11" + std::string(45, 'd') + "/*.COL");
  EXPECT_EQ(PathLineText("/" + std::string(46, 'e') + "/", "*.COL", 52).size(), 52u);  // fits
}

}  // namespace
