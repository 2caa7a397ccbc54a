/*
 * Builds a temporary directory of real files, directories, links and fifos for a test and removes
 * it with the object. A failed system call while building throws, so a test does not run on half a
 * tree. Unprivileged gives up root's effective rights for its own lifetime; create it after the
 * entries and let it end before the tree.
 */
#include "temp_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr uid_t kNobody = 65534;

void Check(bool ok, std::string_view what) {
  if (!ok) throw std::runtime_error("test tree: " + std::string(what));
}

}  // namespace

TempTree::TempTree() {
  std::string pattern = (std::filesystem::temp_directory_path() / "picker-XXXXXX").string();
  // mkdtemp writes the final name into the string itself and makes the directory for its owner
  // only, so the chmod below opens it to the unprivileged user.
  Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  path = pattern;
  Check(chmod(path.c_str(), 0755) == 0, "chmod");
}

TempTree::~TempTree() {
  std::error_code ignored;
  // Give back search rights taken away by a test so that the tree can be removed.
  for (const auto& e : std::filesystem::recursive_directory_iterator(
           path, std::filesystem::directory_options::skip_permission_denied, ignored))
    if (e.is_directory(ignored) && !e.is_symlink(ignored)) chmod(e.path().c_str(), 0755);
  chmod(path.c_str(), 0755);
  std::filesystem::remove_all(path, ignored);
}

void TempTree::File(std::string_view name, std::string_view content, mode_t mode) const {
  const std::string full = path + "/" + std::string(name);
  const int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Check(fd >= 0, "create " + full);
  Check(write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()), "write");
  // Set last and on the open file, so that the umask does not alter the mode and a read-only file
  // can still be filled.
  Check(fchmod(fd, mode) == 0, "fchmod");
  close(fd);
}

void TempTree::Directory(std::string_view name, mode_t mode) const {
  const std::string full = path + "/" + std::string(name);
  Check(mkdir(full.c_str(), 0700) == 0 && chmod(full.c_str(), mode) == 0, "mkdir " + full);
}

void TempTree::Link(std::string_view name, std::string_view target) const {
  const std::string full = path + "/" + std::string(name);
  Check(symlink(std::string(target).c_str(), full.c_str()) == 0, "symlink " + full);
}

void TempTree::Fifo(std::string_view name) const {
  const std::string full = path + "/" + std::string(name);
  Check(mkfifo(full.c_str(), 0666) == 0, "mkfifo " + full);
}

Unprivileged::Unprivileged() {
  if (geteuid() != 0) return;
  // The group goes first, as changing it needs the rights that the user change gives up. The
  // destructor restores them in reverse.
  Check(setegid(kNobody) == 0 && seteuid(kNobody) == 0, "seteuid");
  dropped = true;
}

Unprivileged::~Unprivileged() {
  if (!dropped) return;
  // A destructor cannot report failure by throwing, and later tests would run as the wrong user.
  if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
}
