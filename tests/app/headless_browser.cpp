#include "headless_browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/pty_session.h"

namespace {

// Multiplied by 1000 for WaitForChild, which makes 90000 ms; a browser that takes longer counts as
// failed.
constexpr int kBrowserLimitSeconds = 90;

std::vector<std::string> BrowserArguments(const std::string& chromium, const std::string& profile,
                                          const std::string& shot, const std::string& file,
                                          int width, int height) {
  // The program path comes first because RunBrowser uses element 0 both as the file to execute and
  // as argv[0].
  std::vector<std::string> args = {
      chromium,
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-dev-shm-usage",
      "--hide-scrollbars",
      "--force-device-scale-factor=1",
      "--force-prefers-reduced-motion",
      "--user-data-dir=" + profile,
      "--window-size=" + std::to_string(width) + "," + std::to_string(height),
      "--screenshot=" + shot};
  // The sandbox needs an unprivileged user; as root the browser refuses to start with it.
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("file://" + std::filesystem::absolute(file).string());
  return args;
}

// Runs the browser with its output into `log`; true when it ended by itself with status 0.
bool RunBrowser(const std::vector<std::string>& args, const std::string& home,
                const std::string& log) {
  // The pointers refer to the strings in args, which must stay unchanged until execv; the closing
  // null pointer is how execv finds the end of the list.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  // Only the child's environment and descriptors change here. If execv fails, _exit leaves without
  // running the test program's exit handlers or flushing its copied buffers, and the parent sees
  // status 127 as a failure.
  if (pid == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::dup2(::open("/dev/null", O_RDONLY), 0);
    // Its caches and settings go into the case's own directory.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
      ::setenv(name, home.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  // The status is looked at only after a successful wait, and a browser killed by a signal fails
  // WIFEXITED.
  return WaitForChild(pid, kBrowserLimitSeconds * 1000, status) && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

std::string LogTail(const std::string& log) {
  const std::string all = ReadFileBytes(log);
  return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

}  // namespace

std::string FindChromium() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  // Earlier PATH directories win, and within one directory chromium is preferred to
  // chromium-browser.
  for (std::string dir; std::getline(dirs, dir, ':');)
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string candidate = dir + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  return {};
}

Screenshot ScreenshotOf(const std::string& chromium, const std::string& file, int width, int height,
                        std::string* why) {
  const std::string home = MakeTempDir(), shot = home + "/shot.png", log = home + "/browser.log";
  const bool ran = RunBrowser(
      BrowserArguments(chromium, home + "/profile", shot, file, width, height), home, log);
  Screenshot picture = ran ? ReadPngFile(shot) : Screenshot{};
  if (picture.width == 0) *why = "the browser gave no screenshot: " + LogTail(log);
  RemoveTree(home);
  return picture;
}
