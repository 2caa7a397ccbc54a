#include "files/replace_file.h"

#include <cerrno>

#include "errors/error_report.h"
#include "files/file_ops.h"
#include "files/replace_steps.h"
#include "files/temp_files.h"
#include "files/write_in_place.h"

namespace {

// A new file beside the old one, put in its place once complete and on disk.
int WriteBeside(const std::string& target, bool exists, std::string_view text) {
  const std::string directory = DirectoryOf(target);
  int error = 0;
  OwnFile temp = CreateOwnFile(directory, "tmp", error);
  if (error != 0) return error;
  RemoveOnAbnormalEnd(temp.name.c_str());
  if (exists) error = TakeOverAttributes(temp.fd, target);
  if (error == 0) error = WriteAndFlush(temp.fd, text);
  if (error == 0)
    error = PutInPlace(temp, target, exists);
  else
    DiscardOwnFile(temp);
  RemoveOnAbnormalEnd(nullptr);
  return error != 0 ? error : SyncDirectory(directory);
}

// With the directory locked.
void Replace(ReplaceOutcome& out, std::string_view text, const std::function<bool()>& keepOld) {
  RemoveLeftovers(DirectoryOf(out.target));
  if (keepOld && keepOld()) {
    out.declined = true;
    return;
  }
  bool exists = false;
  unsigned names = 0;
  out.error = CheckTarget(out.target, exists, names);
  if (out.error != 0) return;
  if (exists && names > 1)
    out.error = WriteInPlace(out.target, text);
  else
    out.error = WriteBeside(out.target, exists, text);
}

}  // namespace

ReplaceOutcome ReplaceFile(const std::string& name, std::string_view text,
                           const std::function<bool()>& keepOld) {
  ReplaceOutcome out;
  if (name.empty() || name.find('\0') != std::string::npos) {
    out.error = ENOENT;
    return out;
  }
  out.target = ResolveLinks(name, out.error);
  if (out.error != 0) return out;
  HoldBreakSignals();
  OwnFile lock;
  out.error = LockDirectory(DirectoryOf(out.target), lock);
  if (out.error == 0) {
    Replace(out, text, keepOld);
    UnlockDirectory(lock);
  }
  ReleaseBreakSignals();
  return out;
}
