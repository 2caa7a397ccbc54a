// The load command on a directory of 100,000 colour files: the time from L to the first drawn
// list and the peak memory, beside find listing the same files with their times and sizes, and
// what one key costs in the open dialog with few and with many entries.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/load_alternative.h"
#include "picker/picker.h"
#include "picker/picker_dialog.h"
#include "program_state.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 100000;
constexpr int kRuns = 5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void MakeFiles(const std::string& dir) {
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = dir + "/scheme" + std::to_string(i) + ".COL";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || close(fd) != 0) {
      std::perror(name.c_str());
      std::exit(1);
    }
  }
}

// One run of `find dir -maxdepth 1 -iname '*.COL' -printf '%T@ %s %p\n' > /dev/null`: its time
// and its peak memory in kilobytes.
std::pair<double, long> TimeFind(const std::string& dir) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execlp("find", "find", dir.c_str(), "-maxdepth", "1", "-iname", "*.COL", "-printf",
           "%T@ %s %p\n", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {Seconds(Clock::now() - start), usage.ru_maxrss};
}

void StartScreen() {
  ResetProgramState(25);
  InitPicker();
}

// L with Esc as the first key: everything up to the first drawn list, then a close that puts
// the screen back.
double TimeLoadCommand() {
  StartScreen();
  KeyScript script;
  script.Codes({0x1B});
  const auto start = Clock::now();
  LoadAlternative(script.Input());
  return Seconds(Clock::now() - start);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct KeyFigure {
  const char* name;
  std::vector<int> codes;  // pressed in turn, over and over
};

// Nanoseconds per key with n entries in the open dialog.
double KeyCost(EntryIndex n, bool detailed, const KeyFigure& key) {
  StartScreen();
  PickerDialog d;
  d.settings = DefaultPickerSettings();
  d.settings.pickerColumns = 5;
  d.settings.pickerRows = 11;
  d.settings.pickerTop = 2;
  d.dirSpec = "/w/";
  d.fileMask = "*.COL";
  SetLayout(d, detailed);
  ComputeGeometry(d);
  d.putBackBeneath = [beneath = Screen.cells] { Screen.cells = beneath; };
  d.list.entries.resize(static_cast<std::size_t>(n), PickEntry{"scheme.COL", 1, 0, 0x20});
  RedrawList(d);
  HandlePickerKey(d, CodeOf(Keys::CtrlEnd));  // start from the end, where the arithmetic is busiest
  constexpr int kPresses = 20000;
  const auto start = Clock::now();
  for (int i = 0; i < kPresses; ++i)
    HandlePickerKey(d, key.codes[static_cast<std::size_t>(i) % key.codes.size()]);
  return Seconds(Clock::now() - start) * 1e9 / kPresses;
}

void PrintKeyCosts() {
  const KeyFigure keys[] = {
      {"Up/Down", {CodeOf(Keys::Up), CodeOf(Keys::Down)}},
      {"PgUp/PgDn", {CodeOf(Keys::PgUp), CodeOf(Keys::PgDn)}},
      {"Ctrl+Home/Ctrl+End", {CodeOf(Keys::CtrlHome), CodeOf(Keys::CtrlEnd)}},
      {"Home/End", {CodeOf(Keys::Home), CodeOf(Keys::End)}},
      {"Space (layout switch)", {CodeOf(Keys::Space)}},
  };
  std::printf("\nkey cost in the open dialog (ns per key, detailed / five columns)\n");
  std::printf("  %-24s %18s %18s\n", "key", "100 entries", "100,000 entries");
  for (const KeyFigure& key : keys)
    std::printf("  %-24s %8.0f / %7.0f %8.0f / %7.0f\n", key.name, KeyCost(100, true, key),
                KeyCost(100, false, key), KeyCost(kFiles, true, key), KeyCost(kFiles, false, key));
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "picker-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::string dir = pattern;
  MakeFiles(dir);
  std::filesystem::current_path(dir);
  const long peakBefore = PeakKilobytes();

  std::vector<double> load, find;
  long findPeak = 0;
  for (int run = 0; run < kRuns; ++run) {  // alternate, so that both see the same caches
    load.push_back(TimeLoadCommand());
    const auto [seconds, peak] = TimeFind(dir);
    find.push_back(seconds);
    findPeak = std::max(findPeak, peak);
  }
  const long peakAfter = PeakKilobytes();

  std::printf("directory of %d .COL files, %d runs each, medians\n", kFiles, kRuns);
  std::printf("  L to first drawn list:       %8.1f ms\n", Median(load) * 1e3);
  std::printf(
      "  find (names, times, sizes): %8.1f ms   find DIR -maxdepth 1 -iname '*.COL' "
      "-printf '%%T@ %%s %%p\\n' > /dev/null\n",
      Median(find) * 1e3);
  std::printf("  ratio:                       %8.2f (target at most 0.8)\n",
              Median(load) / Median(find));
  std::printf("  peak memory: program %ld KB (%ld KB before the picker ran), find %ld KB\n",
              peakAfter, peakBefore, findPeak);
  PrintKeyCosts();

  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
