#include "app/check_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"
#include "textscreen/text.h"

namespace {

struct KeySeen {
  Slot slot;
  std::string lineSeen;  // the line as the key's test saw it
  ColorValue value;
};

// What the check has learnt of one file so far.
struct FileCheck {
  std::string name;
  std::string report;
  int lineNumber = 0;
  std::string lineText;
  std::vector<KeySeen> keys;  // found in the current line, in the order they were tested
  std::array<int, kSlotCount> setOnLine{};
};

std::string Key(Slot slot) { return std::string(InfoOf(slot).key); }
std::string Number(long long n) { return IntToText(n); }

void Say(FileCheck& check, std::string_view message) {
  check.report += check.name + ":" + Number(check.lineNumber) + ": " + std::string(message) + "\n";
}

void Note(FileCheck& check, std::string_view message) {
  check.report += check.name + ": " + std::string(message) + "\n";
}

bool IsBlankLine(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The text after the key in the line as written, without the blanks around it.
std::string WrittenValue(std::string_view lineSeen, Slot slot) {
  const std::size_t at = lineSeen.find(InfoOf(slot).key);
  if (at == std::string_view::npos) return {};
  std::string_view rest = lineSeen.substr(at + InfoOf(slot).key.size());
  const std::size_t first = rest.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  rest = rest.substr(first, rest.find_last_not_of(' ') - first + 1);
  return std::string(rest);
}

// Why a key's value is not the one written; empty when it is.
std::string ValueProblem(const KeySeen& k) {
  const std::string key = Key(k.slot);
  const std::string stripped = StripChar('A', ' ', k.lineSeen);
  const std::string gets = "; it gets " + Number(k.value);
  if (!stripped.starts_with(key)) return "text before " + key + gets;
  const std::string rest = stripped.substr(key.size());
  const std::string written = WrittenValue(k.lineSeen, k.slot);
  const std::optional<std::int64_t> number = ParseInteger(rest);
  if (rest.empty()) return key + " has no value" + gets;
  if (!number) return key + ": the value '" + written + "' cannot be read" + gets;
  if ((*number & 0xFFFF) == 0) return key + ": a value of 0 means not set" + gets;
  if (written.find(' ') != std::string::npos)
    return key + ": the blanks in '" + written + "' are dropped" + gets;
  if (*number < 0 || *number > 255) {
    std::string message = key + ": the value " + written + " is outside 0 to 255";
    return *number == k.value ? message : message + "; it is kept as " + Number(k.value);
  }
  return {};
}

void ReportKey(FileCheck& check, const KeySeen& k) {
  if (const std::string problem = ValueProblem(k); !problem.empty()) Say(check, problem);
  int& earlier = check.setOnLine[k.slot];
  if (earlier != 0)
    Say(check, Key(k.slot) + " is set again (line " + Number(earlier) + " set it before); " +
                   "this line wins");
  earlier = check.lineNumber;
}

bool WrittenIn(std::string_view text, Slot slot) {
  const SlotInfo& info = InfoOf(slot);
  return info.searchWithBlank ? text.find(std::string(info.key) + " ") != std::string_view::npos
                              : text.find(info.key) != std::string_view::npos;
}

// Keys written in the line that no test found, because an earlier key's value took them in.
void ReportKeysNotRead(FileCheck& check) {
  for (int s = 0; s < kSlotCount; ++s) {
    const auto slot = static_cast<Slot>(s);
    if (!WrittenIn(check.lineText, slot)) continue;
    const bool tested = std::any_of(check.keys.begin(), check.keys.end(),
                                    [slot](const KeySeen& k) { return k.slot == slot; });
    if (!tested)
      Say(check,
          Key(slot) + " is not read: it is part of the value of " + Key(check.keys.front().slot));
  }
}

void FinishLine(FileCheck& check) {
  if (check.lineNumber == 0) return;
  if (check.keys.empty()) {
    if (!IsBlankLine(check.lineText) && !check.lineText.starts_with(";"))
      Say(check, "no known key; the line changes nothing");
    return;
  }
  if (check.lineText.starts_with(";"))
    Say(check, "a comment line, read for its keys because it is the last line");
  for (const KeySeen& k : check.keys) ReportKey(check, k);
  ReportKeysNotRead(check);
  check.keys.clear();
}

void OnLine(void* context, int number, std::string_view text) {
  auto& check = *static_cast<FileCheck*>(context);
  FinishLine(check);
  check.lineNumber = number;
  check.lineText = std::string(text);
}

void OnKey(void* context, Slot slot, std::string_view lineSeen, ColorValue value) {
  static_cast<FileCheck*>(context)->keys.push_back({slot, std::string(lineSeen), value});
}

void ReportMissingKeys(FileCheck& check) {
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    if (check.setOnLine[slot] == 0)
      Note(check, Key(slot) + " is missing; it gets " + Number(ValueOf(slot)));
  }
}

// Notes on the bytes themselves: how lines end, a byte-order mark, a Ctrl+Z before the end.
void ReportBytes(FileCheck& check, std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF"))
    Note(check, "the file starts with a UTF-8 byte-order mark");
  const std::size_t ctrlZ = bytes.find('\x1A');
  if (ctrlZ != std::string_view::npos && ctrlZ + 1 < bytes.size())
    Note(check, "a Ctrl+Z at byte " + Number(static_cast<long long>(ctrlZ) + 1) +
                    " ends the file; the " +
                    Number(static_cast<long long>(bytes.size() - ctrlZ - 1)) +
                    " bytes after it are not read");
  const std::string_view text = bytes.substr(0, ctrlZ);
  int lfAlone = 0, crAlone = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++lfAlone;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++crAlone;
  }
  if (lfAlone > 0) Note(check, Number(lfAlone) + " line ends are LF alone, not CR LF");
  if (crAlone > 0) Note(check, Number(crAlone) + " line ends are CR alone, not CR LF");
  if (!text.empty() && text.back() != '\n' && text.back() != '\r')
    Note(check, "the last line has no line end");
}

// Reads the whole file for the notes on its bytes; the reason when it cannot be read.
std::string ReadBytes(const std::string& name, std::string& bytes) {
  if (std::string why = ReadProblem(name); !why.empty()) return why;
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::strerror(errno);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return "a read failed";
  return {};
}

int CheckFile(const std::string& name, std::string& out) {
  FileCheck check;
  check.name = name;
  std::string bytes;
  if (const std::string why = ReadBytes(name, bytes); !why.empty()) {
    Note(check, "cannot be read: " + why);
    out += check.report;
    return kCheckUnreadableStatus;
  }
  ResetColorConfig();
  ReadConfigPathWatched(name, {.context = &check, .line = OnLine, .key = OnKey});
  FinishLine(check);
  ReportMissingKeys(check);
  ReportBytes(check, bytes);
  out += check.report;
  return check.report.empty() ? kCheckCleanStatus : kCheckReportedStatus;
}

}  // namespace

std::string ReadProblem(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  TestConfigPath(name);
  if (!Run.ConfigFileExists) return std::strerror(EACCES);
  return {};
}

int CheckColorFiles(std::span<const std::string> files, std::string& out) {
  int status = kCheckCleanStatus;
  for (const std::string& name : files) status = std::max(status, CheckFile(name, out));
  return status;
}
