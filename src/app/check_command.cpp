#include "app/check_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"
#include "textscreen/fd_io.h"
#include "textscreen/text.h"

namespace {

// What the check has learnt of one file so far.
struct FileCheck {
  std::string name;
  std::string report;
  std::array<std::size_t, kSlotCount> setOnLine{};  // 0: not set yet
};

std::string Key(Slot slot) { return std::string(InfoOf(slot).key); }
std::string Number(long long n) { return IntToText(n); }

void Say(FileCheck& check, std::size_t line, std::string_view message) {
  check.report +=
      check.name + ":" + Number(static_cast<long long>(line)) + ": " + std::string(message) + "\n";
}

void Note(FileCheck& check, std::string_view message) {
  check.report += check.name + ": " + std::string(message) + "\n";
}

bool IsBlankLine(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Where the reader finds the key in a line: its search text, with the blank of a key that
// starts a longer one.
std::size_t KeyPosition(std::string_view text, Slot slot) {
  const SlotInfo& info = InfoOf(slot);
  return info.searchWithBlank ? text.find(std::string(info.key) + " ") : text.find(info.key);
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A 0 is taken as not set: the line gives the key's reader fallback, which for a few keys is
// not the default that a file without the key gives.
std::string ZeroValueProblem(const SlotSetting& set, std::string_view written,
                             std::int64_t number) {
  const SlotInfo& info = InfoOf(set.slot);
  std::string problem = Key(set.slot) + ": ";
  if (number != 0) problem += "the value " + std::string(written) + " is 0 in 16 bits; ";
  problem += "a value of 0 means not set; it gets " + Number(set.value);
  if (info.defaultValue != set.value)
    problem += ", not the default " + Number(info.defaultValue) + " of a file without the key";
  return problem;
}

// Why the slot did not get the value written after its key; empty when it did.
std::string ValueProblem(std::string_view text, const SlotSetting& set) {
  const std::string key = Key(set.slot);
  const std::size_t at = KeyPosition(text, set.slot);
  // An earlier key's value rule took the blanks out of the line, and only that joined this key.
  const std::string gets = "; it gets " + Number(set.value);
  if (at == std::string_view::npos) return key + " is found only in the line without blanks" + gets;
  const std::string written = Trimmed(text.substr(at + key.size()));
  const std::optional<std::int64_t> number = ParseInteger(StripChar('A', ' ', written));
  if (set.fallback) {
    if (!Trimmed(text.substr(0, at)).empty()) return "text before " + key + gets;
    if (written.empty()) return key + " has no value" + gets;
    if (number) return ZeroValueProblem(set, written, *number);
    return key + ": the value '" + written + "' cannot be read" + gets;
  }
  if (written.find(' ') != std::string::npos)
    return key + ": the blanks in '" + written + "' are dropped" + gets;
  if (number && (*number < 0 || *number > 255)) {
    const std::string message = key + ": the value " + written + " is outside 0 to 255";
    return *number == set.value ? message : message + "; it is kept as " + Number(set.value);
  }
  return {};
}

void ReportSetting(FileCheck& check, const LineFacts& facts, const SlotSetting& set) {
  if (const std::string problem = ValueProblem(facts.text, set); !problem.empty())
    Say(check, facts.number, problem);
  std::size_t& earlier = check.setOnLine[set.slot];
  if (earlier != 0)
    Say(check, facts.number,
        Key(set.slot) + " is set again (line " + Number(static_cast<long long>(earlier)) +
            " set it before); this line wins");
  earlier = facts.number;
}

// Keys written in the line that no test found, because an earlier key's value took them in.
void ReportKeysNotRead(FileCheck& check, const LineFacts& facts) {
  const auto first = facts.settings.begin();
  const auto end = first + static_cast<std::ptrdiff_t>(facts.settingCount);
  for (int s = 0; s < kSlotCount; ++s) {
    const auto slot = static_cast<Slot>(s);
    if (KeyPosition(facts.text, slot) == std::string_view::npos) continue;
    if (std::none_of(first, end, [slot](const SlotSetting& set) { return set.slot == slot; }))
      Say(check, facts.number,
          Key(slot) + " is not read: it is part of the value of " + Key(first->slot));
  }
}

void OnLine(const LineFacts& facts, void* context) {
  auto& check = *static_cast<FileCheck*>(context);
  if (facts.cut && !facts.comment)
    Say(check, facts.number, "longer than 255 characters: the rest of the line is not read");
  if (facts.comment) return;
  const bool commentRead = facts.text.starts_with(";");
  if (facts.settingCount == 0) {
    if (!IsBlankLine(facts.text) && !commentRead)
      Say(check, facts.number, "no known key; the line changes nothing");
    return;
  }
  if (commentRead)
    Say(check, facts.number, "a comment line, read for its keys because it is the last line");
  for (std::size_t i = 0; i < facts.settingCount; ++i)
    ReportSetting(check, facts, facts.settings[i]);
  ReportKeysNotRead(check, facts);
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

// Appends what is left of the open file to bytes; the system's reason when a read fails.
std::string ReadToEnd(int fd, std::string& bytes) {
  const int error = ReadAll(fd, bytes);
  return error != 0 ? std::strerror(error) : std::string();
}

// Reads the whole file for the notes on its bytes; the reason when it cannot be read, also
// when a read fails partway.
std::string ReadBytes(const std::string& name, std::string& bytes) {
  if (std::string why = ReadProblem(name); !why.empty()) return why;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const std::string why = ReadToEnd(fd, bytes);
  ::close(fd);
  return why;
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
  ReadConfigFileObserved(name, {.onLine = OnLine, .context = &check});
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
  TestConfigFile(name);
  if (!Run.configFileExists) return std::strerror(EACCES);
  return {};
}

int CheckColorFiles(std::span<const std::string> files, std::string& out) {
  int status = kCheckCleanStatus;
  for (const std::string& name : files) status = std::max(status, CheckFile(name, out));
  return status;
}
