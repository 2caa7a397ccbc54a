/*
 * Learns a process's state by running ps, so a look costs a new process; a timed wait looks like
 * an endless one here, which is why the quiet time is not zero.
 */
#include <cstdio>
#include <string>

#include "support/process_view.h"

const int kQuietBeforeIdleMs = 200;

char ProcessState(pid_t pid) {
  const std::string command = "ps -o state= -p " + std::to_string(pid) + " 2>/dev/null";
  FILE* ps = ::popen(command.c_str(), "r");
  if (ps == nullptr) return '?';
  int first = std::fgetc(ps);
  while (first == ' ') first = std::fgetc(ps);
  ::pclose(ps);
  return first == EOF || first == '\n' ? '?' : static_cast<char>(first);
}

bool WaitsForInput(pid_t pid) { return ProcessState(pid) == 'S'; }

bool SystemCallsVisible() { return false; }

bool BlockedInWrite(pid_t) { return false; }
