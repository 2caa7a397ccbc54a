#pragma once
// Included first in every file of the Windows build: the open flags of the POSIX calls the
// shared code makes, where the C run time of Windows has no such flag or none is needed (no
// terminal can become a controlling one, no open waits, no symbolic link is followed by a
// plain open). Handles are not inherited by the programs a run never starts anyway.
#include <fcntl.h>

// A POSIX open never translates line ends: every file is opened in binary mode.
#undef O_RDONLY
#undef O_WRONLY
#undef O_RDWR
#define O_RDONLY (_O_RDONLY | _O_BINARY)
#define O_WRONLY (_O_WRONLY | _O_BINARY)
#define O_RDWR (_O_RDWR | _O_BINARY)

#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif

// The shared declarations of the fault handlers name the signal information, which Windows
// does not have: its exception filter gives the fault's address instead.
struct HueforgeNoSignalInformation;
typedef HueforgeNoSignalInformation siginfo_t;

// A full quota is a full disk there.
#include <errno.h>
#ifndef EDQUOT
#define EDQUOT ENOSPC
#endif
