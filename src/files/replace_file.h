#pragma once
// Replacing a file so that it is never lost: the new text goes to a new file beside the old
// one, is flushed to disk and only then renamed over the old name. A file with more than one
// name is written in place instead, so that every name keeps it, with the old text kept in a
// copy beside it until the new one is on disk. Saves into one directory take turns.
#include <functional>
#include <string>
#include <string_view>

// Follows links to the file they lead to, even when that file does not exist yet. A link chain
// that is too long, or a part of the path that cannot be looked at, sets error (an errno value).
std::string ResolveLinks(std::string path, int& error);

struct ReplaceOutcome {
  int error = 0;          // 0, or the errno value of the failure (or a DosFileError)
  std::string target;     // the file written (the name with its links followed)
  bool declined = false;  // nothing written: keepOld said the file stays as it is
};
// Writes text as the file name (links written through, an existing file keeps its owner and
// permission bits). keepOld, when given, is asked just before the write, with no other save
// into the directory between its answer and the write. On any failure the old file is as it
// was and nothing new is left behind. The signals that end the program wait until it is done.
ReplaceOutcome ReplaceFile(const std::string& name, std::string_view text,
                           const std::function<bool()>& keepOld = {});
