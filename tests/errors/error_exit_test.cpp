// How the program ends through the report: status, output and address, in a child process each.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_end.h"
#include "errors/error_report.h"
#include "errors/fault_address.h"
#include "terminal/console.h"
#include "textscreen/fatal.h"
#include "textscreen/sgr.h"

namespace {

constexpr const char* kBugLine = "bug at ";
constexpr const char* kPleaseReport = "Please report this bug..\n";

// A page that may not be touched: a real protection fault, which no sanitizer check stands in
// front of (a null pointer would be caught by one).
int* ForbiddenPage() {
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) std::abort();
  return static_cast<int*>(page);
}

int* volatile Nowhere = ForbiddenPage();
volatile int DepthLimit = 1 << 30;

[[gnu::noinline]] void WriteThroughNull() { *Nowhere = 1; }

[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth < DepthLimit) return Recurse(depth + 1) + frame[0];
  return frame[0];
}

[[gnu::noinline]] void ThrowRuntimeError() { throw std::runtime_error("unexpected"); }

[[gnu::noinline]] void IndexOutOfRange() {
  std::vector<int> values(3);
  volatile std::size_t index = 7;
  (void)values.at(index);
}

std::string MessageLine(int number, const std::string& message) {
  return "errornumber uh uh error " + std::to_string(number) + " and this means : " + message +
         "\n";
}

bool HasLine(const std::string& text, const std::string& line) {
  return text.starts_with(line + "\n") || text.find("\n" + line + "\n") != std::string::npos;
}

// The test framework catches what a test body throws; a thread of its own lets an exception
// reach the top of its stack uncaught, as it would in the program.
void* RunFunction(void* function) {
  reinterpret_cast<void (*)()>(function)();
  return nullptr;
}

void RunUncaught(void (*function)()) {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, RunFunction, reinterpret_cast<void*>(function)) != 0)
    std::abort();
  pthread_join(thread, nullptr);
}

[[gnu::noinline]] void ThrowBadAlloc() { throw std::bad_alloc(); }

// The address a report carries: none, the one the end was given, or the code found at a fault
// or a throw.
enum class Address { None, Given, Found };
using enum Address;

struct ExitCase {
  const char* name;
  std::function<void()> body;
  int number;
  const char* message;
  Address address;
};

// Where the system does not tell code addresses, a fault or a throw is reported without one.
bool AddressesKnownHere() {
  FindProgramImage();
  return CodeAddressesKnown();
}

void ExpectReport(const ExitCase& c, const ChildEnd& end) {
  SCOPED_TRACE(c.name);
  const bool address =
      c.address == Address::Given || (c.address == Address::Found && AddressesKnownHere());
  ASSERT_TRUE(end.exited) << "signal " << end.signal << " status " << end.status;
  EXPECT_EQ(end.status, c.number & 0xFF);
  EXPECT_NE(end.text.find(MessageLine(c.number, c.message)), std::string::npos) << end.text;
  EXPECT_TRUE(HasLine(end.text, c.message)) << end.text;
  EXPECT_EQ(end.text.find(kBugLine) != std::string::npos, address) << end.text;
  EXPECT_EQ(end.text.ends_with(kPleaseReport), address) << end.text;
}

TEST(ErrorExit, EndsThroughTheReport) {
  const ExitCase kCases[] = {
      {"range check", [] { EndWithError(201, 0x0012'03AF); }, 201, "Range check error", Given},
      {"file error while writing", [] { EndWithFileError(EROFS, true); }, 150,
       "Disk is write-protected", None},
      {"file error while reading", [] { EndWithFileError(EIO, false); }, 100, "Disk read error",
       None},
      {"terminal output failed", [] { Fatal(160); }, 160, "Write fault", None},
      {"Ctrl+C read as a key", [] { Fatal(255); }, 255, "Control Break pressed", None},
      {"SIGINT", [] { ::kill(::getpid(), SIGINT); }, 255, "Control Break pressed", None},
      {"SIGTERM", [] { ::kill(::getpid(), SIGTERM); }, 255, "Control Break pressed", None},
      {"SIGHUP", [] { ::kill(::getpid(), SIGHUP); }, 255, "Control Break pressed", None},
      {"SIGQUIT", [] { ::kill(::getpid(), SIGQUIT); }, 255, "Control Break pressed", None},
      {"SIGUSR1", [] { ::kill(::getpid(), SIGUSR1); }, 255, "Control Break pressed", None},
      {"SIGALRM", [] { ::kill(::getpid(), SIGALRM); }, 255, "Control Break pressed", None},
      {"SIGXCPU", [] { ::kill(::getpid(), SIGXCPU); }, 255, "Control Break pressed", None},
      {"memory fault", [] { WriteThroughNull(); }, 216, "General Protection fault", Found},
      {"stack overflow", [] { (void)Recurse(0); }, 216, "General Protection fault", Found},
      {"abort", [] { std::abort(); }, 204, "Invalid pointer operation", Found},
      {"uncaught exception", [] { RunUncaught(ThrowRuntimeError); }, 217, "Unknown Error", Found},
      {"uncaught bad_alloc", [] { RunUncaught(ThrowBadAlloc); }, 203, "Heap overflow error", Found},
      {"uncaught out_of_range", [] { RunUncaught(IndexOutOfRange); }, 201, "Range check error",
       Found},
  };
  for (const ExitCase& c : kCases) ExpectReport(c, RunWithErrorReport(c.body));
}

#if defined(__x86_64__) || defined(__i386__)
// Written in assembly so that no compiler check stands in front of the processor's own trap.
[[gnu::noinline]] void DivideByZero() {
  int quotient = 1;
  int zero = 0;
  asm volatile("cltd\n\tidivl %1" : "+a"(quotient) : "r"(zero) : "edx", "cc");
}

TEST(ErrorExit, IntegerDivisionByZero) {
  ExpectReport({"division", [] { DivideByZero(); }, 200, "Division by zero", Found},
               RunWithErrorReport([] { DivideByZero(); }));
}

TEST(ErrorExit, InvalidInstruction) {
  ExpectReport({"ud2", [] {}, 216, "General Protection fault", Found},
               RunWithErrorReport([] { asm volatile("ud2"); }));
}
#endif

TEST(ErrorExit, FaultAddressIsTheFaultingCodeInTheImage) {
  if (!AddressesKnownHere()) GTEST_SKIP() << "this system tells no code addresses";
  const ChildEnd end = RunWithErrorReport([] { WriteThroughNull(); });
  const auto function =
      static_cast<long long>(ImageOffset(reinterpret_cast<std::uintptr_t>(&WriteThroughNull)));
  const long long reported = BugAddress(end.text);
  EXPECT_GE(reported, function) << end.text;
  EXPECT_LT(reported, function + 1024) << end.text;
}

TEST(ErrorExit, ThrowAddressIsTheThrowingFunction) {
  if (!AddressesKnownHere()) GTEST_SKIP() << "this system tells no code addresses";
  const ChildEnd end = RunWithErrorReport([] { RunUncaught(ThrowRuntimeError); });
  const auto function =
      static_cast<long long>(ImageOffset(reinterpret_cast<std::uintptr_t>(&ThrowRuntimeError)));
  const long long reported = BugAddress(end.text);
  EXPECT_GE(reported, function) << end.text;
  EXPECT_LT(reported, function + 1024) << end.text;
}

TEST(ErrorExit, ReportIsInTheConsoleColors) {
  const ChildEnd end = RunWithErrorReport([] {
    SetTextColor(14);
    SetTextBackground(1);
    EndWithError(255);
  });
  const std::string color(SgrFull(0x1E, SgrStyle{}).View());
  const std::string reset = "\x1b[0m\n";
  EXPECT_EQ(end.output, "\n" + color + "This is cool! We've found an error. Uhh uhh uhhuhh..." +
                            reset + color + "Shut up Beavis! This really sucks!" + reset + color +
                            "The person running this program happened to get an" + reset + color +
                            "errornumber uh uh error 255 and this means : Control Break pressed" +
                            reset + color +
                            "If it's really important, please notify the author of this!" + reset +
                            color + "Control Break pressed" + reset);
}

TEST(ErrorExit, NormalEndsPrintNothing) {
  const std::function<void()> kBodies[] = {
      [] { EndWithError(0); },
      [] { std::exit(0); },
  };
  for (const auto& body : kBodies) {
    const ChildEnd end = RunWithErrorReport(body);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.output, "");
  }
}

// An error whose low eight bits are zero must not look like success to the shell.
TEST(ErrorExit, NumberWithZeroLowBitsStillFails) {
  const ChildEnd end = RunWithErrorReport([] { EndWithError(256); });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.text.find(MessageLine(256, "Invalid DOS version")), std::string::npos);
}

// A signal while a new file is half written takes that file away with it.
TEST(ErrorExit, RemovesTheFileGivenForAnAbnormalEnd) {
  char dir[] = "/tmp/hueforge-leftover-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string half = std::string(dir) + "/half.tmp";
  const std::string kept = std::string(dir) + "/kept.tmp";
  for (const std::string& path : {half, kept}) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  const ChildEnd end = RunWithErrorReport([&] {
    RemoveOnAbnormalEnd(kept.c_str());
    RemoveOnAbnormalEnd(nullptr);
    RemoveOnAbnormalEnd(half.c_str());
    ::raise(SIGTERM);
  });
  EXPECT_EQ(end.status, 255);
  EXPECT_NE(::access(half.c_str(), F_OK), 0);
  EXPECT_EQ(::access(kept.c_str(), F_OK), 0);
  ::unlink(kept.c_str());
  ::rmdir(dir);
}

// A command whose output is its result ends a failed file operation with a line of its own on
// standard error: nothing of the report goes into the output.
TEST(ErrorExit, AFileErrorEndsWithTheCommandsOwnLineWhenOneIsSet) {
  const ChildEnd own = RunWithErrorReport([] {
    SetFileErrorEnd("hueforge: cannot read 'x.col'", 2);
    EndWithFileError(EIO, false);
  });
  EXPECT_TRUE(own.exited);
  EXPECT_EQ(own.status, 2);
  EXPECT_EQ(own.output, "");
  const ChildEnd report = RunWithErrorReport([] {
    SetFileErrorEnd("hueforge: cannot read 'x.col'", 2);
    SetFileErrorEnd("", 0);
    EndWithFileError(EIO, false);
  });
  EXPECT_EQ(report.status, 100);
  EXPECT_NE(report.text.find(MessageLine(100, "Disk read error")), std::string::npos);
}

}  // namespace
