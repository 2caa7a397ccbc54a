#pragma once
// The temporary files a save makes beside the file it replaces. They are named
// ".hueforge-PID-N.tmp" after the process that made them, so that a later save can tell the
// ones left by a process that no longer runs.
#include <string>
#include <string_view>

struct TempFile {
  std::string name;  // empty while the file has no name
  int fd = -1;
};

// A new, empty file in directory ("" for the current one) without a name where the file
// system allows it and unnamed is asked for, else under a fresh temporary name that an
// abnormal end removes. error is set (an errno value) when neither can be made.
TempFile CreateTemp(const std::string& directory, int& error, bool unnamed = true);
// Gives a file without a name its temporary name, registered for removal before it exists.
int NameTemp(TempFile& temp, const std::string& directory);
// Gives the file, named or not, a name ending in kind (see kept_copies.h) that no abnormal end
// removes: the copy of an old text that must outlive a crash.
int NameBackup(TempFile& temp, const std::string& directory, std::string_view kind);
// Closes and removes what was made; the registration for removal is dropped.
void DiscardTemp(TempFile& temp);
// Removes the temporary files in directory that processes no longer running left there (a
// crash, a kill -9), if they belong to this user, and the kept copies no longer needed.
void RemoveStaleTemps(const std::string& directory);
// A name beside the others, of fixed length, for a file made by this process: "tmp" or "bak".
std::string OwnTempName(const std::string& directory, std::string_view kind);
// Writes all of text at the file's current offset.
int WriteAllTo(int fd, std::string_view text);
// Reads the whole file from its start, whatever its offset.
int ReadAllFrom(int fd, std::string& text);
