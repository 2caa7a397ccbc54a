#pragma once
// A file's last change as the system keeps it, to the nanosecond where it keeps that.
// Internal header: only src/config and its tests include it.
#include <sys/stat.h>

#include <ctime>

timespec ModifiedTime(const struct stat& st);
bool SameTime(const timespec& a, const timespec& b);
