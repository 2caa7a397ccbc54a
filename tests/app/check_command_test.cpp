/*
 * Runs CheckColorFiles on files written to a temporary directory and compares the report and the
 * returned status: 0 for nothing to note, 1 for notes, 2 for a file that cannot be read. Most
 * inputs are the saved defaults with one change, so the expected notes come from that change
 * alone. The report arrives through a callback and a context pointer, which lets the tests collect
 * it, measure its pieces or refuse it.
 */
#include "app/check_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "config/color_table.h"
#include "config/config_writer.h"
#include "failing_reads.h"
#include "program_state.h"

namespace {

namespace fs = std::filesystem;

// The file a save of the defaults writes: 36 lines, color_msgquote on line 15, color_msgtext
// on line 16, color_popframe on line 22, 876 bytes.
std::string SavedDefaults() {
  ResetColorConfig();
  ApplyAllDefaults();
  return ConfigFileText();
}

// The context pointer must be a std::string. Returning true lets the check go on; false would end
// it.
bool Append(std::string_view piece, void* out) {
  static_cast<std::string*>(out)->append(piece);
  return true;
}

// The report of files as one text.
int CheckInto(std::span<const std::string> files, std::string& out) {
  // The report is added to what out already holds, so a test that calls this twice either clears
  // out or expects both reports.
  return CheckColorFiles(files, {Append, &out});
}

// Only the first occurrence is replaced. If line is not found the text comes back unchanged, so a
// case whose expected notes depend on the edit then fails on its report.
std::string Replaced(std::string text, std::string_view line, std::string_view by) {
  const std::size_t at = text.find(line);
  return at == std::string::npos ? text : text.replace(at, line.size(), by);
}

// Gives each test a fresh directory and the saved defaults as its starting text. The process id in
// the directory's name keeps test programs running at the same time apart, and TearDown removes
// the directory before the next test uses the same name.
class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    dir_ = fs::temp_directory_path() / ("hueforge-check-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    saved_ = SavedDefaults();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    // Binary mode keeps CR, LF and Ctrl+Z bytes as given, which the line-end cases depend on. The
    // unnamed stream is closed at the end of this statement, so the file is complete when its path
    // is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
  std::string saved_;
};

// One file's bytes with the exact report and status they must give; an empty list of lines means
// that the report must be empty.
struct CheckCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // "F" stands for the file's name
  int status;
};

const std::string kMsgText = "color_msgtext       7\r\n";

// The notes of a file without any key, in the slot order, and after them the notes given.
std::vector<std::string> WithMissingKeys(const std::vector<std::string>& notes) {
  std::vector<std::string> lines;
  // The lines are built from SlotTable rather than written out, so they follow its keys, defaults
  // and order when the table changes.
  for (const SlotInfo& info : SlotTable)
    lines.push_back("F: " + std::string(info.key) + " is missing; it gets " +
                    std::to_string(info.defaultValue));
  lines.insert(lines.end(), notes.begin(), notes.end());
  return lines;
}

// The numbers in the cases can be worked out from the input. In 16 bits 65536 leaves 0, and 70000
// leaves 70000 - 65536 = 4464. After a Ctrl+Z at byte 877, "color_msgtext 5" and its CR LF make 17
// unread bytes. In the overlong line the second key starts after 15 + 250 = 265 characters, past
// the 255 that are read. The literal after "\x1a" is split because the c of color_msgtext would
// otherwise be read as another hex digit.
std::vector<CheckCase> Cases(const std::string& saved) {
  const auto edit = [&saved](std::string_view by) { return Replaced(saved, kMsgText, by); };
  // clang-format off
  return {
      {"a saved file", saved, {}, 0},
      {"no known key", saved + "hello\r\n", {"F:37: no known key; the line changes nothing"}, 1},
      {"blank lines", saved + "   \r\n\r\n", {}, 0},
      {"text before the key", edit("x color_msgtext 7\r\n"), {"F:16: text before color_msgtext; it gets 7"}, 1},
      {"an unreadable value", edit("color_msgtext = 7\r\n"), {"F:16: color_msgtext: the value '= 7' cannot be read; it gets 7"}, 1},
      {"no value", edit("color_msgtext\r\n"), {"F:16: color_msgtext has no value; it gets 7"}, 1},
      {"a value of 0", Replaced(saved, "color_popframe      121", "color_popframe 0"), {"F:22: color_popframe: a value of 0 means not set; it gets 112, not the default 121 of a file without the key"}, 1},
      {"a value of 0 where fallback and default agree", edit("color_msgtext 0\r\n"), {"F:16: color_msgtext: a value of 0 means not set; it gets 7"}, 1},
      {"a value of 0 in 16 bits", edit("color_msgtext 65536\r\n"), {"F:16: color_msgtext: the value 65536 is 0 in 16 bits; a value of 0 means not set; it gets 7"}, 1},
      {"a value beyond 255", edit("color_msgtext 300\r\n"), {"F:16: color_msgtext: the value 300 is outside 0 to 255; it gets 300"}, 1},
      {"a negative value", edit("color_msgtext -3\r\n"), {"F:16: color_msgtext: the value -3 is outside 0 to 255; it gets -3"}, 1},
      {"a value beyond 16 bits", edit("color_msgtext 70000\r\n"), {"F:16: color_msgtext: the value 70000 is outside 0 to 255; it gets 4464"}, 1},
      {"blanks inside the value", edit("color_msgtext 1 5\r\n"), {"F:16: color_msgtext: the blanks in '1 5' are dropped; it gets 15"}, 1},
      {"hexadecimal as written", edit("color_msgtext $1F\r\n"), {}, 0},
      {"a key set again", saved + "color_msgtext 5\r\n", {"F:37: color_msgtext is set again (line 16 set it before); this line wins"}, 1},
      {"a key in an earlier key's value", edit("color_msgtext 7 ; color_msgquote\r\n"),
       {"F:16: text before color_msgquote; it gets 14",
        "F:16: color_msgquote is set again (line 15 set it before); this line wins",
        "F:16: color_msgtext is not read: it is part of the value of color_msgquote",
        "F: color_msgtext is missing; it gets 7"}, 1},
      {"a key that only the blank removal makes", edit("color_msgquote 5 color_ msgtext\r\n"),
       {"F:16: color_msgquote: the value '5 color_ msgtext' cannot be read; it gets 14",
        "F:16: color_msgquote is set again (line 15 set it before); this line wins",
        "F:16: color_msgtext is found only in the line without blanks; it gets 7"}, 1},
      {"a comment with a key that is not last", Replaced(saved, "; color-config", ";color_msgtext 5 ; color-config"), {}, 0},
      {"a comment with a key as the last line", saved + ";color_msgtext 5\r\n",
       {"F:37: a comment line, read for its keys because it is the last line",
        "F:37: text before color_msgtext; it gets 7",
        "F:37: color_msgtext is set again (line 16 set it before); this line wins"}, 1},
      {"a line beyond 255 characters", edit("color_msgtext 5" + std::string(250, ' ') + "color_msgquote 10\r\n"),
       {"F:16: longer than 255 characters: the rest of the line is not read"}, 1},
      {"a missing key", Replaced(saved, "color_asbar         112\r\n", ""), {"F: color_asbar is missing; it gets 112"}, 1},
      {"an LF alone", saved + "\n", {"F: 1 line ends are LF alone, not CR LF"}, 1},
      {"LF line ends", Replaced(saved, kMsgText, "color_msgtext 5\ncolor_msgquote 10\n"),
       {"F:17: color_msgquote is set again (line 15 set it before); this line wins",
        "F: 2 line ends are LF alone, not CR LF"}, 1},
      {"a CR alone", saved + "\r", {"F: 1 line ends are CR alone, not CR LF"}, 1},
      {"no line end at the end", saved + "color_msgtext 7", {"F:37: color_msgtext is set again (line 16 set it before); this line wins", "F: the last line has no line end"}, 1},
      {"a Ctrl+Z before the end", saved + "\x1a" "color_msgtext 5\r\n", {"F: a Ctrl+Z at byte 877 ends the file; the 17 bytes after it are not read"}, 1},
      {"a Ctrl+Z at the end", saved + "\x1a", {}, 0},
      {"a byte-order mark", "\xEF\xBB\xBF" + saved, {"F: the file starts with a UTF-8 byte-order mark"}, 1},
      {"a byte-order mark alone", "\xEF\xBB\xBF", WithMissingKeys({"F: the file starts with a UTF-8 byte-order mark", "F: the file is empty"}), 1},
      {"an empty file", "", WithMissingKeys({"F: the file is empty"}), 1},
      {"a Ctrl+Z alone", "\x1a", WithMissingKeys({"F: the file is empty"}), 1},
      {"a Ctrl+Z first", "\x1a" + saved, WithMissingKeys({"F: a Ctrl+Z at byte 1 ends the file; the 876 bytes after it are not read"}), 1},
      {"control bytes and invalid UTF-8 in a line", edit("color_msgtext \x1b]0;PWNED\x07\xff\xc3(\r\n"),
       {"F:16: color_msgtext: the value '\\x1B]0;PWNED\\x07\\xFF\\xC3(' cannot be read; it gets 7"}, 1},
  };
  // clang-format on
}

// Drops the leading "F" of each line and puts the path there, so "F:16: ..." becomes the path
// followed by ":16: ...". The path goes in unescaped, which suits only names without control bytes
// or invalid UTF-8.
std::string Expected(const std::vector<std::string>& lines, const std::string& path) {
  std::string text;
  for (const std::string& line : lines) text += path + line.substr(1) + "\n";
  return text;
}

TEST_F(CheckCommandTest, EachFileGivesItsExactLinesAndStatus) {
  int n = 0;
  for (const CheckCase& c : Cases(saved_)) {
    SCOPED_TRACE(c.what);
    // A numbered name gives each case its own file, and the trace above tells which case a failure
    // belongs to.
    const std::string path = Write("case" + std::to_string(++n) + ".col", c.bytes);
    std::string out;
    const std::vector<std::string> files{path};
    EXPECT_EQ(CheckInto(files, out), c.status);
    EXPECT_EQ(out, Expected(c.lines, path));
  }
}

// A name from the command line goes into every line's prefix as the terminal may show it.
TEST_F(CheckCommandTest, ANameWithControlBytesIsEscapedInEveryLine) {
  const std::string path = Write("a\x1b]0;PWNED\x07\nb\xff.col", saved_ + "hello\r\n");
  // Write does not report a file it could not create, so the test looks for the file before
  // relying on it.
  if (!std::filesystem::exists(path))
    GTEST_SKIP() << "this file system takes no control characters in names (Windows)";
  // The expected name spells the escapes out: the doubled backslashes put a literal \x1B, \x07, \n
  // and \xFF into the text.
  const std::string shown = (dir_ / "a\\x1B]0;PWNED\\x07\\nb\\xFF.col").string();
  std::string out;
  EXPECT_EQ(CheckInto(std::vector<std::string>{path}, out), 1);
  EXPECT_EQ(out, shown + ":37: no known key; the line changes nothing\n");
  const std::string missing = (dir_ / "gone\x1b[2J.col").string();
  // Without this the report of the first file would still stand in front of the second.
  out.clear();
  EXPECT_EQ(CheckInto(std::vector<std::string>{missing}, out), 2);
  EXPECT_EQ(out,
            (dir_ / "gone\\x1B[2J.col").string() + ": cannot be read: No such file or directory\n");
}

// However long the report of a file, it goes out in pieces while the file is read.
TEST_F(CheckCommandTest, ALongReportGoesOutInPieces) {
  std::string bytes;
  // Each of these lines draws one note, so the report is far longer than the 140000 bytes of the
  // file.
  for (int i = 0; i < 20000; ++i) bytes += "hello\r\n";
  const std::string path = Write("long.col", bytes);
  std::vector<std::size_t> pieces;
  std::string out;
  // The callback captures nothing and reaches both results through the context pointer, so they
  // travel in one struct.
  struct Sink {
    std::vector<std::size_t>* pieces;
    std::string* out;
  } sink{&pieces, &out};
  const auto write = [](std::string_view piece, void* context) {
    auto& s = *static_cast<Sink*>(context);
    s.pieces->push_back(piece.size());
    s.out->append(piece);
    return true;
  };
  EXPECT_EQ(CheckColorFiles(std::vector<std::string>{path}, {write, &sink}), 1);
  const std::string first = path + ":1: no known key; the line changes nothing\n";
  EXPECT_TRUE(out.starts_with(first));
  EXPECT_GT(out.size(), 20000 * first.size());
  EXPECT_GT(pieces.size(), 4u);
  // The limit is 69632 bytes. A note is at least 43 bytes even without the path, so the 20000
  // notes come to over 860000 bytes and cannot fit in a single piece.
  for (std::size_t size : pieces) EXPECT_LT(size, 64u * 1024 + 4096);
}

// A write that fails ends the check: nothing more is written, no further file is read.
TEST_F(CheckCommandTest, AFailedWriteEndsTheCheck) {
  const std::string odd = Write("odd.col", saved_ + "hello\r\n");
  int writes = 0;
  const auto fail = [](std::string_view, void* count) {
    ++*static_cast<int*>(count);
    return false;
  };
  // The same file is given three times and has a note each time, so a check that went on after the
  // refusal would call the callback again and raise the count above 1.
  CheckColorFiles(std::vector<std::string>{odd, odd, odd}, {fail, &writes});
  EXPECT_EQ(writes, 1);
}

TEST_F(CheckCommandTest, FilesThatCannotBeReadGiveStatusTwo) {
  const std::string missing = (dir_ / "missing.col").string();
  const std::string directory = (dir_ / "sub.col").string();
  // The directory has a name like a color file's, so it is the kind of entry that must be refused,
  // not the name.
  fs::create_directory(directory);
  for (const auto& [path, line] :
       {std::pair{missing, missing + ": cannot be read: No such file or directory\n"},
        std::pair{directory, directory + ": cannot be read: not a regular file\n"}}) {
    std::string out;
    const std::vector<std::string> files{path};
    EXPECT_EQ(CheckInto(files, out), 2);
    EXPECT_EQ(out, line);
  }
}

TEST_F(CheckCommandTest, AReadThatFailsGivesStatusTwoAndTheReason) {
  // The test needs a path whose reads fail; where reading it gives no error there is nothing to
  // test, so it is skipped.
  if (!ReadsFailHere()) GTEST_SKIP() << kFailingReads << " reads without an error here";
  std::string out;
  EXPECT_EQ(CheckInto(std::vector<std::string>{kFailingReads}, out), 2);
  EXPECT_EQ(out, std::string(kFailingReads) + ": cannot be read: Input/output error\n");
}

TEST_F(CheckCommandTest, SeveralFilesReportInTurnAndTheWorstStatusWins) {
  const std::string clean = Write("clean.col", saved_);
  const std::string odd = Write("odd.col", saved_ + "hello\r\n");
  const std::string missing = (dir_ / "missing.col").string();
  std::string out;
  EXPECT_EQ(CheckInto(std::vector<std::string>{clean, clean}, out), 0);
  EXPECT_EQ(out, "");
  // The file with a note comes first, so its status 1 has to outlast the 0 of the file after it.
  EXPECT_EQ(CheckInto(std::vector<std::string>{odd, clean}, out), 1);
  // Likewise the 2 of the missing file has to outlast a later 1, and the file after it is still
  // checked and reported.
  EXPECT_EQ(CheckInto(std::vector<std::string>{missing, odd}, out), 2);
  // out was not cleared, so this is the report of the second check followed by that of the third;
  // the first check added nothing.
  EXPECT_EQ(out, odd + ":37: no known key; the line changes nothing\n" + missing +
                     ": cannot be read: No such file or directory\n" + odd +
                     ":37: no known key; the line changes nothing\n");
}

TEST_F(CheckCommandTest, ACheckWritesNoFile) {
  // The added line sets a key again and ends in LF alone, so the check has something to note about
  // this file and still must leave it as it is.
  const std::string path = Write("scheme.col", saved_ + "color_msgtext 5\n");
  const auto before = fs::last_write_time(path);
  std::string out;
  CheckInto(std::vector<std::string>{path}, out);
  EXPECT_EQ(fs::last_write_time(path), before);
  // The one entry is scheme.col itself, so a temporary or backup file left beside it would show up
  // here.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

}  // namespace
