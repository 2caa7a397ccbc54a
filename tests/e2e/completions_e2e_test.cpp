// The completions for bash, zsh and fish, each asked through its own shell: they offer the
// options of --help and, for each option's value, exactly the words the program takes there
// among those its --help names, so that no list goes stale; and file names for FILE.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "e2e/program_fixture.h"

#if !defined(HUEFORGE_COMPLETIONS) || !defined(HUEFORGE_BUILD_DIR)
#error "the build passes the folder of the completion files and its own"
#endif

namespace {

using Words = std::set<std::string>;

const std::string kDir = HUEFORGE_COMPLETIONS;

// The options --help lists, as they are typed.
Words HelpOptions() {
  Words options;
  std::istringstream help(UsageText());
  for (std::string line; std::getline(help, line);) {
    if (!line.starts_with("  ")) continue;
    std::istringstream left(line.substr(0, 24));
    for (std::string word; left >> word;) {
      if (word.ends_with(",")) word.pop_back();
      if (word.starts_with("-")) options.insert(word);
    }
  }
  return options;
}

// The options whose values are words, and what goes before them for the value to be read.
struct ValueOption {
  std::string option;
  std::vector<std::string> before;
};
const ValueOption kValueOptions[] = {{"--render", {}},
                                     {"--format", {"--render", "menu"}},
                                     {"--view", {"--render", "menu"}},
                                     {"--palette", {}},
                                     {"--scheme", {}}};

// Every word of --help that the program takes as the option's value.
Words AcceptedValues(const ValueOption& v) {
  Words accepted;
  std::string help = UsageText();
  for (char& ch : help)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-') ch = ' ';
  std::istringstream words(help);
  for (std::string word; words >> word;) {
    std::vector<std::string> args = v.before;
    args.push_back(v.option);
    args.push_back(word);
    const std::vector<std::string_view> views(args.begin(), args.end());
    if (ParseCommandLine(views).error.empty()) accepted.insert(word);
  }
  return accepted;
}

// The shell's path, or "" where it is not installed.
std::string ShellPath(const std::string& shell) {
  FILE* out = ::popen(("command -v " + shell + " 2> /dev/null").c_str(), "r");
  if (out == nullptr) return {};
  char path[4096] = {};
  const bool found = std::fgets(path, sizeof path, out) != nullptr;
  ::pclose(out);
  std::string text = found ? path : "";
  if (text.ends_with("\n")) text.pop_back();
  return text;
}
bool Installed(const char* shell) { return !ShellPath(shell).empty(); }

// The lines a command writes, each one word (up to a tab).
Words OutputWords(const std::string& command) {
  Words words;
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return words;
  std::string text;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  ::pclose(out);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) words.insert(line.substr(0, line.find('\t')));
  return words;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// What bash's completion offers for the words typed, the last one being completed.
Words BashOffers(const std::vector<std::string>& typed, const std::string& dir = kDir) {
  std::string words;
  for (const std::string& word : typed) words += Quoted(word) + " ";
  const std::string script = "source " + kDir + "/hueforge.bash; COMP_WORDS=(" + words +
                             "); COMP_CWORD=" + std::to_string(typed.size() - 1) +
                             "; _hueforge; printf \"%s\\n\" \"${COMPREPLY[@]}\"";
  return OutputWords("cd " + Quoted(dir) + " && LC_ALL=C.UTF-8 bash --norc -c " + Quoted(script));
}

// What fish's completion offers for the command line typed.
Words FishOffers(const std::string& line, const std::string& dir = kDir) {
  const std::string script = "source " + kDir + "/hueforge.fish; complete -C" + Quoted(line) + "";
  return OutputWords("cd " + Quoted(dir) + " && LC_ALL=C.UTF-8 HOME=" + Quoted(dir) +
                     " fish --no-config -c \"" + script + "\"");
}

Words WithPrefix(const Words& words, const std::string& prefix) {
  Words out;
  for (const std::string& w : words) out.insert(prefix + w);
  return out;
}

class CompletionsE2E : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    WriteFileBytes(dir_ + "/blue.COL", "");
    WriteFileBytes(dir_ + "/black.COL", "");
    std::filesystem::create_directory(dir_ + "/sub");
  }
  void TearDown() override { RemoveTree(dir_); }
  std::string dir_;
};

TEST_F(CompletionsE2E, BashOffersTheProgramsOwnWords) {
  if (!Installed("bash")) GTEST_SKIP() << "no bash (apt-get install bash)";
  EXPECT_EQ(OutputWords("bash --norc -c " +
                        Quoted("source " + kDir + "/hueforge.bash; complete -p hueforge")),
            Words{"complete -F _hueforge hueforge"});
  EXPECT_EQ(BashOffers({"hueforge", "--render", "m"}), (Words{"menu", "message"}));
  EXPECT_EQ(BashOffers({"hueforge", "--render", "mes"}), Words{"message"});
  EXPECT_EQ(BashOffers({"hueforge", "-"}), HelpOptions());
  for (const ValueOption& v : kValueOptions) {
    SCOPED_TRACE(v.option);
    EXPECT_EQ(BashOffers({"hueforge", v.option, ""}), AcceptedValues(v));
    EXPECT_EQ(BashOffers({"hueforge", v.option, "=", ""}), AcceptedValues(v));
  }
  EXPECT_EQ(BashOffers({"hueforge", "bl"}, dir_), (Words{"black.COL", "blue.COL"}));
  EXPECT_EQ(BashOffers({"hueforge", "--check", "blue.COL", "s"}, dir_), Words{"sub"});
  EXPECT_EQ(BashOffers({"hueforge", "--", "-"}, dir_), Words{});  // a file, not an option
}

TEST_F(CompletionsE2E, FishOffersTheProgramsOwnWords) {
  if (!Installed("fish")) GTEST_SKIP() << "no fish (apt-get install fish)";
  EXPECT_EQ(FishOffers("hueforge --render m"), (Words{"menu", "message"}));
  Words longOptions;
  for (const std::string& o : HelpOptions())
    if (o.starts_with("--") && o != "--") longOptions.insert(o);
  EXPECT_EQ(FishOffers("hueforge --"), longOptions);
  for (const ValueOption& v : kValueOptions) {
    SCOPED_TRACE(v.option);
    EXPECT_EQ(FishOffers("hueforge " + v.option + " "), AcceptedValues(v));
    EXPECT_EQ(FishOffers("hueforge " + v.option + "="),
              WithPrefix(AcceptedValues(v), v.option + "="));
  }
  EXPECT_EQ(FishOffers("hueforge bl", dir_), (Words{"black.COL", "blue.COL"}));
  EXPECT_EQ(FishOffers("hueforge --check blue.COL s", dir_), Words{"sub/"});
}

// An interactive zsh in a terminal, its completion system started with the file's folder first;
// an ambiguous TAB lists at once.
class ZshSession {
 public:
  explicit ZshSession(const std::string& dir) {
    WriteFileBytes(dir + "/.zshrc", "fpath=(" + kDir +
                                        " $fpath)\nautoload -Uz compinit\ncompinit -u -D\n"
                                        "PS1='%% '\nunsetopt beep list_ambiguous\n");
    PtyOptions options;
    options.argv = {ShellPath("zsh"), "-d", "-i"};
    options.workDir = dir;
    options.env = {"ZDOTDIR=" + dir, "HOME=" + dir, "LC_ALL=C.UTF-8"};
    started_ = s_.Start(options) && s_.WaitUntil([&] { return s_.RowText(1) == "%"; });
  }
  ~ZshSession() {
    s_.Send(
        "\x15"
        "exit\r");
    s_.WaitExit();
  }
  bool started() const { return started_; }
  // On an empty line at the top of a cleared screen (Ctrl+U, Ctrl+L), keys, then until shown.
  void Type(const std::string& keys, const std::function<bool()>& shown) {
    s_.Send("\x15\x0c");
    s_.WaitUntil([&] { return s_.RowText(1) == "%" && s_.RowText(2).empty(); });
    s_.Send(keys);
    s_.WaitUntil(shown, 5000);
  }
  // The line after TAB on what was typed (trailing blanks removed).
  std::string Completed(const std::string& typed) {
    Type(typed + "\t", [&] {
      const std::string line = s_.RowText(1);
      return line.starts_with("% " + typed) && line != "% " + typed;
    });
    return s_.RowText(1);
  }
  // The words TAB lists below the line.
  Words Listed(const std::string& typed) {
    Type(typed + "\t", [&] { return !s_.RowText(2).empty(); });
    Words listed;
    for (int r = 2; r <= s_.Rows(); ++r) {
      std::istringstream words(s_.RowText(r));
      for (std::string w; words >> w;) listed.insert(w);
    }
    return listed;
  }
  std::string Picture() const { return s_.Picture(); }

 private:
  PtySession s_;
  bool started_ = false;
};

TEST_F(CompletionsE2E, ZshOffersTheProgramsOwnWords) {
  if (!Installed("zsh")) GTEST_SKIP() << "no zsh (apt-get install zsh)";
  ZshSession zsh(dir_);
  ASSERT_TRUE(zsh.started()) << zsh.Picture();
  EXPECT_EQ(zsh.Completed("hueforge --render mes"), "% hueforge --render message") << zsh.Picture();
  EXPECT_EQ(zsh.Listed("hueforge --render m"), (Words{"menu", "message"})) << zsh.Picture();
  for (const ValueOption& v : kValueOptions) {
    SCOPED_TRACE(v.option);
    EXPECT_EQ(zsh.Listed("hueforge " + v.option + " "), AcceptedValues(v)) << zsh.Picture();
  }
  EXPECT_EQ(zsh.Completed("hueforge blu"), "% hueforge blue.COL") << zsh.Picture();
  EXPECT_EQ(zsh.Completed("hueforge --check blue.COL su"), "% hueforge --check blue.COL sub/")
      << zsh.Picture();
}

// make install puts each file where its shell looks under the prefix: bash-completion and fish
// in the data folders of XDG_DATA_DIRS, zsh in the site-functions of its fpath.
class InstalledCompletionsE2E : public CompletionsE2E {
 protected:
  void SetUp() override {
    CompletionsE2E::SetUp();
    prefix_ = dir_ + "/prefix";
    const std::string install = "cmake --install " + Quoted(HUEFORGE_BUILD_DIR) + " --prefix " +
                                Quoted(prefix_) + " > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
  }
  std::string DataDirs() const { return "XDG_DATA_DIRS=" + Quoted(prefix_ + "/share") + " "; }
  std::string prefix_;  // made in SetUp, inside the test's own folder
};

TEST_F(InstalledCompletionsE2E, BashCompletionLoadsIt) {
  const std::string loader = "/usr/share/bash-completion/bash_completion";
  if (!Installed("bash") || ::access(loader.c_str(), R_OK) != 0)
    GTEST_SKIP() << "no bash-completion (apt-get install bash-completion)";
  const std::string script =
      "source " + loader + "; __load_completion hueforge; complete -p hueforge";
  EXPECT_EQ(OutputWords(DataDirs() + "bash --norc -c " + Quoted(script)),
            Words{"complete -F _hueforge hueforge"});
}

// fish loads a command's completions once the command is found on the PATH.
TEST_F(InstalledCompletionsE2E, FishFindsIt) {
  if (!Installed("fish")) GTEST_SKIP() << "no fish (apt-get install fish)";
  const std::string path = "PATH=" + Quoted(prefix_ + "/bin") + ":\"$PATH\" ";
  EXPECT_EQ(OutputWords(DataDirs() + path + "HOME=" + Quoted(dir_) +
                        " fish -c 'complete -C\"hueforge --render mes\"'"),
            Words{"message"});
}

TEST_F(InstalledCompletionsE2E, ZshFindsItUnderTheDefaultPrefix) {
  if (!Installed("zsh")) GTEST_SKIP() << "no zsh (apt-get install zsh)";
  EXPECT_EQ(::access((prefix_ + "/share/zsh/site-functions/_hueforge").c_str(), R_OK), 0);
  EXPECT_TRUE(
      OutputWords("zsh -fc 'print -l $fpath'").contains("/usr/local/share/zsh/site-functions"));
}

}  // namespace
