#include "app/check_command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"
#include "files/file_identity.h"
#include "textscreen/text.h"

namespace {

// The report goes out in pieces of about this size, so that a file's report, however long, is
// never held whole.
constexpr std::size_t kPieceBytes = 64 * 1024;

struct Report {
  CheckOutput output;
  std::string pending;
  bool failed = false;  // a write failed: nothing more is written
};

// The buffer is cleared even when nothing is written, so after a failed write the text is dropped
// instead of piling up.
void Flush(Report& report) {
  if (!report.failed && !report.pending.empty())
    report.failed = !report.output.write(report.pending, report.output.context);
  report.pending.clear();
}

// What the check has learnt of one file so far.
struct FileCheck {
  Report* report = nullptr;
  std::string name;  // as it may go on a terminal line
  bool reported = false;
  std::array<std::size_t, kSlotCount> setOnLine{};  // 0: not set yet
  std::size_t lfAlone = 0;
  std::size_t crAlone = 0;
  LineEnd lastEnd = LineEnd::None;
  FileEndFacts end;
};

// The size is tested only after a whole line is added, so a piece ends at a line end and may pass
// kPieceBytes by part of a line. The name is added as it stands because CheckFile has escaped it
// already.
void Emit(FileCheck& check, std::string_view prefix, std::string_view message) {
  std::string& pending = check.report->pending;
  pending += check.name;
  pending += prefix;
  pending += EscapedForTerminal(message);
  pending += '\n';
  check.reported = true;
  if (pending.size() >= kPieceBytes) Flush(*check.report);
}

std::string Key(Slot slot) { return std::string(InfoOf(slot).key); }
template <typename Integer>
std::string Number(Integer n) {
  return std::to_string(n);
}

void Say(FileCheck& check, std::size_t line, std::string_view message) {
  Emit(check, ":" + Number(line) + ": ", message);
}

void Note(FileCheck& check, std::string_view message) { Emit(check, ": ", message); }

bool IsBlankLine(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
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
  // A number such as 65536 is not 0 as written, but its low 16 bits are, so the message first says
  // why it counts as 0.
  if (number != 0) problem += "the value " + std::string(written) + " is 0 in 16 bits; ";
  problem += "a value of 0 means not set; it gets " + Number(set.value);
  if (info.defaultValue != set.value)
    problem += ", not the default " + Number(info.defaultValue) + " of a file without the key";
  return problem;
}

// Why the slot did not get the value written after its key; empty when it did.
std::string ValueProblem(std::string_view text, const SlotSetting& set) {
  const std::string key = Key(set.slot);
  const std::size_t at = SearchTextAt(text, set.slot);
  // An earlier key's value rule took the blanks out of the line, and only that joined this key.
  const std::string gets = "; it gets " + Number(set.value);
  if (at == std::string_view::npos) return key + " is found only in the line without blanks" + gets;
  // All that follows the key up to the end of the line counts as its value, not just the first
  // word.
  const std::string written = Trimmed(text.substr(at + key.size()));
  const std::optional<std::int64_t> number = ParseInteger(StripChar('A', ' ', written));
  // With a fallback the first cause that fits is reported: text before the key, no value, a number
  // that counts as 0, and last a value that does not parse.
  if (set.fallback) {
    if (!Trimmed(text.substr(0, at)).empty()) return "text before " + key + gets;
    if (written.empty()) return key + " has no value" + gets;
    if (number) return ZeroValueProblem(set, written, *number);
    return key + ": the value '" + written + "' cannot be read" + gets;
  }
  // Tested before the range, so a value such as '3 00' gets the message about blanks and no second
  // one.
  if (written.find(' ') != std::string::npos)
    return key + ": the blanks in '" + written + "' are dropped" + gets;
  // No fallback was used here: the slot did take a value from the number, and the message shows
  // which.
  if (number && (*number < 0 || *number > 255))
    return key + ": the value " + written + " is outside 0 to 255" + gets;
  return {};
}

void ReportSetting(FileCheck& check, const LineFacts& facts, const SlotSetting& set) {
  if (const std::string problem = ValueProblem(facts.text, set); !problem.empty())
    Say(check, facts.number, problem);
  std::size_t& earlier = check.setOnLine[set.slot];
  if (earlier != 0)
    Say(check, facts.number,
        Key(set.slot) + " is set again (line " + Number(earlier) +
            " set it before); this line wins");
  earlier = facts.number;
}

// Keys written in the line that no test found, because an earlier key's value took them in.
void ReportKeysNotRead(FileCheck& check, const LineFacts& facts) {
  // OnLine calls this only when the line has at least one setting, so first->slot is valid below.
  const auto first = facts.settings.begin();
  const auto end = first + static_cast<std::ptrdiff_t>(facts.settingCount);
  for (int s = 0; s < kSlotCount; ++s) {
    const auto slot = static_cast<Slot>(s);
    if (SearchTextAt(facts.text, slot) == std::string_view::npos) continue;
    if (std::none_of(first, end, [slot](const SlotSetting& set) { return set.slot == slot; }))
      Say(check, facts.number,
          Key(slot) + " is not read: it is part of the value of " + Key(first->slot));
  }
}

// A CR LF end adds to neither count. lastEnd is overwritten at each line, so after the read it
// tells how the last one ended.
void CountLineEnd(FileCheck& check, LineEnd end) {
  check.lfAlone += end == LineEnd::Lf ? 1 : 0;
  check.crAlone += end == LineEnd::Cr ? 1 : 0;
  check.lastEnd = end;
}

void OnLine(const LineFacts& facts, void* context) {
  auto& check = *static_cast<FileCheck*>(context);
  // Counted before the early returns, so comment and blank lines have their line ends counted too.
  CountLineEnd(check, facts.end);
  if (facts.cut && !facts.comment)
    Say(check, facts.number, "longer than 255 characters: the rest of the line is not read");
  if (facts.comment) return;
  // A leading ';' without the comment flag is a line that was searched for keys all the same. If
  // it holds none it is passed over in silence, like a blank line.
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

// Run this after the read: a slot is missing when no setting has recorded a line number for it.
void ReportMissingKeys(FileCheck& check) {
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    if (check.setOnLine[slot] == 0)
      Note(check, Key(slot) + " is missing; it gets " + Number(ValueOf(slot)));
  }
}

void OnEnd(const FileEndFacts& facts, void* context) {
  static_cast<FileCheck*>(context)->end = facts;
}

// Notes on the bytes themselves: how lines end, a byte-order mark, a Ctrl+Z before the end.
void ReportBytes(FileCheck& check) {
  const FileEndFacts& end = check.end;
  if (end.byteOrderMark) Note(check, "the file starts with a UTF-8 byte-order mark");
  // The offset counts from 0. In a file of 100 bytes with the Ctrl+Z at offset 40, the note names
  // byte 41 and 59 bytes after it; a Ctrl+Z that is the very last byte gives no note.
  const bool bytesAfterCtrlZ = end.ctrlZ && end.size > end.ctrlZOffset + 1;
  if (bytesAfterCtrlZ)
    Note(check, "a Ctrl+Z at byte " + Number(end.ctrlZOffset + 1) + " ends the file; the " +
                    Number(end.size - end.ctrlZOffset - 1) + " bytes after it are not read");
  if (check.lfAlone > 0) Note(check, Number(check.lfAlone) + " line ends are LF alone, not CR LF");
  if (check.crAlone > 0) Note(check, Number(check.crAlone) + " line ends are CR alone, not CR LF");
  // A file that begins with Ctrl+Z may have no lines and yet hold bytes, so it is not called empty
  // when the note above was given.
  if (end.lines == 0 && !bytesAfterCtrlZ)
    Note(check, "the file is empty");
  else if (end.lines > 0 && check.lastEnd == LineEnd::None)
    Note(check, "the last line has no line end");
}

int CheckFile(Report& report, const std::string& name) {
  FileCheck check;
  check.report = &report;
  check.name = EscapedForTerminal(name);
  // Both failure paths below keep this status and need only add their note.
  int status = kCheckUnreadableStatus;
  if (const std::string why = ReadProblem(name); !why.empty()) {
    Note(check, "cannot be read: " + why);
  } else {
    ResetColorConfig();
    ReadConfigFileObserved(name, {.onLine = OnLine, .onEnd = OnEnd, .context = &check});
    // An error during the read leaves the facts incomplete, so the notes on missing keys and bytes
    // are skipped. Messages on lines already seen stay in the report.
    if (check.end.readError != 0) {
      Note(check, "cannot be read: " + std::string(std::strerror(check.end.readError)));
    } else {
      ReportMissingKeys(check);
      ReportBytes(check);
      status = check.reported ? kCheckReportedStatus : kCheckCleanStatus;
    }
  }
  // Each file's remaining text goes out before the next file is opened.
  Flush(report);
  return status;
}

}  // namespace

std::string ReadProblem(const std::string& name) {
  FileIdentity identity;
  FileKind kind = FileKind::Other;
  if (!IdentityAt(name, identity, kind)) return std::strerror(errno);
  if (kind != FileKind::Regular) return "not a regular file";
  TestConfigFile(name);
  if (!Run.configFileExists) return std::strerror(EACCES);
  return {};
}

// The highest status wins, which relies on the constants rising from clean to unreadable. A file
// that cannot be read does not stop the ones after it; a failed write does.
int CheckColorFiles(std::span<const std::string> files, const CheckOutput& output) {
  Report report;
  report.output = output;
  int status = kCheckCleanStatus;
  for (std::size_t i = 0; i < files.size() && !report.failed; ++i)
    status = std::max(status, CheckFile(report, files[i]));
  return status;
}
