#pragma once
// Shared by the colour-file tests: a fresh temporary directory as the current directory, the
// program-wide state reset, small fixture files, and running code that may end the program in
// a child process.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "program_state.h"

void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);
// Names in a directory, sorted.
std::string ListDirectory(const std::string& path);

// Gives the calling process a mount namespace of its own, with mounts that do not reach the
// rest of the system: directly for root, else inside a user namespace of its own, where an
// unprivileged user may mount as well. A read-only bind mount or a full tmpfs made there binds
// root too. False when the system allows neither.
bool EnterPrivateMounts();

// In a private mount namespace (see above): dir becomes a read-only bind mount of itself, or a
// tiny file system holding the old file and then filled to the last byte.
bool MakeReadOnly(const std::string& dir);
bool MakeFullDisk(const std::string& dir, const std::string& oldName, const std::string& oldText);

struct ChildResult {
  int exitCode = -1;   // -1 when the child did not exit normally
  std::string output;  // what it wrote to standard output
};
// Runs body in a forked child with its standard output captured; a body that returns exits 0.
ChildResult RunInChild(const std::function<void()>& body);

class ConfigDirTest : public ::testing::Test {
 protected:
  // The table as a start-up without a colour file leaves it: the defaults and the fix-ups.
  static void ReadWithoutAFile();
  void SetUp() override;
  void TearDown() override;
  std::string dir_;  // the temporary directory, now the current one
 private:
  std::string previous_;
};
