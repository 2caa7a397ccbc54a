// How long reading a large or odd colour file takes and how much memory it needs, beside grep
// looking for the 35 keys in the same files. Each read runs in a fresh process so that its peak
// memory is its own. The reader tests each key on each line as its rule states it; the times are
// for the record, linear in the file's size.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"

extern char** environ;

namespace {

constexpr std::size_t kFileBytes = 50u << 20;
constexpr int kRounds = 5;

struct Figures {
  double seconds = 1e9;
  long peakKb = 0;
};

// Writes a file of kFileBytes in pieces, each piece made by next().
template <typename Next>
void MakeFile(const std::string& name, Next next) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  std::size_t written = 0;
  while (written < kFileBytes) {
    const std::string piece = next();
    const std::size_t n = std::min(piece.size(), kFileBytes - written);
    out.write(piece.data(), static_cast<std::streamsize>(n));
    written += n;
  }
}

std::string RandomBlock(std::mt19937& random, bool withoutCtrlZ) {
  std::string block(1 << 16, '\0');
  for (char& c : block) {
    auto byte = static_cast<unsigned char>(random());
    if (withoutCtrlZ && byte == 26) byte = 27;
    c = static_cast<char>(byte);
  }
  return block;
}

// The lines of a key file, cycling through the keys, values cycling through 1 to 255.
std::string KeyLines(const char* lineEnd) {
  std::string block;
  for (int i = 0; i < 4096; ++i)
    block += std::string(InfoOf(static_cast<Slot>(i % kSlotCount)).key) + " " +
             std::to_string(i % 255 + 1) + lineEnd;
  return block;
}

// Standard output goes to a pipe that is read to its end: on /dev/null grep would stop at its
// first match.
Figures Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  ::close(out[1]);
  char sink[4096];
  while (::read(out[0], sink, sizeof sink) > 0) {}
  ::close(out[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {  // grep -c says 1 for no match
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  return {took.count(), usage.ru_maxrss};
}

Figures Best(const std::vector<std::string>& args) {
  Figures best;
  for (int round = 0; round < kRounds; ++round) {
    const Figures f = Spawn(args);
    best.seconds = std::min(best.seconds, f.seconds);
    best.peakKb = std::max(best.peakKb, f.peakKb);
  }
  return best;
}

int ReadOne(const char* name) {
  Run.configFileName = name;
  TestConfigFile(Run.configFileName);
  ReadConfigFile(Run.configFileName);
  return Run.configFileExists ? 0 : 1;
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--read") return ReadOne(argv[2]);

  const std::string self = SelfPath();
  std::string dir = (std::filesystem::temp_directory_path() / "hueforge-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return 1;
  std::filesystem::current_path(dir);
  {
    std::ofstream keys("keys.txt");
    for (const SlotInfo& info : SlotTable) keys << info.key << "\n";
  }
  std::mt19937 random(1);
  struct Case {
    const char* name;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"nocr.col", "50 MB of key lines ended by LF alone, no CR"},
      {"lines.col", "50 MB of short key lines ended by CR LF"},
      {"random.col", "50 MB random binary (the first Ctrl+Z ends the read)"},
      {"random26.col", "50 MB random binary without Ctrl+Z"},
  };
  const std::string lf = KeyLines("\n"), crlf = KeyLines("\r\n");
  MakeFile("nocr.col", [&] { return lf; });
  MakeFile("lines.col", [&] { return crlf; });
  MakeFile("random.col", [&] { return RandomBlock(random, false); });
  MakeFile("random26.col", [&] { return RandomBlock(random, true); });

  std::printf("%-54s %10s %10s %10s %7s\n", "file", "read ms", "peak KB", "grep ms", "ratio");
  for (const Case& c : cases) {
    const Figures read = Best({self, "--read", c.name});
    const Figures grep = Best({"/usr/bin/grep", "-c", "-F", "-f", "keys.txt", c.name});
    std::printf("%-54s %10.1f %10ld %10.1f %7.2f\n", c.what, read.seconds * 1e3, read.peakKb,
                grep.seconds * 1e3, read.seconds / grep.seconds);
  }
  std::printf("target: peak memory under 8192 KB, whatever the file\n");
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
