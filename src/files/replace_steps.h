#pragma once
// Internal header: the steps of a save that each system takes its own way
// (replace_file_posix.cpp, replace_file_windows.cpp). Their order, the write in place and the
// names of the files a save makes beside its target are shared (replace_file.cpp).
#include <string>
#include <string_view>
#include <vector>

// Follows links to the file they lead to, even when that file does not exist yet. A link chain
// that is too long, or a part of the path that cannot be looked at, sets error.
std::string ResolveLinks(std::string path, int& error);

// The file a save writes, held by its save lock: a lock on the file itself, which every name of
// it shares.
struct Target {
  std::string path;    // links followed; full on Windows
  int fd = -1;         // open to read and write, locked; -1 while there is no file of that name
  unsigned names = 0;  // how many names the file has
};
// Opens the file path leads to, with its number of names: only a regular file the user may
// write. No file of that name: 0 with fd -1.
int OpenTarget(Target& target);
// Waits for the file's save lock, in short steps; EINTR when a signal that ends the program
// came meanwhile. A file system without locks is saved without them.
int WaitForLock(int fd);
// Whether the name leads to the open file still: a lock on a file since replaced is worth
// nothing (shared).
bool StillNamed(const Target& target);
// Lets the lock go with the descriptor (shared).
void UnlockTarget(Target& target);

// A file of ours beside the target.
struct OwnFile {
  std::string name;
  int fd = -1;  // open to write
};
// A new file of that name: 0, EEXIST when the name is taken, or the error.
int CreateOwnFileNamed(const std::string& name, int& fd);
// Removes the file, then lets it go.
void DiscardOwnFile(OwnFile& file);
// Lets it go and leaves it there, for the next save of its target to remove (shared).
void LeaveOwnFile(OwnFile& file);
// Removes what an ended save of the target left, once the target is whole again. The only save
// of it that can still run (one that found no file of that name) keeps its new file open on
// Windows, where it stays; on POSIX that save finds it gone and asks about the file now there.
void RemoveOwnFile(const std::string& path);
// The names in directory ("" for the current one) that begin with start.
std::vector<std::string> NamesStartingWith(const std::string& directory, const std::string& start);

// The complete new file takes what a save must keep of the old one (its owner and permission
// bits), where putting it in place does not carry that over by itself.
int TakeOverAttributes(int fd, const Target& target);
// The complete new file takes the target's name, and is let go; where that fails it is removed.
// A name that no file had when the target was locked is taken only while it is still free: EEXIST
// when another save gave it a file meanwhile.
int PutInPlace(OwnFile& temp, Target& target);
// Writes all of text at the file's offset, then flushes the file to disk.
int WriteAndFlush(int fd, std::string_view text);
// Writes bytes from the file's start, cuts the file to its first size bytes, flushes it.
int Overwrite(int fd, std::string_view bytes, std::size_t size);
// Flushes a directory after a name in it changed, where the system needs that.
int SyncDirectory(const std::string& directory);
