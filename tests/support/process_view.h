#pragma once
// What the harness can see of a running process from outside: how it is scheduled and whether
// it waits for input. Linux shows the system call a process is in (process_view_linux.cpp);
// elsewhere only its state is known, through ps (process_view_posix.cpp).
#include <sys/types.h>

// The process state as ps and /proc show it: 'S' asleep, 'T' stopped, 'R' running; '?' gone.
char ProcessState(pid_t pid);
// Asleep in a wait for input or a signal. Without a view of the system call this is only
// "asleep", which a timed wait is as well; the output must then stay quiet for a while too.
bool WaitsForInput(pid_t pid);
// How long the output must have been quiet before a sleeping process counts as idle: longer
// than any timed wait the program takes between keys (the Esc wait is 25 ms), where the view
// cannot tell a timed wait from one without limit.
extern const int kQuietBeforeIdleMs;
// Whether the system call a process is in can be seen (BlockedInWrite).
bool SystemCallsVisible();
bool BlockedInWrite(pid_t pid);
