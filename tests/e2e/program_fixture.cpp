#include "e2e/program_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "e2e/main_menu_picture.h"

bool StartAtMenu(PtySession& session, int columns, int rows, const std::string& workDir) {
  PtyOptions options;
  options.columns = columns;
  options.rows = rows;
  options.workDir = workDir;
  return session.Start(options) && session.WaitIdle() && session.Running();
}

std::string TerminalGivenBackProblems(PtySession& session) {
  std::string problems;
  if (session.Running()) problems += "the program still runs; ";
  if (session.Props().altScreen) problems += "still on the alternate screen; ";
  if (!session.Props().cursorVisible) problems += "cursor hidden; ";
  if (session.Props().mouse != 0) problems += "mouse reporting on; ";
  if (!session.LineSettingsRestored()) problems += "line settings not restored; ";
  std::string why;
  // The probe comes last because it prints to the terminal; the modes above are read before it can
  // change them.
  if (!session.PrintsLikeAShellAfterwards(&why)) problems += why;
  return problems;
}

std::string ClosingTextProblems(const PtySession& s) {
  int first = 0;
  for (int row = 1; row <= s.Rows() && first == 0; ++row)
    if (s.RowText(row).starts_with("HUEFORGE v1.13")) first = row;
  if (first == 0) return "the banner does not start a row\n" + s.Picture();
  std::string problems;
  for (int row = first; row <= s.Rows(); ++row) {
    const int textEnd = static_cast<int>(s.RowText(row).size());
    for (int column = textEnd + 1; column <= s.Columns(); ++column) {
      if (s.Cell(column, row).bg != -1) {
        problems += "row " + std::to_string(row) + " from column " + std::to_string(column) +
                    " on background " + std::to_string(s.Cell(column, row).bg) + "; ";
        break;
      }
    }
  }
  if (s.Cell(1, first).fg == -1) problems += "the first line lost its colour; ";
  if (s.CursorColumn() != 1) problems += "the cursor in column " + std::to_string(s.CursorColumn());
  return problems;
}

namespace {

// The colour file's lines in their order, with the built-in defaults.
const SlotDefault kDefaults[] = {
    {"color_asbar", 112},        {"color_asframe", 4},       {"color_astext", 7},
    {"color_ashigh", 31},        {"color_asspecial", 12},    {"color_asaccent", 14},
    {"color_ashighaccent", 126}, {"color_msgheader", 7},     {"color_msgdate", 14},
    {"color_msgattribs", 3},     {"color_msglinks", 3},      {"color_msgdata", 15},
    {"color_msgline", 9},        {"color_msgquote", 14},     {"color_msgtext", 7},
    {"color_msgbar", 31},        {"color_msgbaraccent", 30}, {"color_msgorigin", 15},
    {"color_msgkludge", 3},      {"color_msgspecial", 12},   {"color_popframe", 121},
    {"color_poptext", 112},      {"color_poptitle", 30},     {"color_entry", 30},
    {"color_editcurnormal", 31}, {"color_editcurquote", 6},  {"color_editcurblock", 113},
    {"color_editblock", 112},    {"color_edithcr", 8},       {"color_findactive", 11},
    {"color_findpassive", 1},    {"color_findtext", 7},      {"color_finddata", 3},
    {"color_findhigh", 113},     {"color_findaccent", 14},
};

}  // namespace

std::string ColorFile(const std::vector<SlotDefault>& changes) {
  std::string file = "; color-config created by HUEFORGE v1.13\r\n";
  for (const SlotDefault& slot : kDefaults) {
    int value = slot.value;
    for (const SlotDefault& change : changes) {
      if (std::string_view(change.key) == slot.key) value = change.value;
    }
    std::string key = slot.key;
    key.resize(20, ' ');
    file += key + std::to_string(value) + "\r\n";
  }
  return file;
}

std::vector<std::string> ReportLines(int number, const std::string& message) {
  return {
      "",
      "This is cool! We've found an error. Uhh uhh uhhuhh...",
      "Shut up Beavis! This really sucks!",
      "The person running this program happened to get an",
      "errornumber uh uh error " + std::to_string(number) + " and this means : " + message,
      "If it's really important, please notify the author of this!",
      message,
  };
}

std::vector<std::string> FilesBelow(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_directory()) {
      files.push_back(std::filesystem::relative(entry.path(), dir).string());
    }
  }
  // Directory iteration has no fixed order, and tests compare the whole list.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Click(int column, int row) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

std::string AsciiTextAt(const PtySession& session, int column, int row, std::size_t length) {
  std::string text;
  for (int at = column; at < column + static_cast<int>(length); ++at) {
    const char32_t ch = session.Cell(at, row).ch;
    text += ch < 0x80 ? static_cast<char>(ch) : '?';
  }
  return text;
}

void ExpectCells(const PtySession& session, std::initializer_list<CellColor> cells) {
  for (const CellColor& c : cells) {
    SCOPED_TRACE("(" + std::to_string(c.column) + ", " + std::to_string(c.row) + ")");
    const TermCell got = session.Cell(c.column, c.row);
    EXPECT_EQ(got.ch, c.ch);
    // A blank shows only its background, a full block only its foreground.
    if (c.ch != U' ') {
      EXPECT_EQ(got.fg, PcToPalette(c.fg));
      EXPECT_FALSE(got.blink);
    }
    if (c.ch != U'\u2588') {
      EXPECT_EQ(got.bg, PcToPalette(c.bg));
    }
  }
}

void QuitWithoutSaving(PtySession& session) {
  session.Send("q");
  // The question must be up before N is sent. A failed ASSERT leaves only this helper, and the
  // calling test goes on.
  ASSERT_TRUE(session.WaitIdle());
  session.Send("n");
  EXPECT_EQ(session.WaitExit().code, 0);
}

void ExpectMenuBack(PtySession& session) {
  session.Send(KeyBytes::Esc);
  ASSERT_TRUE(session.WaitIdle());
  ASSERT_TRUE(session.Running());
  // The picture takes the terminal's full height, so this fits sessions of 25 to 50 rows; a taller
  // one has blank rows below the menu.
  EXPECT_EQ(PictureDiff(session, MainMenuPicture(session.Rows()), MainMenuLegend()), "")
      << session.Picture();
  EXPECT_FALSE(session.Props().cursorVisible);
}

OffTerminalRun RunOffTerminal(const std::vector<std::string>& args, const std::string& dir,
                              const std::vector<std::string>& env) {
  const std::string outPath = dir + "/.stdout", errPath = dir + "/.stderr";
  std::vector<std::string> all{HueforgeProgram()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal either
    ::unsetenv("SOURCE_DATE_EPOCH");
    for (const std::string& setting : env) ::putenv(const_cast<char*>(setting.c_str()));
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::dup2(::open("/dev/null", O_RDONLY), 0);
    ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  OffTerminalRun run;
  int waitStatus = 0;
  if (!WaitForChild(pid, 30000, waitStatus)) return run;
  if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
  run.out = ReadFileBytes(outPath);
  run.err = ReadFileBytes(errPath);
  ::unlink(outPath.c_str());
  ::unlink(errPath.c_str());
  return run;
}
