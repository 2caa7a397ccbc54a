#pragma once
// Saving a file so that it is never lost or torn: the new text goes to a new file beside the old
// one, is flushed to disk and only then takes the old name. A file with more than one name is
// written in place instead, so that every name keeps it, with the old text kept in a copy beside
// it until the new one is on disk. Two saves of one file take turns, whatever names they use.
#include <functional>
#include <string>
#include <string_view>

struct ReplaceOutcome {
  int error = 0;          // 0, or the errno value of the failure (or a DosFileError)
  std::string target;     // the file written: the name with its links followed
  bool declined = false;  // nothing written: keepOld said the file stays as it is
};
// Writes text as the file name (links written through, an existing file keeps its owner and
// permission bits). keepOld, when given, is asked just before the write, with no other save of
// that file between its answer and the write. On any failure the old file is as it was and
// nothing new is left behind. The signals that end the program wait until it is done.
ReplaceOutcome ReplaceFile(const std::string& name, std::string_view text,
                           const std::function<bool()>& keepOld = {});
