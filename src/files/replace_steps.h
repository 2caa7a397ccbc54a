#pragma once
// Internal header: the steps of a save that each system takes its own way
// (replace_file_posix.cpp, replace_file_windows.cpp); the order of them is shared
// (replace_file.cpp).
#include <string>

#include "files/temp_files.h"

// Only a regular file the user may write is ever replaced; a directory or a device keeps its
// place. exists: there is a file of that name; names: how many names it has.
int CheckTarget(const std::string& target, bool& exists, unsigned& names);
// The new file takes over what the old one had that a save must not change (its owner and
// permission bits), where putting it in place does not carry that over by itself.
int TakeOverAttributes(int fd, const std::string& target);
// The complete new file takes the target's name; where that fails, it is removed. Either way
// the file is let go.
int PutInPlace(OwnFile& temp, const std::string& target, bool exists);
