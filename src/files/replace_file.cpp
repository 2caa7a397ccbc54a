#include "files/replace_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>

#include "errors/error_report.h"
#include "files/file_identity.h"
#include "files/file_ops.h"
#include "files/replace_steps.h"
#include "textscreen/fd_io.h"

// The files a save makes beside dir/NAME are named after it, dir/.NAME.hueforge-XXXXXXXX.tmp
// and .bak, so that only a save of that file removes them, once it has made the file whole:
//   .tmp   a new text, which takes the file's name once it is complete;
//   .bak   the old text, while a file with several names is written over: should that save be
//          cut short, the only whole text, so kept until a later save of the file is done.
namespace {

constexpr std::string_view kOwnMark = ".hueforge-";
constexpr std::string_view kNameDigits = "0123456789abcdefghijklmnopqrstuv";
constexpr std::size_t kRandomLength = 8;
constexpr int kTries = 100;
constexpr std::size_t kPaddingLine = 80;

std::string OwnStart(const std::string& target) {
  return "." + target.substr(DirectoryOf(target).size()) + std::string(kOwnMark);
}

// A name no other save is likely to pick at the same moment; creating the file exclusively
// settles the rare case where one does.
std::string RandomPart() {
  static std::random_device source;
  std::uint64_t bits = (std::uint64_t{source()} << 32) | source();
  std::string part;
  for (std::size_t i = 0; i < kRandomLength; ++i, bits >>= 5) part += kNameDigits[bits & 31];
  return part;
}

// What follows OwnStart in a name of ours.
bool IsOwnEnd(std::string_view end) {
  if (end.size() != kRandomLength + 4) return false;
  for (const char c : end.substr(0, kRandomLength))
    if (kNameDigits.find(c) == std::string_view::npos) return false;
  end.remove_prefix(kRandomLength);
  return end == ".tmp" || end == ".bak";
}

OwnFile CreateOwnFile(const Target& target, std::string_view kind, int& error) {
  const std::string start = DirectoryOf(target.path) + OwnStart(target.path);
  for (int attempt = 0; attempt < kTries; ++attempt) {
    OwnFile file{start + RandomPart() + "." + std::string(kind), -1};
    error = CreateOwnFileNamed(file.name, file.fd);
    if (error != EEXIST) return error == 0 ? file : OwnFile{};
  }
  return {};
}

// Once this save has made the file whole: what earlier saves of it left, the copies too.
void RemoveLeftovers(const Target& target) {
  const std::string directory = DirectoryOf(target.path), start = OwnStart(target.path);
  for (const std::string& name : NamesStartingWith(directory, start))
    if (IsOwnEnd(std::string_view(name).substr(start.size()))) RemoveOwnFile(directory + name);
}

// The new text followed by blank lines over all of the old length (a byte beyond it, should one
// be left over), which every reader skips: a file cut off between the write and the cut to its
// new length still reads as the new text.
std::string Padded(std::string_view text, std::size_t size) {
  std::string out(text);
  while (out.size() < size) {
    out.append(std::min(kPaddingLine, std::max<std::size_t>(size - out.size(), 2)) - 2, ' ');
    out += "\r\n";
  }
  return out;
}

// The old text whole on disk in a copy before the file is touched. Should neither the new text
// nor the old one go in, the copy is the only whole text left: it stays.
int WriteInPlace(const Target& target, std::string_view text) {
  std::string old;
  int error = ReadAll(target.fd, old);
  OwnFile copy;
  if (error == 0) copy = CreateOwnFile(target, "bak", error);
  if (error == 0) error = WriteAndFlush(copy.fd, old);
  if (error != 0) {
    DiscardOwnFile(copy);
    return error;
  }
  error = Overwrite(target.fd, Padded(text, old.size()), text.size());
  if (error == 0 || Overwrite(target.fd, old, old.size()) == 0)
    DiscardOwnFile(copy);
  else
    LeaveOwnFile(copy);
  return error;
}

// A new file beside the old one, put in its place once complete and on disk.
int WriteBeside(Target& target, std::string_view text) {
  int error = 0;
  OwnFile temp = CreateOwnFile(target, "tmp", error);
  if (error != 0) return error;
  RemoveOnAbnormalEnd(temp.name.c_str());
  if (target.fd >= 0) error = TakeOverAttributes(temp.fd, target);
  if (error == 0) error = WriteAndFlush(temp.fd, text);
  if (error == 0)
    error = PutInPlace(temp, target);
  else
    DiscardOwnFile(temp);
  RemoveOnAbnormalEnd(nullptr);
  return error != 0 ? error : SyncDirectory(DirectoryOf(target.path));
}

// The lock of the file the name leads to, whatever name it was reached by.
int LockTarget(Target& target) {
  for (;;) {
    if (const int error = OpenTarget(target)) return error;
    if (target.fd < 0) return 0;
    const int error = WaitForLock(target.fd);
    if (error == 0 && StillNamed(target)) return 0;
    UnlockTarget(target);
    if (error != 0) return error;
  }
}

// With the file's lock held from before keepOld's answer to the end of the write. A name that
// had no file may get one from another save meanwhile: then that file is locked and asked about.
int Save(Target& target, std::string_view text, const std::function<bool()>& keepOld,
         bool& declined) {
  for (int round = 0;; ++round) {
    if (const int error = LockTarget(target)) return error;
    if (keepOld && keepOld()) {
      declined = true;
      return 0;
    }
    const bool fresh = target.fd < 0;
    const int error =
        !fresh && target.names > 1 ? WriteInPlace(target, text) : WriteBeside(target, text);
    if (error == 0) RemoveLeftovers(target);
    if (error != EEXIST || !fresh || round == kTries) return error;
    UnlockTarget(target);
  }
}

}  // namespace

bool StillNamed(const Target& target) {
  FileIdentity open{}, named{};
  FileKind kind = FileKind::Other;
  return IdentityOfOpen(target.fd, open) && IdentityAt(target.path, named, kind) &&
         open.device == named.device && open.inode == named.inode;
}

void UnlockTarget(Target& target) {
  if (target.fd >= 0) ::close(target.fd);
  target.fd = -1;
}

void LeaveOwnFile(OwnFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

ReplaceOutcome ReplaceFile(const std::string& name, std::string_view text,
                           const std::function<bool()>& keepOld) {
  ReplaceOutcome out;
  if (name.empty() || name.find('\0') != std::string::npos) {
    out.error = ENOENT;
    return out;
  }
  Target target;
  target.path = out.target = ResolveLinks(name, out.error);
  if (out.error != 0) return out;
  HoldEndingSignals();
  out.error = Save(target, text, keepOld, out.declined);
  UnlockTarget(target);
  ReleaseEndingSignals();
  return out;
}
