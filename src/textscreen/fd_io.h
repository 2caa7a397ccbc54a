#pragma once
// Whole transfers on a descriptor: the one write loop for the terminal, the error report and
// files, and the one read loop for files. Both are async-signal-safe.
#include <string>
#include <string_view>

// Called when a non-blocking descriptor takes nothing more for now: waits for room, or gives
// up by returning false.
using RoomWait = bool (*)(int fd);

// Writes all of bytes, again after an interruption. 0, or the errno value of the failure
// (ENOSPC for a write that takes nothing; EAGAIN for a full descriptor without roomWait).
int WriteAll(int fd, std::string_view bytes, RoomWait roomWait = nullptr);
// Appends everything from the descriptor's offset to its end to bytes. 0, or an errno value.
int ReadAll(int fd, std::string& bytes);
