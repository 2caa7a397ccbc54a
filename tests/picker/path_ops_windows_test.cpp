// The picker's paths with the DOS rules on Windows: drive letters, "\" and "/" both separators,
// a drive letter and a colon naming that drive's current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/file_ops.h"
#include "picker/dir_scan.h"
#include "picker/picker.h"

namespace {

struct SplitCase {
  const char* spec;
  const char* dirSpec;
  const char* mask;
};

TEST(PathOpsWindows, SplitSpecTakesEitherSeparator) {
  const SplitCase cases[] = {
      {"*.COL", "C:\\WORK\\", "*.COL"},  // a mask alone: the start directory
      {"C:\\WORK\\", "C:\\WORK\\", "*.*"},
      {"C:/WORK/", "C:/WORK/", "*.*"},
      {"C:\\WORK\\*.COL", "C:\\WORK\\", "*.COL"},
      {"C:/WORK\\sub/A.COL", "C:/WORK\\sub/", "A.COL"},
      {"\\*.COL", "\\", "*.COL"},  // the root of the current drive
      {"C:\\X\\ABCDEFGHIJKLMNOP", "C:\\X\\", "ABCDEFGHIJKL"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.spec);
    const SplitSpecResult split = SplitSpec(c.spec, "C:\\WORK");
    EXPECT_EQ(split.dirSpec, c.dirSpec);
    EXPECT_EQ(split.fileMask, c.mask);
  }
}

TEST(PathOpsWindows, ADriveAndAMaskListThatDrivesCurrentDirectory) {
  std::string current;
  ASSERT_TRUE(ReadCurrentDirectory(current));
  ASSERT_GE(current.size(), 3u);
  ASSERT_EQ(current[1], ':') << current;
  for (const char letter : {current[0], static_cast<char>(current[0] | 0x20)}) {
    const std::string spec = std::string(1, letter) + ":*.COL";
    const SplitSpecResult split = SplitSpec(spec, "elsewhere");
    EXPECT_EQ(split.dirSpec, AddSlash(current)) << spec;
    EXPECT_EQ(split.fileMask, "*.COL") << spec;
  }
}

TEST(PathOpsWindows, ParentChildAndSeparators) {
  EXPECT_EQ(ParentDirectory("C:\\A\\B\\"), "C:\\A\\");
  EXPECT_EQ(ParentDirectory("C:\\A\\"), "C:\\");
  EXPECT_EQ(ParentDirectory("C:/A/B/"), "C:/A/");
  EXPECT_EQ(ChildDirectory("C:\\A\\", "B"), "C:\\A\\B\\");
  EXPECT_EQ(AddSlash("C:\\A"), "C:\\A\\");
  EXPECT_EQ(AddSlash("C:/A/"), "C:/A/");
  EXPECT_EQ(LastSeparator("C:\\A\\B.COL"), 4u);
  EXPECT_EQ(LastSeparator("C:/A/B.COL"), 4u);
  EXPECT_EQ(LastSeparator("C:B.COL"), 1u);
  EXPECT_EQ(LastSeparator("B.COL"), std::string::npos);
}

// A directory as typed, relative and beyond ASCII, is listed.
TEST(PathOpsWindows, ARelativeDirectoryIsListed) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  const fs::path top = fs::temp_directory_path() / "hueforge-relative-dir";
  fs::remove_all(top);
  fs::create_directories(top / PathOf("Gr\u00fcn"));
  fs::current_path(top);
  { std::ofstream(PathOf("Gr\u00fcn/A.COL")) << "color_msgtext 5\r\n"; }
  EntryList list;
  ScanDirectory("Gr\u00fcn\\", "*.COL", 0x31, {}, list);
  fs::current_path(before);
  fs::remove_all(top);
  ASSERT_EQ(list.entries.size(), 2u);  // ".." and the file
  EXPECT_EQ(EntryAt(list, 2).fullName, "A.COL");
}

}  // namespace
