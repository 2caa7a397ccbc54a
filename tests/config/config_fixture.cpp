#include "config_fixture.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"
#include "config/save_prompt.h"
#include "textscreen/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace fs = std::filesystem;

void ResetProgramState() {
  ResetColorConfig();
  ResetRunState();
  Offered = SaveOffer{};
  LastReadFile = ReadFileIdentity{};
  ResetKeyboard();
  ResetScreen(25);
  ResetConsole(24);
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : " ") + name;
  return out;
}

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  out.close();
  return out.good();
}

bool EnterUserNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  return WriteProcFile("/proc/self/setgroups", "deny") &&
         WriteProcFile("/proc/self/uid_map",
                       std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         WriteProcFile("/proc/self/gid_map",
                       std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

}  // namespace

bool EnterPrivateMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0 && !EnterUserNamespace()) return false;
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

ChildResult RunInChild(const std::function<void()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], STDOUT_FILENO);
    body();
    std::fflush(stdout);
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildResult result;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
    result.output.append(chunk, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

void ConfigDirTest::SetUp() {
  ResetProgramState();
  previous_ = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "hueforge-config-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  fs::current_path(dir_);
}

void ConfigDirTest::TearDown() {
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
  ResetProgramState();
}

// A bind mount of dir over itself, read-only, in a mount namespace of the calling process alone.
bool MakeReadOnly(const std::string& dir) {
  return EnterPrivateMountNamespace() &&
         ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// A tiny file system holding the old file and then filled to the last byte.
bool MakeFullDisk(const std::string& dir, const std::string& oldName, const std::string& oldText) {
  if (!EnterPrivateMountNamespace() || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
    return false;
  WriteBytes(dir + "/" + oldName, oldText);
  FILE* filler = std::fopen((dir + "/filler").c_str(), "wb");
  if (filler == nullptr) return false;
  std::setvbuf(filler, nullptr, _IONBF, 0);
  const std::string block(512, 'f');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {}
  std::fputc('f', filler);  // the last bytes of a partly used block
  std::fclose(filler);
  return true;
}
