#pragma once
// The copy of an old text kept beside a file while the file is written over. Its name says
// which file it guards (the inode) and what that file holds once the write is done (a checksum
// of the new text), and its writer holds a lock on it while it runs; so a later save can tell,
// after a kill -9, a finished write, whose copy is no longer needed, from one cut short, whose
// copy holds the only whole scheme.
#include <sys/types.h>

#include <string>
#include <string_view>

// The end of the copy's name, after "PID-N.": "INODE-CHECKSUM.bak".
std::string KeptCopyKind(ino_t inode, std::string_view text);
// Held by the writer for as long as it runs; the lock goes with the process, however it ends.
int LockKeptCopy(int fd);
// Removes the kept copy at path, whose name ends in kind, when no process holds it any more
// and the file it guards in directory is complete: the old text it keeps, or the new text in
// full (flushed to disk before the copy goes). Anything else keeps it: it may be all that is
// left of a scheme.
void SettleKeptCopy(const std::string& directory, const std::string& path, std::string_view kind);
