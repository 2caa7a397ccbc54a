// The Windows program (make windows) under Wine in a pseudo-terminal, read back through libvterm
// as the Linux one is: Wine's console shows the program's screen buffer on the terminal as
// escape sequences and turns the typed sequences into key events. The command line runs the
// Linux program beside it, and the two must agree byte for byte. Skipped where the Windows
// program or Wine is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/main_menu_picture.h"
#include "e2e/program_fixture.h"
#include "e2e/windows_program.h"

namespace {

// Wine's console leaves light grey and black to the terminal's default colours.
std::string MenuDiff(const PtySession& s) {
  return PictureDiff(s, MainMenuPicture(25), MainMenuLegend(), TerminalDefaults::AsPcColors);
}

bool MenuShown(const PtySession& s) { return MenuDiff(s).empty(); }

bool RowHas(const PtySession& s, int row, const std::string& text) {
  return s.RowText(row).find(text) != std::string::npos;
}

// Starts the Windows program and waits for the main menu, cell for cell.
void StartWindowsAtMenu(PtySession& s, const std::string& workDir,
                        std::vector<std::string> args = {}) {
  ASSERT_TRUE(s.Start(UnderWine(workDir, std::move(args))));
  ASSERT_TRUE(s.WaitUntil([&] { return MenuShown(s); }, kWineWaitMs)) << s.Picture();
  ASSERT_TRUE(EchoOffAsAConsole(s));
}

// Sends keys and waits until the screen shows what they lead to.
void TypeUntil(PtySession& s, std::string_view keys, const std::function<bool()>& shown) {
  s.Send(keys);
  ASSERT_TRUE(s.WaitUntil(shown, kWineWaitMs)) << s.Picture();
}

class WindowsE2E : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    std::string why;
    if (!WindowsProgramRuns(why)) GTEST_SKIP() << why;
  }
  void TearDown() override { RemoveTree(dir_); }
  std::string dir_;
};

TEST_F(WindowsE2E, TheMainMenuCellForCellAsOnLinux) {
  PtySession s;
  StartWindowsAtMenu(s, dir_);
  EXPECT_EQ(MenuDiff(s), "") << s.Picture();
  TypeUntil(s, "q", [&] { return RowHas(s, 12, "Save changes (Y/N)"); });
  s.Send("n");
  EXPECT_EQ(s.WaitExit().code, 0);
}

// Keys sent together, and what the screen shows once they are taken.
struct Step {
  std::string keys;
  std::function<bool(const PtySession&)> shown;
};

// The steps, then Q and Y at the menu and Enter at the name offered, as its field shows it ("" for
// the one a new file gets): the program saves and ends with 0. On Linux each step is
// waited out; under Wine, whose console gives no sign of a program waiting for keys, until its
// screen is shown.
void RunThenSave(PtySession& s, std::vector<Step> steps, const std::string& offered,
                 bool underWine) {
  steps.push_back({"q", [](const PtySession& t) { return RowHas(t, 12, "Save changes (Y/N)"); }});
  const std::string prompt = offered.empty() ? "Enter filename" : "Enter filename " + offered;
  steps.push_back({"y", [&](const PtySession& t) { return RowHas(t, 17, prompt); }});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    if (underWine) {
      TypeUntil(s, step.keys, [&] { return step.shown(s); });
    } else {
      s.Send(step.keys);
      ASSERT_TRUE(s.WaitIdle());
    }
  }
  s.Send(KeyBytes::Enter);
  const ExitStatus end = s.WaitExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
}

using Files = std::vector<std::pair<std::string, std::string>>;

// The same steps in a directory "linux" for the Linux program and "windows" for the Windows one,
// each holding the files given; the programs start there, or in a subdirectory startIn of it.
void RunOnBoth(const std::string& dir, const std::vector<Step>& steps, const std::string& offered,
               const Files& files = {}, const std::string& startIn = "") {
  for (const char* system : {"linux", "windows"}) {
    const std::string systemDir = dir + "/" + system;
    const std::string startDir = startIn.empty() ? systemDir : systemDir + "/" + startIn;
    std::filesystem::create_directories(startDir);
    for (const auto& [name, bytes] : files) WriteFileBytes(systemDir + "/" + name, bytes);
    PtySession s;
    const bool underWine = system == std::string_view("windows");
    if (underWine)
      StartWindowsAtMenu(s, startDir);
    else
      ASSERT_TRUE(StartAtMenu(s, 80, 25, startDir));
    RunThenSave(s, steps, offered, underWine);
  }
}

// The picker lists the directory through Wine's Z: drive with the DOS separators and loads the
// file chosen; the save writes the bytes the Linux program writes after the same keys, without
// asking whether the file changed since it was read.
// A path of this machine as Wine's Z: drive names it.
std::string OnDriveZ(std::string path) {
  for (char& ch : path)
    if (ch == '/') ch = '\\';
  return "Z:" + path;
}

TEST_F(WindowsE2E, ThePickerLoadsThroughADrivePathAndTheSaveWritesTheLinuxBytes) {
  const std::string drivePath = OnDriveZ(dir_ + "/windows/*.COL");
  RunOnBoth(
      dir_,
      {{"l",
        [&](const PtySession& s) {
          return RowHas(s, 3, drivePath) && RowHas(s, 4, "..") && RowHas(s, 5, "blue.COL");
        }},
       {std::string(KeyBytes::Down),
        [](const PtySession& s) { return WithPcDefaults(s.Cell(16, 5)).bg == PcToPalette(3); }},
       {std::string(KeyBytes::Enter), MenuShown}},
      "blue.COL", {{"blue.COL", "color_msgtext 5\nnonsense\n"}});
  const std::string linuxBytes = ReadFileBytes(dir_ + "/linux/blue.COL");
  EXPECT_NE(linuxBytes.find("color_msgtext       5\r\n"), std::string::npos) << linuxBytes;
  EXPECT_EQ(ReadFileBytes(dir_ + "/windows/blue.COL"), linuxBytes);
  EXPECT_EQ(FilesBelow(dir_ + "/windows"), std::vector<std::string>{"blue.COL"}) << "no file left";
}

// A file picked above the current directory is offered by its full name, in the DOS form, and
// the save writes it there.
TEST_F(WindowsE2E, AFilePickedAboveTheCurrentDirectoryIsOfferedByItsFullName) {
  // The name field is 40 wide: a longer name shows its end after a mark.
  const std::string full = OnDriveZ(dir_ + "/windows/x.COL");
  const std::string shown = full.size() <= 40 ? full : "\u25C4" + full.substr(full.size() - 39);
  const auto barOnRow = [](int row) {
    return
        [row](const PtySession& s) { return WithPcDefaults(s.Cell(16, row)).bg == PcToPalette(3); };
  };
  RunOnBoth(dir_,
            {{"l", [](const PtySession& s) { return RowHas(s, 4, ".."); }},
             {std::string(KeyBytes::Enter),
              [](const PtySession& s) { return RowHas(s, 5, "work") && RowHas(s, 6, "x.COL"); }},
             {std::string(KeyBytes::Down).append(KeyBytes::Down), barOnRow(6)},
             {std::string(KeyBytes::Enter), MenuShown}},
            shown, {{"x.COL", "color_msgtext 5\r\n"}}, "work");
  EXPECT_EQ(ReadFileBytes(dir_ + "/windows/x.COL"), ReadFileBytes(dir_ + "/linux/x.COL"));
  EXPECT_EQ(FilesBelow(dir_ + "/windows"), FilesBelow(dir_ + "/linux"));
}

bool CellShows(const PtySession& s, int column, int row, char32_t ch, int fg, int bg) {
  const TermCell cell = WithPcDefaults(s.Cell(column, row));
  return cell.ch == ch && cell.fg == PcToPalette(fg) && cell.bg == PcToPalette(bg);
}

// M, then Space, Up and Right recolour the quoted text, and Esc gives the menu back: the save
// that follows writes the Linux file.
TEST_F(WindowsE2E, AColourScreenEditedAndLeftAsOnLinux) {
  RunOnBoth(dir_,
            {{"m",
              [](const PtySession& s) {
                return CellShows(s, 2, 10, U'H', 14, 0) && CellShows(s, 79, 25, U'7', 15, 1);
              }},
             {std::string(" ").append(KeyBytes::Up).append(KeyBytes::Right),
              [](const PtySession& s) {
                return CellShows(s, 2, 10, U'H', 15, 1) && CellShows(s, 1, 8, U'H', 7, 0) &&
                       s.RowText(25).starts_with("Change Quoted Text Colors ");
              }},
             {std::string(KeyBytes::Esc), MenuShown}},
            "");
  const std::vector<std::string> saved = FilesBelow(dir_ + "/linux");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(FilesBelow(dir_ + "/windows"), saved);
  EXPECT_EQ(ReadFileBytes(dir_ + "/windows/" + saved[0]),
            ReadFileBytes(dir_ + "/linux/" + saved[0]));
}

TEST_F(WindowsE2E, CtrlCEndsWith255) {
  PtySession s;
  StartWindowsAtMenu(s, dir_);
  s.Send(KeyBytes::CtrlC);
  const ExitStatus end = s.WaitExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 255);
  EXPECT_EQ(FilesBelow(dir_), std::vector<std::string>{});
}

struct Output {
  int status = -1;
  std::string out;
};

// The program with its output into a file and no console for input, in dir.
Output RunWithoutConsole(const std::string& program, const std::string& args,
                         const std::string& dir) {
  const std::string out = dir + "/.out";
  const std::string command = "cd '" + dir + "' && SOURCE_DATE_EPOCH=0 " + program + " " + args +
                              " < /dev/null > .out 2> /dev/null";
  const int status = std::system(command.c_str());
  Output result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFileBytes(out);
  ::unlink(out.c_str());
  return result;
}

// The same arguments to both programs, which must end with the same status and the same bytes;
// the Linux program's output.
Output ExpectTheLinuxOutputUnderWine(const std::string& args, const std::string& dir) {
  const std::string windows = WindowsProgramCommand();
  const Output linux = RunWithoutConsole(HueforgeProgram(), args, dir);
  const Output win = RunWithoutConsole(windows, args, dir);
  EXPECT_EQ(win.status, linux.status);
  EXPECT_EQ(win.out, linux.out);
  return linux;
}

TEST_F(WindowsE2E, TheCommandLineGivesTheLinuxBytes) {
  WriteFileBytes(dir_ + "/mine.col", "color_msgtext 5\nnonsense\r\ncolor_msgquote 300\r\n");
  for (const char* args :
       {"--check mine.col", "--check missing.col", "--print mine.col", "--render menu",
        "--render editor mine.col --format ans", "--render message --format html",
        "--render boxes --format svg", "--version", "--bogus", "--fix mine.col", "--fix",
        "--schemes", "--print --scheme amber", "--contrast --scheme colour-safe --view tritan",
        "--render all --format svg --scheme calm", "--render keys --rows 50 mine.col",
        "--contrast mine.col"}) {
    SCOPED_TRACE(args);
    const Output linux = ExpectTheLinuxOutputUnderWine(args, dir_);
    EXPECT_FALSE(linux.out.empty() && linux.status == 0);
  }
}

// A name outside every ANSI code page reaches the file as it is typed.
TEST_F(WindowsE2E, ANameOutsideTheAnsiCodePageIsRead) {
  const std::string name =
      "Gr\xC3\xBC\xC3\x9F"
      "e_\xE6\x97\xA5\xE6\x9C\xAC.COL";
  WriteFileBytes(dir_ + "/" + name, "color_msgtext 5\nnonsense\r\n");
  for (const std::string& args : {"--check '" + name + "'", "--print '" + name + "'"}) {
    SCOPED_TRACE(args);
    const Output linux = ExpectTheLinuxOutputUnderWine(args, dir_);
    EXPECT_FALSE(linux.out.empty());
  }
}

}  // namespace
