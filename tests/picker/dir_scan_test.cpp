#include "picker/dir_scan.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "failing_new.h"
#include "picker/picker.h"
#include "temp_tree.h"
#include "textscreen/screen.h"

namespace {

struct SplitCase {
  std::string_view spec;
  std::string_view start;
  std::string_view dirSpec;
  std::string_view fileMask;
};

// In each row the resulting directory ends in exactly one slash, which lets a file name be
// appended to it directly.
const SplitCase kSplitCases[] = {
    {"*.COL", "/home/u", "/home/u/", "*.COL"},  // a mask alone: the start directory
    {"*.COL", "/", "/", "*.COL"},               // which at the root already ends in "/"
    {"/a/b/", "/w", "/a/b/", "*.*"},            // a directory alone: every name
    {"/a/b/*.COL", "/w", "/a/b/", "*.COL"},
    {"/*.COL", "/w", "/", "*.COL"},
    {"/a/longmasktext1.col", "/w", "/a/", "longmasktext"},  // a mask keeps 12 characters
    {"c:*.COL", "/w", "/w/", "c:*.COL"},  // no drive letters: the colon is a name's
};

TEST(SplitSpec, SplitsDirectoryAndMask) {
  for (const SplitCase& c : kSplitCases) {
    const SplitSpecResult r = SplitSpec(c.spec, c.start);
    EXPECT_EQ(r.dirSpec, c.dirSpec) << c.spec;
    EXPECT_EQ(r.fileMask, c.fileMask) << c.spec;
  }
}

// These functions work on the text of a path. Directories go in and come out with their closing
// slash, and AddSlash leaves a path alone that already has one.
TEST(PathOperations, WorkOnSlashes) {
  EXPECT_EQ(ParentDirectory("/a/b/"), "/a/");
  EXPECT_EQ(ParentDirectory("/a/"), "/");  // a first-level directory's parent is the root
  EXPECT_EQ(ChildDirectory("/a/", "b"), "/a/b/");
  EXPECT_EQ(ChildDirectory("/", "x y"), "/x y/");
  EXPECT_EQ(AddSlash("/"), "/");
  EXPECT_EQ(AddSlash("/a"), "/a/");
}

struct MaskCase {
  std::string_view name;
  std::string_view mask;
  bool matches;
};

// Name and mask are each split at their first dot and the two parts compared separately. "a.b.col"
// thus has the extension "b.col", which "COL" does not match. The mask "*" has an empty extension,
// so it takes "noext" but not "x.txt", while "*.*" takes both.
const MaskCase kMaskCases[] = {
    {"blue.col", "*.COL", true},
    {"Blue.COL", "*.col", true},
    {"blue.cola", "*.COL", false},
    {"blue", "*.COL", false},
    {"a.b.col", "*.COL", false},  // the extension starts at the first dot
    {"x.txt", "*.*", true},
    {"noext", "*.*", true},
    {"noext", "*", true},
    {"x.txt", "*", false},
    {"a.col", "???.col", true},  // "?" also stands for the padding of a short name
    {"abcd.col", "???.col", false},
    {"pavix.col", "PAV*.COL", true},
    {"pa.col", "PAV*.COL", false},
    {"..", "*.*", true},
    {"..", "*.COL", false},
    {".hidden", "*.*", true},
    {"naïve.col", "NAÏVE.COL", false},  // only ASCII letters fold
};

TEST(MaskMatches, MatchesAsDosDoesWithoutRegardToCase) {
  for (const MaskCase& c : kMaskCases)
    EXPECT_EQ(MaskMatches(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

// The first argument is the entry's attributes, the second the set asked for. The bits 0x02, 0x04
// and 0x10 of an entry must be in the set: 0x22 is refused by 0x21, which lacks 0x02, and found by
// 0x23.
TEST(SearchFinds, AsksForHiddenSystemAndDirectoryBits) {
  EXPECT_TRUE(SearchFinds(0x21, 0x21));
  EXPECT_TRUE(SearchFinds(0x21, 0x00));  // read-only and archive are always found
  EXPECT_FALSE(SearchFinds(0x22, 0x21));
  EXPECT_TRUE(SearchFinds(0x22, 0x23));
  EXPECT_FALSE(SearchFinds(0x04, 0x21));
  EXPECT_FALSE(SearchFinds(0x10, 0x21));
}

// Gives each test a fresh tree with one entry for each kind the scan treats differently:
// directories, links, hidden names, a file without write permission and a fifo.
class ScanTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState(25);
    tree.Directory("sub");
    tree.Directory(".hid");
    // Has no write permission, to show that a directory still does not get the read-only bit.
    tree.Directory("ro_dir", 0555);
    tree.Link("dirlink", "sub");
    tree.File("a.COL");
    // The five bytes are what the size test expects to read back.
    tree.File("b.col", "12345");
    tree.File("Blue.Col");
    tree.File("ro.COL", "", 0444);
    // Hidden through its leading dot. Split at that same dot it has an empty stem and the
    // extension "h.COL", so "*.COL" does not match it even when hidden files are asked for.
    tree.File(".h.COL");
    tree.File("c.txt");
    tree.File("noext");
    tree.Fifo("fifo.COL");
    tree.Link("link.COL", "a.COL");
    // Its target does not exist, so the scan is expected to leave it out.
    tree.Link("dangling.COL", "missing.COL");
  }

  EntryList Scan(std::string_view mask, int attributes) {
    // The empty argument stands where the progress callback goes; these scans run without one.
    EntryList list;
    ScanDirectory(tree.Dir(), std::string(mask), attributes, {}, list);
    return list;
  }

  TempTree tree;
};

// Keeps the order of the list, so that a comparison with a vector checks the sorting too.
std::vector<std::string> Names(const EntryList& list) {
  std::vector<std::string> names;
  for (const PickEntry& e : list.entries) names.push_back(e.fullName);
  return names;
}

// The attribute byte as drawn: the read-only bit worked out.
std::uint8_t AttributesOf(const std::string& dir, const EntryList& list, std::string_view name) {
  // Each entry is copied on purpose: SettleWriteAccess changes the entry it is given, and the
  // caller's list is const and stays unsettled.
  for (PickEntry e : list.entries) {
    if (e.fullName != name) continue;
    SettleWriteAccess(dir, e);
    return e.attributes;
  }
  // Does not end the test. The 0 returned next differs from each value the callers expect, so
  // their comparison fails as well.
  ADD_FAILURE() << name << " not listed";
  return 0;
}

TEST_F(ScanTest, ListsParentThenDirectoriesThenMatchingFiles) {
  const Unprivileged user;
  // 0x31 is 0x10 for directories plus 0x21 for ordinary files. The fifo (0x04) and the names with
  // a leading dot (0x02) are not asked for and stay out.
  const EntryList list = Scan("*.COL", 0x31);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"..", "dirlink", "ro_dir", "sub", "a.COL",
                                                   "b.col", "Blue.Col", "link.COL", "ro.COL"}));
  EXPECT_FALSE(list.memoryShort);
}

// Each part by name without regard to case, whatever order the names were made or the file
// system keeps them in; names that differ only in case stand in byte order.
TEST(Scan, SortsEachPartByNameWithoutRegardToCase) {
  TempTree tree;
  const std::vector<std::string> files = {"s10.COL", "S02.col", "S01.COL", "b.COL", "B.COL",
                                          "a.COL",   "_x.COL",  "Zed.COL", "s3.COL"};
  for (const std::string& name : files) tree.File(name);
  for (const char* name : {"Zoo", "apple", "Beta", "ALPHA"}) tree.Directory(name);
  EntryList list;
  ScanDirectory(tree.Dir(), "*.COL", 0x31, {}, list);
  // "_x.COL" comes last because letters compare as capitals: "_" is 0x5F, above "Z" (0x5A) but
  // below "a" (0x61). Digits compare one by one, so "s10" stands before "s3". "B.COL" precedes
  // "b.COL" by the byte order that settles equal names.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"..", "ALPHA", "apple", "Beta", "Zoo", "a.COL",
                                                   "B.COL", "b.COL", "S01.COL", "S02.col",
                                                   "s10.COL", "s3.COL", "Zed.COL", "_x.COL"}));
}

// At the root of a drive the other drives come first, by letter, as directories; "..", where
// there is one, stays above them.
TEST(Scan, DrivesStandBeforeTheDirectoriesAndEnterAsDirectories) {
  for (const bool atRoot : {true, false}) {
    SCOPED_TRACE(atRoot);
    EntryList list;
    list.entries = {{"b.COL", 1, 0, 0x20}, {"Sub", 0, 0, 0x10}, {"[-A-]", 0, 0, 0x10}};
    if (!atRoot) list.entries.push_back({"..", 0, 0, 0x10});
    AddDriveEntries(list, "DC");
    SortEntries(list);
    const std::vector<std::string> drives = {"[-C-]", "[-D-]"};
    std::vector<std::string> expected = {"[-C-]", "[-D-]", "Sub", "[-A-]", "b.COL"};
    if (!atRoot) expected.insert(expected.begin(), "..");
    EXPECT_EQ(Names(list), expected) << "a directory named like a drive is a directory";
    const PickEntry& drive = EntryAt(list, atRoot ? 1 : 2);
    EXPECT_EQ(drive.drive, 'C');
    EXPECT_TRUE(IsDirectoryEntry(drive));
    EXPECT_EQ(EntryAt(list, EntryCount(list) - 1).drive, 0);
  }
}

TEST(Scan, ThirtyNumberedFilesListInTheirOrder) {
  TempTree tree;
  std::vector<std::string> expected{".."};
  for (int i = 1; i <= 30; ++i) {
    // The leading zero makes the order by characters the same as the order by number: "S09" before
    // "S10".
    expected.push_back((i < 10 ? "S0" : "S") + std::to_string(i) + ".COL");
    tree.File(expected.back());
  }
  EntryList list;
  ScanDirectory(tree.Dir(), "*.COL", 0x31, {}, list);
  EXPECT_EQ(Names(list), expected);
}

TEST_F(ScanTest, GivesDosAttributeBytes) {
  const Unprivileged user;  // root may write anything; an ordinary user may not write ro.COL
  // Adds 0x02 and 0x04 to the usual 0x31, so that the hidden file and the fifo are listed too.
  const EntryList list = Scan("*.*", 0x37);
  EXPECT_EQ(AttributesOf(tree.Dir(), list, ".."), 0x10);
  EXPECT_EQ(AttributesOf(tree.Dir(), list, "ro_dir"), 0x10);  // a directory has no read-only bit
  EXPECT_EQ(AttributesOf(tree.Dir(), list, "a.COL"), 0x20);
  // A link takes the attributes of the file it points to.
  EXPECT_EQ(AttributesOf(tree.Dir(), list, "link.COL"), 0x20);
  EXPECT_EQ(AttributesOf(tree.Dir(), list, "ro.COL"), 0x21);
  EXPECT_EQ(AttributesOf(tree.Dir(), list, ".h.COL"), 0x22);
  EXPECT_EQ(AttributesOf(tree.Dir(), list, "fifo.COL"), 0x04);
  const std::vector<std::string> names = Names(list);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".hid"), 0);  // 0x12 is not exactly 0x10
  EXPECT_EQ(std::count(names.begin(), names.end(), "dangling.COL"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
}

struct FilterCase {
  std::string_view mask;
  int attributes;
  // A set, because this test is about which names are found and not about their order.
  std::set<std::string> names;
};

TEST_F(ScanTest, AttributeSetChoosesThePasses) {
  const std::set<std::string> dirs{"..", "sub", "ro_dir", "dirlink"};
  // Takes the files by value and adds the directories to that copy. Directories are listed
  // whatever the mask says, so "*.TXT" still gives all four of them.
  auto with = [&dirs](std::set<std::string> files) {
    files.insert(dirs.begin(), dirs.end());
    return files;
  };
  const FilterCase cases[] = {
      {"*.COL", 0x10, dirs},                                                  // directories only
      {"*.COL", 0x21, {"a.COL", "b.col", "Blue.Col", "ro.COL", "link.COL"}},  // files only
      {"*.*", 0x33,
       with({"a.COL", "b.col", "Blue.Col", "ro.COL", "link.COL", ".h.COL", "c.txt", "noext"})},
      {"*.COL", 0x33,
       with({"a.COL", "b.col", "Blue.Col", "ro.COL", "link.COL"})},  // ".h.COL" has the stem ""
      {"*.COL", 0x35, with({"a.COL", "b.col", "Blue.Col", "ro.COL", "link.COL", "fifo.COL"})},
      {"*", 0x31, with({"noext"})},
      {"*.TXT", 0x31, with({"c.txt"})},
      {"*.XYZ", 0x01, {}},
  };
  for (const FilterCase& c : cases) {
    // The bits pick the passes: 0x10 alone lists directories, 0x21 files without even "..", and
    // the 0x04 in 0x35 brings in the fifo.
    const EntryList list = Scan(c.mask, c.attributes);
    const std::vector<std::string> names = Names(list);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.names)
        << c.mask << " " << c.attributes;
  }
}

TEST_F(ScanTest, ReportsProgressOnceBeforeReading) {
  EntryList list;
  std::vector<std::size_t> listedAtProgress;
  ScanDirectory(
      tree.Dir(), "*.COL", 0x31, [&] { listedAtProgress.push_back(list.entries.size()); }, list);
  // The braces make a vector with one element of value 0, not an empty one: a single call, made
  // while the list was still empty.
  EXPECT_EQ(listedAtProgress, std::vector<std::size_t>{0});
  EXPECT_FALSE(list.entries.empty());
}

// Whether a file may be written is asked once, when it is first drawn, and then kept.
TEST_F(ScanTest, ReadOnlyBitIsWorkedOutOnceWhenAsked) {
  EntryList list;
  ScanDirectory(tree.Dir(), "*.COL", 0x21, {}, list);
  // The set 0x21 asks for no directories, so each entry is a file whose write access is still
  // open. Until it is settled the read-only bit reads as 0.
  for (const PickEntry& e : list.entries) {
    EXPECT_TRUE(e.writeAccessUnknown) << e.fullName;
    EXPECT_EQ(e.attributes & 0x01, 0) << e.fullName;
  }
  const auto ro = std::find_if(list.entries.begin(), list.entries.end(),
                               [](const PickEntry& e) { return e.fullName == "ro.COL"; });
  ASSERT_NE(ro, list.entries.end());
  // The change of user lasts for one call, so the chmod between the two calls runs with the test's
  // own rights.
  const auto settleAsUser = [&] {
    const Unprivileged user;
    SettleWriteAccess(tree.Dir(), *ro);
  };
  settleAsUser();
  EXPECT_EQ(ro->attributes, 0x21);
  EXPECT_FALSE(ro->writeAccessUnknown);
  // Now everyone may write the file, and asking again would give 0x20. That 0x21 remains below
  // proves that the first answer was kept.
  ASSERT_EQ(chmod((tree.Dir() + "ro.COL").c_str(), 0666), 0);
  settleAsUser();
  EXPECT_EQ(ro->attributes, 0x21);
}

TEST_F(ScanTest, DirectoriesAreNeverReadOnly) {
  const Unprivileged user;
  EntryList list;
  ScanDirectory(tree.Dir(), "*.COL", 0x10, {}, list);
  // For a directory the question is already closed after the scan, so settling it changes nothing,
  // not even for "ro_dir" with its mode 0555.
  for (PickEntry& e : list.entries) {
    EXPECT_FALSE(e.writeAccessUnknown) << e.fullName;
    SettleWriteAccess(tree.Dir(), e);
    EXPECT_EQ(e.attributes, 0x10) << e.fullName;
  }
}

TEST_F(ScanTest, DirectoryThatCannotBeReadListsNothing) {
  EntryList list;
  ScanDirectory(tree.Dir() + "missing/", "*.COL", 0x31, {}, list);
  // Not even ".." is listed. The flag below tells this case from a lack of memory, which can also
  // leave the list empty.
  EXPECT_TRUE(list.entries.empty());
  EXPECT_FALSE(list.memoryShort);
}

TEST_F(ScanTest, ModificationTimeAndSizeComeFromTheFile) {
  // The mask has no wildcard and finds "b.col" because case is ignored.
  const EntryList list = Scan("B.COL", 0x21);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].size, 5u);
  // The exact time depends on when the tree was made, so the test asks just for a time after the
  // epoch.
  EXPECT_GT(list.entries[0].modified, 0);
}

TEST(Scan, RootHasNoParentEntry) {
  EntryList list;
  // What the root holds differs between machines; the test relies on it having at least one
  // directory that is not hidden.
  ScanDirectory("/", "*.*", 0x10, {}, list);
  const std::vector<std::string> names = Names(list);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
  EXPECT_FALSE(names.empty());
}

TEST(Scan, ShortMemoryKeepsWhatWasRead) {
  TempTree tree;
  for (int i = 0; i < 300; ++i) tree.File("f" + std::to_string(i) + ".COL");
  // Taken before the shortage begins, so that building the path is not affected by it.
  const std::string dir = tree.Dir();
  EntryList list;
  {
    // The limit is the size of 100 records, so 99 are the most that stay below it: ".." and 98 of
    // the 300 files. The inner block ends the shortage before the checks run, as these may
    // allocate memory themselves.
    const MemoryShortFrom shortage(100 * sizeof(PickEntry));
    ScanDirectory(dir, "*.COL", 0x31, {}, list);
  }
  EXPECT_TRUE(list.memoryShort);
  EXPECT_GE(list.entries.size(), 2u);
  EXPECT_LT(list.entries.size(), 100u);
  // Every record there was room for is kept, not only those that fit before the list last grew.
  EXPECT_EQ(list.entries.size(), 99u);
  EXPECT_EQ(list.entries[0].fullName, "..");
}

TEST(Scan, NoRoomForTheFirstRecordsListsNothing) {
  TempTree tree;
  tree.File("a.COL");
  const std::string dir = tree.Dir();
  EntryList list;
  {
    // With a limit of one byte there is no room for even the first records. The scan has to return
    // normally with the flag set and the list empty.
    const MemoryShortFrom shortage(1);
    ScanDirectory(dir, "*.COL", 0x31, {}, list);
  }
  EXPECT_TRUE(list.memoryShort);
  EXPECT_TRUE(list.entries.empty());
}

}  // namespace
