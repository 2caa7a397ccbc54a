#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ParseCase {
  std::vector<std::string_view> args;
  Command command;
  std::vector<std::string> files;
  std::string screen = "";
  int rows = 25;
  PictureFormat format = PictureFormat::Ansi;
  std::optional<Palette> palette{};
  ColorView view = ColorView::Normal;
  std::string scheme = "";
};

// clang-format off
const ParseCase kAccepted[] = {
    {{}, Command::Run, {}},
    {{"my.col"}, Command::Run, {"my.col"}},
    {{"-h"}, Command::Help, {}},
    {{"--help"}, Command::Help, {}},
    {{"-V"}, Command::Version, {}},
    {{"--version"}, Command::Version, {}},
    // Help and version end the reading: what follows is not looked at.
    {{"--version", "--bogus", "a", "b"}, Command::Version, {}},
    {{"x.col", "--help"}, Command::Help, {}},
    {{"--check", "a.col"}, Command::Check, {"a.col"}},
    {{"--check", "a.col", "b.col", "c.col"}, Command::Check, {"a.col", "b.col", "c.col"}},
    {{"a.col", "--check", "b.col"}, Command::Check, {"a.col", "b.col"}},
    {{"--print"}, Command::Print, {}},
    {{"--print", "old.col"}, Command::Print, {"old.col"}},
    {{"--render", "menu"}, Command::Render, {}, "menu"},
    {{"--render=help", "--rows=50", "--format=svg", "x.col"}, Command::Render, {"x.col"}, "help", 50, PictureFormat::Svg},
    {{"--format", "html", "--rows", "30", "--render", "find"}, Command::Render, {}, "find", 30, PictureFormat::Html},
    {{"--render", "area", "--format", "ans"}, Command::Render, {}, "area", 25, PictureFormat::Ans},
    {{"--render", "editor", "--rows", "25", "--format", "ansi"}, Command::Render, {}, "editor"},
    {{"--contrast"}, Command::Contrast, {}},
    {{"--contrast", "my.col"}, Command::Contrast, {"my.col"}},
    {{"--render", "message", "--view", "deutan"}, Command::Render, {}, "message", 25, PictureFormat::Ansi, {}, ColorView::Deutan},
    {{"--view=achroma", "--format=html", "--render=boxes"}, Command::Render, {}, "boxes", 25, PictureFormat::Html, {}, ColorView::Achroma},
    {{"--render", "all", "--rows", "50"}, Command::Render, {}, "all", 50},
    {{"--contrast", "--view", "protan", "x.col"}, Command::Contrast, {"x.col"}, "", 25, PictureFormat::Ansi, {}, ColorView::Protan},
    {{"--fix"}, Command::Fix, {}},
    {{"--fix", "--view=tritan", "old.col"}, Command::Fix, {"old.col"}, "", 25, PictureFormat::Ansi, {}, ColorView::Tritan},
    {{"--schemes"}, Command::Schemes, {}},
    {{"--scheme", "amber"}, Command::Run, {}, "", 25, PictureFormat::Ansi, {}, ColorView::Normal, "amber"},
    {{"--scheme=green", "mine.col"}, Command::Run, {"mine.col"}, "", 25, PictureFormat::Ansi, {}, ColorView::Normal, "green"},
    {{"--print", "--scheme", "calm"}, Command::Print, {}, "", 25, PictureFormat::Ansi, {}, ColorView::Normal, "calm"},
    {{"--render", "find", "--scheme", "colour-safe"}, Command::Render, {}, "find", 25, PictureFormat::Ansi, {}, ColorView::Normal, "colour-safe"},
    {{"--palette", "vga"}, Command::Run, {}, "", 25, PictureFormat::Ansi, Palette::Vga},
    {{"--palette=terminal", "f.col"}, Command::Run, {"f.col"}, "", 25, PictureFormat::Ansi, Palette::Terminal},
    // After "--" everything is a file, even what looks like an option.
    {{"--", "-x"}, Command::Run, {"-x"}},
    {{"--print", "--", "--help"}, Command::Print, {"--help"}},
    {{"--check", "--", "-x", "--"}, Command::Check, {"-x", "--"}},
    {{"-"}, Command::Run, {"-"}},
};

// Each rejected command line, with the part of the one line that must name what is wrong.
const std::pair<std::vector<std::string_view>, std::string_view> kRejected[] = {
    {{"--bogus"}, "unknown option '--bogus'"},
    {{"-x"}, "unknown option '-x'"},
    {{"-hV"}, "unknown option '-hV'"},
    {{"--he"}, "unknown option '--he'"},
    {{"--render"}, "'--render' needs a value"},
    {{"--render", "menu", "--rows"}, "'--rows' needs a value"},
    {{"--render", "menu", "--format"}, "'--format' needs a value"},
    {{"--palette"}, "'--palette' needs a value"},
    {{"--render", "desk"}, "unknown screen 'desk'"},
    {{"--render", "menu", "--rows", "24"}, "'--rows' takes 25 to 50, not '24'"},
    {{"--render", "menu", "--rows", "51"}, "'--rows' takes 25 to 50, not '51'"},
    {{"--render", "menu", "--rows", "3x"}, "not '3x'"},
    {{"--render", "menu", "--rows="}, "not ''"},
    {{"--render", "menu", "--format", "gif"}, "unknown format 'gif'"},
    {{"--palette", "cga"}, "unknown palette 'cga'"},
    {{"--help=yes"}, "'--help' takes no value"},
    {{"--check"}, "'--check' needs a FILE"},
    {{"--check", "--"}, "'--check' needs a FILE"},
    {{"a.col", "b.col"}, "one FILE at most, not also 'b.col'"},
    {{"--print", "a.col", "b.col"}, "one FILE at most"},
    {{"--check", "a.col", "--print"}, "'--print' cannot go with another command option"},
    {{"--render", "menu", "--check", "a"}, "'--check' cannot go with another command option"},
    {{"--rows", "30"}, "'--rows' goes only with '--render'"},
    {{"--print", "--format", "svg"}, "'--format' goes only with '--render'"},
    {{"--bogus", "--help"}, "unknown option '--bogus'"},
    {{"--render", "menu", "--view", "normal"}, "unknown view 'normal'"},
    {{"--render", "menu", "--view", "red"}, "unknown view 'red'"},
    {{"--print", "--view", "protan"}, "'--view' goes only with '--render', '--contrast' or '--fix'"},
    {{"--view", "protan"}, "'--view' goes only with"},
    {{"--scheme", "sepia"}, "unknown scheme 'sepia' for '--scheme' (built-in, high-contrast, amber, green, calm, colour-safe)"},
    {{"--scheme"}, "'--scheme' needs a value (NAME)"},
    {{"--print", "--scheme", "amber", "a.col"}, "'--scheme' takes the place of FILE, not also 'a.col'"},
    {{"--check", "a.col", "--scheme", "amber"}, "'--scheme' does not go with '--check'"},
    {{"--schemes", "a.col"}, "'--schemes' takes no FILE"},
    {{"--fix", "--contrast"}, "'--contrast' cannot go with another command option"},
    {{"--contrast", "a.col", "b.col"}, "one FILE at most"},
    {{"--contrast", "--print"}, "'--print' cannot go with another command option"},
    // What the user typed is shown with its control bytes and invalid UTF-8 escaped.
    {{"--no\x1b[2Jsuch"}, "unknown option '--no\\x1B[2Jsuch'"},
    {{"--render", "me\x07nu"}, "unknown screen 'me\\x07nu'"},
    {{"--render", "menu", "--format", "sv\ng"}, "unknown format 'sv\\ng'"},
    {{"--palette", "vga\xff\x7f"}, "unknown palette 'vga\\xFF\\x7F'"},
    {{"a.col", "b\x1b]0;x\x07.col"}, "not also 'b\\x1B]0;x\\x07.col'"},
    {{"--render", "caf\xc3\xa9"}, "unknown screen 'caf\xc3\xa9'"},
};
// clang-format on

TEST(CommandLineTest, AcceptedCommandLines) {
  for (const ParseCase& c : kAccepted) {
    std::string shown;
    for (std::string_view a : c.args) shown += " " + std::string(a);
    SCOPED_TRACE("hueforge" + shown);
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.files, c.files);
    EXPECT_EQ(line.screen, c.screen);
    EXPECT_EQ(line.rows, c.rows);
    EXPECT_EQ(line.format, c.format);
    EXPECT_EQ(line.palette, c.palette);
    EXPECT_EQ(line.view, c.view);
    EXPECT_EQ(line.scheme, c.scheme);
  }
}

TEST(CommandLineTest, RejectedCommandLinesGiveOneLineWithAHint) {
  // Only the part that names the mistake is compared, so the rest of the wording may change. The
  // beginning, the closing hint and the lack of control characters are required of each error
  // alike.
  for (const auto& [args, named] : kRejected) {
    std::string shown;
    for (std::string_view a : args) shown += " " + std::string(a);
    SCOPED_TRACE("hueforge" + shown);
    const std::string error = ParseCommandLine(args).error;
    EXPECT_TRUE(error.starts_with("hueforge: ")) << error;
    EXPECT_NE(error.find(named), std::string::npos) << error;
    EXPECT_TRUE(error.ends_with("(see 'hueforge --help')")) << error;
    EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char c) {
      // The cast matters where char is signed: the byte 0xC3 of a valid "é" would be -61 there and
      // count as below 32. Bytes from 128 up are allowed, since valid UTF-8 is shown as typed. A
      // newline is below 32, so this also keeps the error to one line.
      return static_cast<unsigned char>(c) < 32 || c == 127;
    })) << error;
  }
}

TEST(CommandLineTest, UsageNamesEveryOptionAndScreenOnALineOfItsOwn) {
  const std::string usage = UsageText();
  for (std::string_view option :
       {"  -h, --help ", "  -V, --version ", "      --check FILE... ", "      --print [FILE] ",
        "      --contrast [FILE] ", "      --fix [FILE] ", "      --scheme NAME ",
        "      --schemes ", "      --render SCREEN ", "      --rows N ", "      --format F ",
        "      --view V ", "      --palette P ", "      -- "})
    EXPECT_NE(usage.find("\n" + std::string(option)), std::string::npos) << option;
  for (std::string_view screen : PictureScreenNames())
    EXPECT_NE(usage.find(screen), std::string::npos) << screen;
  EXPECT_TRUE(usage.starts_with("Usage: hueforge [OPTIONS] [FILE]\n"));
  for (std::size_t start = 0, end; start < usage.size(); start = end + 1) {
    end = usage.find('\n', start);
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
  }
  EXPECT_EQ(VersionText(), "hueforge 1.13\n");
}

// The manual page is written by hand: it must name the version the program says it is, and
// every option the usage names.
TEST(CommandLineTest, TheManualPageNamesThisVersionAndEveryOption) {
  std::ifstream in(HUEFORGE_MANUAL_PAGE);
  ASSERT_TRUE(in) << HUEFORGE_MANUAL_PAGE;
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string version = VersionText();
  version.pop_back();
  EXPECT_NE(page.find(".TH HUEFORGE 1 "), std::string::npos);
  EXPECT_NE(page.find("\"" + version + "\""), std::string::npos) << version;
  for (std::string_view option : {"help", "version", "check", "print", "contrast", "fix", "scheme",
                                  "schemes", "render", "rows", "format", "view", "palette"})
    EXPECT_NE(page.find("\\-\\-" + std::string(option)), std::string::npos) << option;
}

}  // namespace
