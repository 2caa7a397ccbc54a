// The command line of the built program: a colour file named on it, and the commands that run
// without a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "failing_reads.h"
#include "support/emulated_terminal.h"

namespace {

class CommandLineE2E : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }
  // The program in a pseudo-terminal, FILE on its command line, in the test's directory.
  PtyOptions WithFile(const std::string& file) const {
    PtyOptions options;
    options.argv = {HueforgeProgram(), file};
    options.workDir = dir_;
    return options;
  }
  std::string dir_;
};

TEST_F(CommandLineE2E, HelpAndVersionNeedNoTerminal) {
  for (const char* help : {"--help", "-h"}) {
    const OffTerminalRun run = RunOffTerminal({help}, dir_);
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_TRUE(run.out.starts_with("Usage: hueforge [OPTIONS] [FILE]\n")) << run.out;
    EXPECT_NE(run.out.find("--render SCREEN"), std::string::npos);
    EXPECT_EQ(run.err, "");
  }
  for (const char* version : {"--version", "-V"}) {
    const OffTerminalRun run = RunOffTerminal({version}, dir_);
    EXPECT_EQ(run.status, 0) << version;
    EXPECT_EQ(run.out, "hueforge 1.13\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(CommandLineE2E, AWrongCommandLineEndsWithOneLineAndStatusTwo) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "hueforge: unknown option '--bogus' (see 'hueforge --help')\n"},
      {{"--render", "menu", "--rows"},
       "hueforge: '--rows' needs a value (N) (see 'hueforge --help')\n"},
      {{"--print", "missing.col"},
       "hueforge: cannot read 'missing.col': No such file or directory\n"},
  };
  for (const auto& [args, line] : cases) {
    const OffTerminalRun run = RunOffTerminal(args, dir_);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, line);
  }
  EXPECT_EQ(FilesBelow(dir_), std::vector<std::string>{});
}

// The output is the result, so the failure is told on standard error alone, as for a file that
// cannot be opened; what --check said of the files before stays.
TEST_F(CommandLineE2E, AReadThatFailsEndsWithOneLineAndStatusTwo) {
  if (!ReadsFailHere()) GTEST_SKIP() << kFailingReads << " reads without an error here";
  WriteFileBytes(dir_ + "/odd.col", "hello\r\n");
  const std::string line = "hueforge: cannot read '/proc/self/mem': Input/output error\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--print", kFailingReads},
        std::vector<std::string>{"--render", "menu", kFailingReads}}) {
    const OffTerminalRun run = RunOffTerminal(args, dir_);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err, line) << args[0];
  }
  const OffTerminalRun check = RunOffTerminal({"--check", "odd.col", kFailingReads}, dir_);
  EXPECT_EQ(check.status, 2);
  EXPECT_TRUE(check.out.starts_with("odd.col:1: no known key; the line changes nothing\n"))
      << check.out;
  EXPECT_TRUE(check.out.ends_with("/proc/self/mem: cannot be read: Input/output error\n"))
      << check.out;
  EXPECT_EQ(check.err, "");
}

TEST_F(CommandLineE2E, CheckReportsOnStandardOutputWithItsStatus) {
  WriteFileBytes(dir_ + "/odd.col", "color_msgtext 5\r\nhello\r\n");
  const OffTerminalRun run = RunOffTerminal({"--check", "odd.col"}, dir_);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.out.starts_with("odd.col:2: no known key; the line changes nothing\n"
                          "odd.col: color_asbar is missing; it gets 112\n"))
      << run.out;
  EXPECT_EQ(run.err, "");
}

// Every byte below 32 but the newline ending a line: what a terminal could take for a control.
std::string ControlBytesIn(const std::string& text) {
  std::string found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 32 && byte != '\n') || byte == 127) found += std::to_string(i) + " ";
  }
  return found;
}

// A colour file and names made to take over the terminal: the report and the error lines show
// their control bytes, a newline in a name and invalid UTF-8 escaped.
TEST_F(CommandLineE2E, NoControlByteFromAFileOrANameReachesTheOutput) {
  const std::string name = "esc\x1b]0;PWNED\x07\nname\xff.COL";
  WriteFileBytes(
      dir_ + "/" + name,
      "color_msgquote \x1b]0;PWNED\x07\r\n\x1b[2J\x1b[31mred\r\ncolor_msgtext \xc3(\r\n");
  const OffTerminalRun check = RunOffTerminal({"--check", name}, dir_);
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(ControlBytesIn(check.out), "") << check.out;
  const std::string shown = "esc\\x1B]0;PWNED\\x07\\nname\\xFF.COL";
  EXPECT_TRUE(check.out.starts_with(
      shown + ":1: color_msgquote: the value '\\x1B]0;PWNED\\x07' cannot be read; it gets 14\n" +
      shown + ":2: no known key; the line changes nothing\n" + shown +
      ":3: color_msgtext: the value '\\xC3(' cannot be read; it gets 7\n"))
      << check.out;

  const std::pair<std::vector<std::string>, std::string> errors[] = {
      {{"--print", "no\x1b[2Jsuch\n.COL"},
       "hueforge: cannot read 'no\\x1B[2Jsuch\\n.COL': No such file or directory\n"},
      {{"--render", "menu", "gone\x07.COL"},
       "hueforge: cannot read 'gone\\x07.COL': No such file or directory\n"},
      {{"--bogus\x1b]0;PWNED\x07"},
       "hueforge: unknown option '--bogus\\x1B]0;PWNED\\x07' (see 'hueforge --help')\n"},
      {{"--render", "\x1b[2J\xff"},
       "hueforge: unknown screen '\\x1B[2J\\xFF' for '--render' (see 'hueforge --help')\n"},
      {{"--check", "a.col", "--rows", "\n"},
       "hueforge: '--rows' takes 25 to 50, not '\\n' (see 'hueforge --help')\n"},
  };
  for (const auto& [args, line] : errors) {
    const OffTerminalRun run = RunOffTerminal(args, dir_);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, line);
  }
}

// "q", "y", Enter: the offered name written as it stands.
void QuitAndSave(PtySession& s) {
  s.Send("q");
  ASSERT_TRUE(s.WaitIdle());
  s.Send("y");
  ASSERT_TRUE(s.WaitIdle());
  s.Send(KeyBytes::Enter);
  EXPECT_EQ(s.WaitExit().code, 0);
}

TEST_F(CommandLineE2E, AFileOnTheCommandLineIsReadAndSavedBackToIt) {
  const std::string pavix = "color_msgtext 4\r\n";
  WriteFileBytes(dir_ + "/PAVIX.COL", pavix);
  WriteFileBytes(dir_ + "/mine.col", "color_msgtext 5\r\ncolor_msgquote 10\r\n");
  const std::string printed = RunOffTerminal({"--print", "mine.col"}, dir_).out;
  PtySession s;
  ASSERT_TRUE(s.Start(WithFile("mine.col")));
  ASSERT_TRUE(s.WaitIdle());
  s.Send("m");  // the message text is light magenta on black: 5 from the file
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(s.RowText(25).substr(0, 11), "Change Text") << s.Picture();
  EXPECT_NE(s.RowText(25).find("color-code:   5"), std::string::npos) << s.Picture();
  s.Send(KeyBytes::Esc);
  ASSERT_TRUE(s.WaitIdle());
  s.Send("q");
  ASSERT_TRUE(s.WaitIdle());
  s.Send("y");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_NE(s.RowText(17).find("mine.col"), std::string::npos) << s.Picture();
  s.Send(KeyBytes::Enter);
  EXPECT_EQ(s.WaitExit().code, 0);
  EXPECT_EQ(ReadFileBytes(dir_ + "/mine.col"), printed);
  EXPECT_NE(printed.find("\r\ncolor_msgtext       5\r\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\r\ncolor_msgquote      10\r\n"), std::string::npos) << printed;
  EXPECT_EQ(ReadFileBytes(dir_ + "/PAVIX.COL"), pavix);
}

TEST_F(CommandLineE2E, PrintOfAHandMadeLfFileIsWhatTheSaveWrites) {
  WriteFileBytes(dir_ + "/hand.col", "; mine\ncolor_msgtext 5\ncolor_msgquote 10\n");
  const OffTerminalRun print = RunOffTerminal({"--print", "hand.col"}, dir_);
  EXPECT_EQ(print.status, 0);
  EXPECT_EQ(print.err, "");
  PtySession s;
  ASSERT_TRUE(s.Start(WithFile("hand.col")));
  ASSERT_TRUE(s.WaitIdle());
  QuitAndSave(s);
  EXPECT_EQ(ReadFileBytes(dir_ + "/hand.col"), print.out);
  EXPECT_TRUE(print.out.starts_with("; color-config created by HUEFORGE v1.13\r\n"));
}

TEST_F(CommandLineE2E, ANameWithBlanksOrBeyondFortyCharactersIsSavedBackExactly) {
  ::mkdir((dir_ + "/sub").c_str(), 0700);
  for (const std::string name :
       {"my scheme.col", "sub/a-rather-long-name-of-a-scheme-file-beyond-forty.col"}) {
    SCOPED_TRACE(name);
    WriteFileBytes(dir_ + "/" + name, "color_msgtext 5\r\n");
    PtySession s;
    ASSERT_TRUE(s.Start(WithFile(name)));
    ASSERT_TRUE(s.WaitIdle());
    QuitAndSave(s);
    EXPECT_EQ(ReadFileBytes(dir_ + "/" + name), RunOffTerminal({"--print", name}, dir_).out);
    EXPECT_NE(ReadFileBytes(dir_ + "/" + name).find("color_msgtext       5\r\n"),
              std::string::npos);
  }
  EXPECT_EQ(FilesBelow(dir_),
            (std::vector<std::string>{"my scheme.col",
                                      "sub/a-rather-long-name-of-a-scheme-file-beyond-forty.col"}));
}

// An offered name longer than the field, edited and typed back, writes that file: the entry
// takes characters up to the offered name's length, and control characters not at all.
TEST_F(CommandLineE2E, ALongOfferedNameRestoredAfterABackspaceWritesThatFile) {
  ::mkdir((dir_ + "/sub").c_str(), 0700);
  const std::string name = "sub/a-scheme-name-of-forty-five-chars-123.col";
  ASSERT_EQ(name.size(), 45u);
  WriteFileBytes(dir_ + "/" + name, "color_msgtext 5\r\n");
  PtySession s;
  ASSERT_TRUE(s.Start(WithFile(name)));
  ASSERT_TRUE(s.WaitIdle());
  for (const std::string_view keys :
       {std::string_view("q"), std::string_view("y"), KeyBytes::Backspace, std::string_view("l"),
        KeyBytes::CtrlBackspace, std::string_view("\x1d\x1e\x1f")}) {
    s.Send(keys);
    ASSERT_TRUE(s.WaitIdle()) << s.Picture();
  }
  s.Send(KeyBytes::Enter);
  EXPECT_EQ(s.WaitExit().code, 0);
  EXPECT_EQ(FilesBelow(dir_), std::vector<std::string>{name});
  EXPECT_NE(ReadFileBytes(dir_ + "/" + name).find("color_msgtext       5\r\n"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir_ + "/" + name), RunOffTerminal({"--print", name}, dir_).out);
}

TEST_F(CommandLineE2E, AMissingFileStartsFromTheDefaultsAndIsOfferedForTheSave) {
  PtySession s;
  ASSERT_TRUE(s.Start(WithFile("new.col")));
  ASSERT_TRUE(s.WaitIdle());
  QuitAndSave(s);
  EXPECT_EQ(ReadFileBytes(dir_ + "/new.col"), RunOffTerminal({"--print"}, dir_).out);
}

// The rows of an ansi picture without its SGR sequences, trailing blanks removed.
std::vector<std::string> PictureRows(const std::string& ansi) {
  std::vector<std::string> rows(1);
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    if (ansi[i] == '\x1b') {
      i = ansi.find('m', i);
    } else if (ansi[i] == '\n') {
      rows.emplace_back();
    } else {
      rows.back() += ansi[i];
    }
  }
  rows.pop_back();
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

TEST_F(CommandLineE2E, TheRenderedMenuIsTheMenuOnTheTerminal) {
  for (int rows : {25, 50}) {
    const OffTerminalRun render =
        RunOffTerminal({"--render", "menu", "--rows", std::to_string(rows)}, dir_);
    EXPECT_EQ(render.status, 0);
    PtySession s;
    ASSERT_TRUE(StartAtMenu(s, 80, rows, dir_));
    const std::vector<std::string> picture = PictureRows(render.out);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row)
      EXPECT_EQ(picture[static_cast<std::size_t>(row - 1)], s.RowText(row)) << "row " << row;
    QuitWithoutSaving(s);
  }
}

// The cells whose colours (palette index or RGB) differ: the date and the free memory in the texts
// change from run to run. So may the free memory's width: with two digits the status bar (the row
// above the bottom one) leaves its last cell as it was.
std::string ColorDifferences(const EmulatedTerminal& picture, const PtySession& s, int rows) {
  std::string report;
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= 80 && report.size() < 400; ++column) {
      if (row == rows - 1 && column == 80) continue;
      const TermCell want = s.Cell(column, row), got = EmulatorCell(picture, column, row);
      // A blank shows no foreground, and the terminal may have cleared it with another one.
      const bool shown = want.ch != U' ';
      const bool bgDiffers = got.bg != want.bg || got.bgRgb != want.bgRgb;
      const bool fgDiffers = got.fg != want.fg || got.fgRgb != want.fgRgb;
      if (bgDiffers || (shown && (fgDiffers || got.blink != want.blink)))
        report += std::to_string(column) + "," + std::to_string(row) + " ";
    }
  return report;
}

// FILE, not PAVIX.COL, gives the colours of the picture, as it does on the terminal.
TEST_F(CommandLineE2E, TheRenderedScreenOfAFileIsThatScreenOnTheTerminal) {
  WriteFileBytes(dir_ + "/PAVIX.COL", "color_msgtext 4\r\ncolor_msgbar 30\r\n");
  WriteFileBytes(dir_ + "/mine.col", "color_msgtext 5\r\ncolor_msgbar 206\r\n");
  const OffTerminalRun render =
      RunOffTerminal({"--render", "message", "--palette", "terminal", "mine.col"}, dir_);
  ASSERT_EQ(render.status, 0) << render.err;
  EmulatedTerminal picture(26, 80);
  EmulatorFeed(picture, WithCarriageReturns(render.out));
  PtyOptions options = WithFile("mine.col");
  options.argv.insert(options.argv.begin() + 1, {"--palette", "terminal"});
  PtySession s;
  ASSERT_TRUE(s.Start(options));
  ASSERT_TRUE(s.WaitIdle());
  s.Send("m");
  ASSERT_TRUE(s.WaitIdle());
  EXPECT_EQ(ColorDifferences(picture, s, 25), "") << s.Picture();
  EXPECT_EQ(EmulatorCell(picture, 1, 8).fg, 5);  // "Hello Hendro," in the text colour of mine.col
  EXPECT_TRUE(EmulatorCell(picture, 1, 24).blink);  // its status bar: 206 blinks
  s.Send(KeyBytes::Esc);
  ASSERT_TRUE(s.WaitIdle());
  QuitWithoutSaving(s);
}

// A picture through a view is what V shows on the terminal, in 24-bit colour and in the
// nearest of the sixteen, the view named on its status line.
TEST_F(CommandLineE2E, ARenderedViewIsWhatVShowsOnTheTerminal) {
  struct Case {
    const char* palette;
    const char* colorTerm;
    const char* note;
  };
  for (const Case& c : {Case{"vga", "COLORTERM=truecolor", "view: deutan     color-code"},
                        Case{"terminal", "COLORTERM=", "view: deutan ~   color-code"}}) {
    SCOPED_TRACE(c.palette);
    const OffTerminalRun render =
        RunOffTerminal({"--render", "message", "--view", "deutan", "--palette", c.palette}, dir_);
    ASSERT_EQ(render.status, 0) << render.err;
    EmulatedTerminal picture(26, 80);
    EmulatorFeed(picture, WithCarriageReturns(render.out));
    EXPECT_NE(EmulatorRowText(picture, 25).find(c.note), std::string::npos);
    PtyOptions options;
    options.workDir = dir_;
    options.env = {c.colorTerm};
    PtySession s;
    ASSERT_TRUE(s.Start(options));
    ASSERT_TRUE(s.WaitIdle());
    s.Send("mvv");
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(ColorDifferences(picture, s, 25), "") << s.Picture();
    EXPECT_NE(s.RowText(25).find(c.note), std::string::npos);
    s.Send(KeyBytes::Esc);
    ASSERT_TRUE(s.WaitIdle());
    QuitWithoutSaving(s);
  }
}

// The banner at the end names the file saved as the other lines of the program do: control
// bytes escaped, the rest of the name in the user's character set as it stands.
TEST_F(CommandLineE2E, TheBannerShowsASavedNameEscaped) {
  const std::string name = "a\x1b\x07\nb\u00e9.col";
  PtySession s;
  ASSERT_TRUE(s.Start(WithFile(name)));
  ASSERT_TRUE(s.WaitIdle());
  QuitAndSave(s);
  const std::vector<std::string> lines = s.Lines();
  ASSERT_GE(lines.size(), 3u) << s.Picture();
  EXPECT_EQ(lines[2], "Color scheme saved to " + dir_ + "/a\\x1B\\x07\\nb\u00e9.col")
      << s.Picture();
  EXPECT_EQ(s.Output().find("a\x1b\x07"), std::string::npos);
  EXPECT_EQ(FilesBelow(dir_), std::vector<std::string>{name});
}

// With SOURCE_DATE_EPOCH a picture is the same bytes on every run: its date and time (UTC), the
// editor's numbers and the free memory are fixed; another time gives another date.
TEST_F(CommandLineE2E, SourceDateEpochMakesPicturesReproducible) {
  const std::string epoch = "SOURCE_DATE_EPOCH=1700000000";  // 14 Nov 2023, 22:13:20 UTC
  for (const char* screen : {"message", "editor"}) {
    SCOPED_TRACE(screen);
    const std::vector<std::string> args = {"--render", screen, "--format", "svg"};
    const OffTerminalRun first = RunOffTerminal(args, dir_, {epoch, "TZ=Pacific/Kiritimati"});
    const OffTerminalRun second = RunOffTerminal(args, dir_, {epoch, "TZ=America/Adak"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
  }
  const OffTerminalRun message = RunOffTerminal({"--render", "message"}, dir_, {epoch});
  const OffTerminalRun later =
      RunOffTerminal({"--render", "message"}, dir_, {"SOURCE_DATE_EPOCH=1700003600"});
  EXPECT_NE(later.out, message.out);
  EXPECT_NE(message.out.find("Nov 14 '23 22:13"), std::string::npos) << message.out;
  EXPECT_NE(message.out.find("640K"), std::string::npos) << message.out;
  for (const char* wrong : {"SOURCE_DATE_EPOCH=yesterday", "SOURCE_DATE_EPOCH=-5",
                            "SOURCE_DATE_EPOCH=99999999999999999999"}) {
    const OffTerminalRun run = RunOffTerminal({"--render", "menu"}, dir_, {wrong});
    EXPECT_EQ(run.status, 2) << wrong;
    EXPECT_EQ(run.out, "") << wrong;
  }
}

}  // namespace
