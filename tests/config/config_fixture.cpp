#include "config_fixture.h"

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
#include "terminal/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#endif

namespace fs = std::filesystem;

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

void ConfigDirTest::ReadWithoutAFile() {
  ::Run.configFileName = "none.col";
  TestConfigFile(::Run.configFileName);
  ReadConfigFile(::Run.configFileName);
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

#if defined(__linux__)
namespace {

bool WriteProcSelf(const char* name, const std::string& text) {
  const std::string path = std::string("/proc/self/") + name;
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  const bool written = std::fputs(text.c_str(), file) >= 0;
  return std::fclose(file) == 0 && written;
}

}  // namespace

// A mount namespace of the calling process alone, its mounts not shared with the system's. An
// unprivileged user gets it inside a user namespace of its own, keeping its user and group ids;
// it may mount there, and what it mounts binds it as any file system would.
bool EnterPrivateMounts() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const bool entered =
      (uid == 0 && ::unshare(CLONE_NEWNS) == 0) ||
      (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteProcSelf("setgroups", "deny") &&
       WriteProcSelf("uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
       WriteProcSelf("gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"));
  return entered && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

namespace {

// The flags a remount must keep: inside a user namespace those of the outer mount are locked.
unsigned long LockedMountFlags(const std::string& dir) {
  struct statvfs fs {};
  if (::statvfs(dir.c_str(), &fs) != 0) return 0;
  unsigned long flags = 0;
  if ((fs.f_flag & ST_NOSUID) != 0) flags |= MS_NOSUID;
  if ((fs.f_flag & ST_NODEV) != 0) flags |= MS_NODEV;
  if ((fs.f_flag & ST_NOEXEC) != 0) flags |= MS_NOEXEC;
  if ((fs.f_flag & ST_NOATIME) != 0) flags |= MS_NOATIME;
  if ((fs.f_flag & ST_NODIRATIME) != 0) flags |= MS_NODIRATIME;
  if ((fs.f_flag & ST_RELATIME) != 0) flags |= MS_RELATIME;
  return flags;
}

}  // namespace

// A bind mount of dir over itself, read-only, seen by the calling process alone.
bool MakeReadOnly(const std::string& dir) {
  const unsigned long kept = LockedMountFlags(dir);
  return EnterPrivateMounts() &&
         ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | kept, nullptr) ==
             0;
}

// A tiny file system holding the old file and then filled to the last byte.
bool MakeFullDisk(const std::string& dir, const std::string& oldName, const std::string& oldText) {
  if (!EnterPrivateMounts() || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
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

#else
// Mount namespaces are Linux's: elsewhere the cases that need them are skipped.
bool EnterPrivateMounts() { return false; }
bool MakeReadOnly(const std::string&) { return false; }
bool MakeFullDisk(const std::string&, const std::string&, const std::string&) { return false; }
#endif
