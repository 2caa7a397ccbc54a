#pragma once
// Runs a piece of code in a child process that has the error report installed, and collects how
// the child ended and what it wrote on standard output.
#include <functional>
#include <string>

struct ChildEnd {
  bool exited = false;  // false: killed by a signal, or the body returned
  int status = -1;      // exit status when exited
  int signal = 0;       // the signal that killed it otherwise
  std::string output;   // as written, with its colour sequences
  std::string text;     // the same without them
};

// The body must end the process; one that returns counts as a failure. Each child has a
// deadline of its own.
ChildEnd RunWithErrorReport(const std::function<void()>& body);

// Output without its SGR sequences (ESC [ ... m).
std::string WithoutColors(const std::string& output);

// The address after "bug at " as a number, or -1 when there is no such line.
long long BugAddress(const std::string& output);
