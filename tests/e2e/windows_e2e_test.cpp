// The Windows program (make windows) under Wine in a pseudo-terminal, read back through libvterm
// as the Linux one is: Wine's console shows the program's screen buffer on the terminal as
// escape sequences and turns the typed sequences into key events. The command line runs the
// Linux program beside it, and the two must agree byte for byte; the journeys made on both builds
// are rows of the journeys table. Skipped where the Windows program or Wine is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
