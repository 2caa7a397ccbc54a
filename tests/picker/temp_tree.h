#pragma once
// A directory tree made by a test and removed after it, and a guard that drops root's rights
// so that "the user may not write it" means something when the tests run as root.
#include <sys/types.h>

#include <string>
#include <string_view>

struct TempTree {
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  std::string path;  // no trailing slash
  std::string Dir() const { return path + "/"; }

  void File(std::string_view name, std::string_view content = "", mode_t mode = 0666) const;
  void Directory(std::string_view name, mode_t mode = 0777) const;
  void Link(std::string_view name, std::string_view target) const;
  void Fifo(std::string_view name) const;
};

// While it lives, the effective user is an ordinary one when the test runs as root.
struct Unprivileged {
  Unprivileged();
  ~Unprivileged();
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;
  bool dropped = false;
};
